/*
 * Turns revs, throttle, shifting and limiter state into a volume and a pitch for three looping
 * voices. The setters store inputs, the const getters derive everything from them on demand, and
 * LateUpdate copies the results into the voices. Rpm() is the hub: NormalizedRpm(), and through it
 * the layer gains and pitches, see the revs after the limiter's cut. The voices are shared with
 * the sound system, which Play() hands them to, so they are retired by a flag and not deleted
 * here.
 */
#include "engine/sound/engine_sound.h"

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/sound/sound_system.h"

namespace dravik {
namespace {

constexpr int SAMPLE_RATE = 22050;
// Normalised revs at which each loop sounds natural, and its firing frequency there (Hz).
constexpr std::array<float, EngineSound::LAYERS> LAYER_RPM{0.0f, 0.5f, 1.0f};
constexpr std::array<float, EngineSound::LAYERS> LAYER_HZ{50, 100, 150};

// A loop of engine pulses: a few harmonics of the firing frequency with a rough edge, a whole number of
// cycles long so that it loops without a click.
std::shared_ptr<const AudioClip> LayerClip(int layer) {
  static std::array<std::shared_ptr<const AudioClip>, EngineSound::LAYERS> clips;
  auto& clip = clips[static_cast<size_t>(layer)];
  // Each loop is built on first use and then shared by all engines; the static array keeps it
  // alive.
  if (clip) return clip;
  double hz = LAYER_HZ[static_cast<size_t>(layer)];
  auto cycles = static_cast<int>(hz * 0.5);
  // Half a second of whole cycles: at 50 Hz that is 25 cycles in 11025 frames, and at 150 Hz 75
  // cycles in the same 11025.
  auto frames = static_cast<size_t>(std::lround(cycles * SAMPLE_RATE / hz));
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    double phase = 2.0 * M_PI * static_cast<double>(i) * cycles / static_cast<double>(frames);
    double v = 0.5 * std::sin(phase) + 0.25 * std::sin(2 * phase + 0.3) + 0.15 * std::sin(3 * phase + 1.1) +
               0.1 * std::sin(0.5 * phase) * std::sin(7 * phase);
    // The weights above sum to 1, so the result stays within 0.6 * tanh(1.5), about 0.54, and
    // cannot clip.
    samples[i] = static_cast<float>(0.6 * std::tanh(1.5 * v));
  }
  clip = AudioClip::FromSamples(fmt::format("generated/engine-loop-{}", layer), samples, 1, SAMPLE_RATE);
  return clip;
}

}  // namespace

EngineSound::EngineSound(EngineSoundSettings s) : settings(std::move(s)), rpm(settings.idleRpm) {
  // Keeps the idle..max range from being empty, since NormalizedRpm() divides the revs over it.
  settings.maxRpm = std::max(settings.maxRpm, settings.idleRpm + 1);
  for (int i = 0; i < LAYERS; ++i) {
    auto v = std::make_shared<Voice>();
    v->clip = LayerClip(i);
    v->loop = true;
    v->spatialBlend = 1;
    v->group = settings.group;
    v->minDistance = settings.minDistance;
    v->maxDistance = std::max(settings.minDistance + EPSILON, settings.hearingDistance);
    voices[static_cast<size_t>(i)] = std::move(v);
  }
}

EngineSound::~EngineSound() {
  // The sound system may still hold these voices; the flag makes its next LateStep release their
  // output and drop them.
  for (auto& v : voices) v->released = true;
}

void EngineSound::SetMasterVolume(float value) { settings.masterVolume = std::max(0.0f, value); }

void EngineSound::SetGroup(std::string group) {
  settings.group = std::move(group);
  for (auto& v : voices) v->group = settings.group;
}

void EngineSound::SetHearingDistance(float metres) {
  settings.hearingDistance = std::max(settings.minDistance + EPSILON, metres);
  for (auto& v : voices) v->maxDistance = settings.hearingDistance;
}

void EngineSound::SetRpm(float value) { rpm = Clamp(value, settings.idleRpm, settings.maxRpm); }
void EngineSound::SetNormalizedRpm(float value) {
  rpm = LerpUnclamped(settings.idleRpm, settings.maxRpm, Clamp01(value));
}
void EngineSound::SetSpeed(float metresPerSecond) {
  SetNormalizedRpm(settings.topSpeed > 0 ? std::abs(metresPerSecond) / settings.topSpeed : 0);
}
void EngineSound::SetThrottle(float value) { throttle = Clamp01(value); }
void EngineSound::SetShifting(bool value) { shifting = value; }
void EngineSound::SetRevLimiter(bool enabled, float limit) {
  limiterOn = enabled;
  limitRpm = limit;
}
void EngineSound::SetPitchMultiplier(float value) { pitchMultiplier = std::max(0.0f, value); }

