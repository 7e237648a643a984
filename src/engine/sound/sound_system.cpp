/*
 * Works out how loud and from where each voice is heard, and passes that to the output backend.
 * Voices come in through Adopt() or PlayOneShot(); each LateStep() advances the mixer, reads the
 * listener, updates the voices and then drops those that are released or finished. Voices are
 * shared with their owners, so the system clears its links to them when it lets go.
 */
#include "engine/sound/sound_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/sound_backend.h"

namespace dravik {
namespace {
SoundSystem* current = nullptr;

// 1 at minDistance or nearer, 0 at maxDistance or farther.
float LinearRolloff(float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1;
  if (distance >= maxDistance) return 0;
  return 1 - (distance - minDistance) / (maxDistance - minDistance);
}
}  // namespace

SoundSystem::SoundSystem(SoundSetup setup) : previous(current) {
  // The newest system becomes current; its destructor hands the place back to the one before.
  current = this;
  std::string error;
  if (setup.device != SoundDevice::Silent)
    backend = MakeOpenAlBackend(setup.device == SoundDevice::Loopback, setup.sampleRate, error);
  if (!backend) {
    if (setup.device != SoundDevice::Silent) Log::Info("Sound", "{}: playing in silence", error);
    backend = MakeSilentBackend();
  }
  if (World::Exists()) lastRealtime = World::Get().Timing().realtime;
}

SoundSystem::~SoundSystem() {
  for (auto& v : voices) {
    backend->Release(*v);
    // Owners may keep the voice longer than this system, so its pointer back must not dangle.
    v->system = nullptr;
  }
  voices.clear();
  backend.reset();
  if (current == this) current = previous;
}

SoundSystem& SoundSystem::Get() {
  if (!current) throw EngineError("there is no sound system");
  return *current;
}

bool SoundSystem::Exists() { return current != nullptr; }

bool SoundSystem::Audible() const { return backend->Audible(); }
const std::string& SoundSystem::OutputName() const { return backend->Name(); }
bool SoundSystem::HasReverb() const { return backend->HasReverb(); }

std::vector<float> SoundSystem::RenderLoopback(size_t frames) {
  std::vector<float> out(frames * 2, 0.0f);
  // Trims to what was rendered, two floats per frame; the silent backend renders 0 and gives an
  // empty result.
  out.resize(backend->Render(out.data(), frames) * 2);
  return out;
}

void SoundSystem::Adopt(const std::shared_ptr<Voice>& voice) {
  // Makes repeated calls harmless: a voice is never listed twice here.
  if (voice->system == this) return;
  voice->system = this;
  voice->backendSlot = -1;
  voices.push_back(voice);
}

// Copies the settings into a new voice, so one source can overlap its own sounds. The loop flag is
// not copied.
std::shared_ptr<Voice> SoundSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, const Voice& settings) {
  auto v = std::make_shared<Voice>();
  v->clip = std::move(clip);
  v->volume = settings.volume;
  v->pitch = settings.pitch;
  v->pan = settings.pan;
  v->spatialBlend = settings.spatialBlend;
  v->minDistance = settings.minDistance;
  v->maxDistance = settings.maxDistance;
  v->position = settings.position;
  v->reverbBypass = settings.reverbBypass;
  v->group = settings.group;
  v->oneShot = true;
  v->Play();
  Adopt(v);
  return v;
}

size_t SoundSystem::PlayingCount() const {
  return static_cast<size_t>(std::count_if(voices.begin(), voices.end(), [](auto& v) { return v->IsPlaying(); }));
}

void SoundSystem::LateStep() {
  double now = World::Get().Timing().realtime;
  // A negative lastRealtime means no earlier step, so the first one advances by 0.
  float dt = lastRealtime < 0 ? 0.0f : static_cast<float>(std::max(0.0, now - lastRealtime));
  lastRealtime = now;
  mixer.Update(dt);
  if (mixer.ReverbVersion() != reverbVersion) {
    reverbVersion = mixer.ReverbVersion();
    backend->SetReverb(mixer.Reverb());
  }

  // Without a listener the last known pose stays in use.
  if (auto listener = AudioListener::Current()) {
    listenerPosition = listener->Owner().Position();
    listenerRotation = listener->Owner().Rotation();
  }
  backend->SetListener(axis::FORWARD, axis::UP);  // voices carry listener-relative directions
  // Each voice's gain already includes the Master group, so applying it here would count it twice.
  backend->SetMasterGain(1);

  for (auto& v : voices) UpdateVoice(*v, dt);
  // Runs after the updates, so a one-shot that ends in this step also gives up its slot in this
  // step.
  std::erase_if(voices, [&](const std::shared_ptr<Voice>& v) {
    bool gone = v->released || (v->oneShot && !v->IsPlaying());
    if (gone) {
      backend->Release(*v);
      v->system = nullptr;
    }
    return gone;
  });
}

void SoundSystem::UpdateVoice(Voice& v, float realSeconds) {
  if (v.released) return;
  v.Advance(realSeconds);
  float gain = v.volume * mixer.Gain(v.group);
  // A unit vector: a pan of 0.6 gives (0.6, 0, 0.8).
  Vec3 flat{v.pan, 0, std::sqrt(std::max(0.0f, 1 - v.pan * v.pan))};
  Vec3 direction = flat;
  if (v.spatialBlend > 0) {
    Vec3 local = Inverse(listenerRotation) * (v.position - listenerPosition);
    float distance = Magnitude(local);
    // At a blend of 0.5 and a rolloff of 0.2 the gain is scaled by 0.6.
    gain *= LerpUnclamped(1, LinearRolloff(distance, v.minDistance, v.maxDistance), v.spatialBlend);
    // A voice at the listener's own position has no direction to divide out.
    Vec3 placed = distance > EPSILON ? local / distance : axis::FORWARD;
    direction = Normalize(Lerp(flat, placed, v.spatialBlend));
    // The two directions can cancel out: with pan 0 and blend 0.5, a sound at local (0, 0, -1)
    // does so.
    if (SqrMagnitude(direction) < EPSILON) direction = axis::FORWARD;
  }
  v.outGain = gain;
  v.outDirection = direction;
  backend->Sync(v);
}

}  // namespace dravik