void EngineSound::UpdatePitchMultiplier(float target, float dt) {
  // The dead band is 1 % of the sum of both magnitudes, so around a target of 1 it spans about
  // 0.98 to 1.02. Inside it the stored target is left as it was.
  if (std::abs(pitchMultiplier - target) < 0.01f * (std::abs(pitchMultiplier) + std::abs(target))) return;
  pitchMultiplierTargetValue = target;
  SetPitchMultiplier(pitchMultiplier + (pitchMultiplier < target ? dt : -dt));
}

// Tests the raw revs, not Rpm(), so the limiter's own cut cannot switch it off.
bool EngineSound::Limiting() const { return limiterOn && rpm >= limitRpm; }

// With a limit of 6500, a drop of 350 and a phase of 0.5 this reads 6500 - 175 = 6325.
float EngineSound::Rpm() const {
  if (!Limiting()) return rpm;
  // A saw cut below the limit, like a limiter cutting the sparks.
  return std::max(settings.idleRpm, limitRpm - settings.limiterDropRpm * limiterPhase);
}

float EngineSound::NormalizedRpm() const { return InverseLerp(settings.idleRpm, settings.maxRpm, Rpm()); }

float EngineSound::Pitch() const {
  return LerpUnclamped(settings.minPitch, settings.maxPitch, NormalizedRpm()) * pitchMultiplier;
}

float EngineSound::Volume() const {
  // A closed throttle still gives 45 % of the master volume; shifting halves that to 22.5 %.
  float v = settings.masterVolume * (0.45f + 0.55f * throttle);
  if (shifting) v *= 0.5f;
  return v;
}

float EngineSound::LayerGain(int layer) const {
  // Triangular crossfade between neighbouring loops, shaped for constant power.
  float n = NormalizedRpm();
  float centre = LAYER_RPM[static_cast<size_t>(layer)];
  float width = 0.5f;
  // At n = 0.25 layers 0 and 1 both get w = 0.5 and so a gain of 0.707, whose squares add up to 1;
  // layer 2 clamps to 0.
  float w = Clamp01(1 - std::abs(n - centre) / width);
  return std::sin(w * PI / 2);
}

float EngineSound::LayerPitch(int layer) const {
  // The loop plays at the pitch that turns its own firing frequency into the engine's present one.
  float hz = LerpUnclamped(LAYER_HZ.front(), LAYER_HZ.back(), NormalizedRpm());
  // At n = 0.25 the engine fires at 75 Hz, so layer 0 plays at 1.5 and layer 1 at 0.75: both sound
  // the same note while they crossfade.
  return hz / LAYER_HZ[static_cast<size_t>(layer)] * pitchMultiplier;
}

void EngineSound::Play() {
  // Recorded before the active check, so a Play() on a disabled component takes effect in
  // OnEnable.
  playing = true;
  if (!IsActiveAndEnabled()) return;
  for (auto& v : voices) {
    if (SoundSystem::Exists()) SoundSystem::Get().Adopt(v);
    if (!v->IsPlaying()) v->Play();
  }
}

void EngineSound::Stop() {
  playing = false;
  for (auto& v : voices) v->Stop();
}

void EngineSound::OnEnable() {
  if (playing) Play();
}

void EngineSound::OnDisable() {
  // Leaves the playing flag alone, which is how OnEnable knows to start again.
  for (auto& v : voices) v->Stop();
}

void EngineSound::OnDestroy() {
  for (auto& v : voices) v->released = true;
}

// At 12 Hz and 60 frames a second the phase grows by 0.2 a frame, one full saw every five frames.
void EngineSound::LateUpdate() {
  // Sound runs on real time, as the mixer does: slow motion does not slow the limiter's cut.
  if (Limiting())
    limiterPhase = std::fmod(limiterPhase + Time::UnscaledDelta() * settings.limiterHz, 1.0f);
  else
    limiterPhase = 0;
  for (int i = 0; i < LAYERS; ++i) {
    auto& v = *voices[static_cast<size_t>(i)];
    v.position = Owner().Position();
    v.volume = Volume() * LayerGain(i);
    v.pitch = LayerPitch(i);
  }
}

}  // namespace dravik
