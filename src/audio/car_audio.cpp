/*
 * Turns the car's readings into looping sources and one-shot sounds. CarAudio::Initialize creates
 * and prepares the parts, and a task then sets them running; from there each FixedUpdate hands the
 * last fed readings to the surface and boost sounds and to the engine, if there is one. Both loop
 * players keep a smoothed volume of their own and multiply it by the fade level of a SoundBus.
 * Landing and crash sounds stand outside this step and play when called.
 */
#include "audio/car_audio.h"

#include <cmath>

#include "audio/audio_system.h"
#include "engine/core/time.h"

namespace dravik {

// Maps the relative speed, clamped to 0..1, onto a pitch range. With basePitch 1 and
// pitchAlternate 0.2 the range is 0.9 to 1.7, so half speed gives 1.3.
float SoundLoop::Pitch(float r) const {
  float a = pitchAlternate;
  if (a == 0) return basePitch;
  float lo = 1 - a / 2, hi = a + 1.5f;  // the top is a + 1.5, not 1 + a/2: kept as authored
  return basePitch * (lo + Clamp01(r) * (hi - lo));
}

// Tries the level that fits the strength first, then the others. At 0.7 with no heavy sound,
// medium is returned; at 0.4 the order is medium, light, heavy. The result is null when all three
// are missing.
OneShotSoundRef SurfaceSound::GetImpact(float p) const {
  std::array<const OneShotSoundRef*, 3> order{&light, &medium, &heavy};
  if (p >= 0.6f)
    order = {&heavy, &medium, &light};
  else if (p >= 0.3f)
    order = {&medium, &light, &heavy};
  for (auto* s : order)
    if (*s) return *s;
  return nullptr;
}

// Only works out the bus level; the owner multiplies it into its sources. The level is taken
// before the timer advances, so a fade-in starts at exactly 0: steps of 0.04 s give 0, 0.4 and
// 0.8, then the state turns to Playing and the next step gives 1.
void SoundBus::Update(float step) {
  switch (state) {
    case State::Undefined:
    case State::Muted:
      volume = 0;
      // A fade-out ends in Muted, so its sources are stopped on the following update, not on the
      // last step of the fade.
      for (auto& s : sources)
        if (s && s->IsPlaying()) s->Stop();
      break;
    case State::FadeIn:
      volume = Clamp01(fadeTimer / CROSSFADE_DURATION);
      fadeTimer += step;
      if (fadeTimer >= CROSSFADE_DURATION) state = State::Playing;
      break;
    case State::FadeOut:
      volume = 1 - Clamp01(fadeTimer / CROSSFADE_DURATION);
      fadeTimer += step;
      if (fadeTimer >= CROSSFADE_DURATION) state = State::Muted;
      break;
    case State::Playing: volume = 1; break;
  }
}

namespace {
Ref<AudioSource> MakeLoopSource(Component& owner, const std::string& group) {
  auto s = AudioSystem::CreateSource(owner.OwnerRef(), group, false);
  s->SetLoop(true);
  return s;
}
}  // namespace

void SurfaceSounds::Initialize() {
  std::string group = AudioSystem::SurfaceSoundMixerGroup().value_or(std::string(mixer_group::SURFACE));
  for (auto& bus : output) {
    bus = {};
    bus.sources = {MakeLoopSource(*this, group), MakeLoopSource(*this, group)};
  }
  for (auto& s : setup.surfaces) {
    s.roll.clip.Load();
    s.scrub.clip.Load();
    for (auto* impact : {&s.light, &s.medium, &s.heavy})
      if (*impact) (*impact)->Load();
  }
  activeBus = -1;
  // Points into setup.surfaces, so that vector must not be resized or replaced while a surface is
  // set.
  sound = nullptr;
  playing = false;
  volume = 0;
  ticks = 0;
  initialized = true;
}

void SurfaceSounds::Step(const CarSoundReadings& car, float step) {
  // Ticks are counted only once initialized and running, so the first three steps after that are
  // skipped. The speed test also protects the division by maxSpeed - minSpeed below.
  if (!initialized || !running || ++ticks <= 3 || setup.minSpeed >= setup.maxSpeed) return;
  if (!playing) {
    playing = true;
    volume = 0;
    pitchRoll = pitchScrub = 1;
  }
  const SurfaceSound* found = nullptr;
  for (auto& s : setup.surfaces)
    if (s.surfaceType == car.currentSurfaceMaterial) {
      found = &s;
      break;
    }
  // A ground type without an entry keeps the last surface sounding. If there has been none yet,
  // the volume just decays towards 0.
  if (!found) found = sound;
  if (!found) {
    volume += (0 - volume) * VOLUME_DAMPING;
    UpdateBuses(step);
    return;
  }
  if (found != sound) ChangeSurface(*found, car);
  // Assigned after ChangeSurface, which looks at the old value to tell whether this is the first
  // surface.
  sound = found;
  UpdateBuses(step);

  float s = car.currentSpeed, target = 0;
  if (s > setup.minSpeed) {
    float r = Clamp01((s - setup.minSpeed) / (setup.maxSpeed - setup.minSpeed));
    float lo = AudioSystem::GetAttenuation(setup.attenuationLow), hi = AudioSystem::GetAttenuation(setup.attenuationHigh);
    // With the default setup a speed of 23.5 gives r = 0.5; the gains are about 0.126 and 1, so
    // the target is about 0.56. At or below minSpeed the target stays 0 and the pitches keep their
    // last values.
    target = lo + (hi - lo) * Clamp01(setup.volumeCurve.Evaluate(r));
    pitchRoll = sound->roll.Pitch(r);
    pitchScrub = sound->scrub.Pitch(r);
  }
  // Closes 35% of the gap per step, whatever the step's length: towards 1 it goes 0.35, 0.58,
  // 0.73. A different fixed step therefore changes how fast the sound follows.
  volume += (target - volume) * VOLUME_DAMPING;
  UpdateSources(car);
}

void SurfaceSounds::ChangeSurface(const SurfaceSound& next, const CarSoundReadings& car) {
  int chosen = -1;
  for (int i = 0; i < NUM_OUTPUT_BUSES && chosen < 0; ++i)
    if (output[static_cast<size_t>(i)].IsFree()) chosen = i;
  // With no free bus, the quietest one is taken over and its fade restarts from 0. On a tie the
  // lowest index wins.
  if (chosen < 0) {
    chosen = 0;
    for (int i = 1; i < NUM_OUTPUT_BUSES; ++i)
      if (output[static_cast<size_t>(i)].volume < output[static_cast<size_t>(chosen)].volume) chosen = i;
  }
  output[static_cast<size_t>(chosen)].Begin(SoundBus::State::FadeIn);
  activeBus = chosen;
  for (int i = 0; i < NUM_OUTPUT_BUSES; ++i) {
    auto& bus = output[static_cast<size_t>(i)];
    if (i != chosen && (bus.state == SoundBus::State::Playing || bus.state == SoundBus::State::FadeIn))
      bus.Begin(SoundBus::State::FadeOut);
  }
  if (!sound) return;  // the first surface of a run makes no impact
  float v = std::min(car.currentSpeed, IMPACT_MAX_SPEED);
  if (v < IMPACT_MIN_SPEED) return;
  // A speed of 14.5 gives (14.5 - 5) / 19 = 0.5, which the default curve leaves alone, so
  // GetImpact looks for medium first. Speeds above 24 count as 24.
  float p = Clamp01(setup.impactResponseCurve.Evaluate(Clamp01((v - IMPACT_MIN_SPEED) / (IMPACT_MAX_SPEED - IMPACT_MIN_SPEED))));
  OneShotSoundPlayer::Play(next.GetImpact(p), 0, 0);
}

void SurfaceSounds::UpdateBuses(float step) {
  for (auto& bus : output) bus.Update(step);
}

void SurfaceSounds::UpdateSources(const CarSoundReadings& car) {
  if (activeBus < 0 || !sound) return;
  auto& bus = output[static_cast<size_t>(activeBus)];
  auto roll = bus.sources[0], scrub = bus.sources[1];
  float rollGain = volume * AudioSystem::GetAttenuation(sound->roll.attenuation) * bus.volume;
  float scrubGain = volume * AudioSystem::GetAttenuation(sound->scrub.attenuation) * bus.volume;
  // Scrubbing is heard only in a corner drift and is full from 5 degrees per step: a turn of 2
  // degrees gives 0.4.
  float amount = car.cornerDrifting ? std::min(std::abs(car.rotationDelta) / 5, 1.0f) : 0.0f;
  scrub->SetVolume(scrubGain);
  roll->SetPitch(pitchRoll);
  scrub->SetPitch(pitchScrub);
  float pan = std::abs(amount) > VOLUME_THRESHOLD ? amount * STEREO_WIDTH : 0.0f;
  // Starting and stopping follow gain, while the volume is heard. The scrub loop thus keeps
  // running at volume 0 when the car is not drifting, and a drift only has to raise its level.
  auto drive = [&](Ref<AudioSource>& source, const SoundLoop& loop, float gain, float heard) {
    if (gain >= VOLUME_THRESHOLD) {
      auto clip = loop.clip.Get();
      if (source->Clip() != clip) source->SetClip(clip);
      source->SetVolume(heard);
      source->SetPan(pan);
      if (!source->IsPlaying() && clip) source->Play();
    } else if (source->IsPlaying()) {
      source->Stop();
    }
  };
  drive(roll, sound->roll, rollGain, rollGain);
  drive(scrub, sound->scrub, scrubGain, amount * scrubGain);
}

void BoostSound::Initialize() {
  for (auto& bus : output) {
    bus = {};
    bus.sources = {MakeLoopSource(*this, group)};
  }
  sounds.boostLoop.clip.Load();
  if (sounds.ignite) sounds.ignite->Load();
  activeBus = -1;
  playing = false;
  volume = 0;
  ticks = 0;
  initialized = true;
}

void BoostSound::Run() {
  running = true;
  playingIgnite = playingLoop = false;
}

void BoostSound::Step(const CarSoundReadings& car, float step) {
  if (!initialized || !running || ++ticks <= 3) return;
  if (!playing) {
    playing = true;
    volume = 0;
  }
  bool engaged = car.boostOrNitroEngaged;
  // A free bus is taken when an engagement starts and kept to its end, so the loop keeps sounding.
  if (activeBus < 0 || (engaged && !playingIgnite && !playingLoop)) {
    int chosen = -1;
    for (int i = 0; i < NUM_OUTPUT_BUSES && chosen < 0; ++i)
      if (output[static_cast<size_t>(i)].IsFree() && i != activeBus) chosen = i;
    // Keeps the current bus, or bus 0 at the start, when no other bus is free.
    activeBus = chosen >= 0 ? chosen : std::max(activeBus, 0);
    output[static_cast<size_t>(activeBus)].Begin(SoundBus::State::FadeIn);
  }
  for (int i = 0; i < NUM_OUTPUT_BUSES; ++i) {
    auto& bus = output[static_cast<size_t>(i)];
    bus.Update(step);
    if (i != activeBus && (bus.state == SoundBus::State::Playing || bus.state == SoundBus::State::FadeIn))
      bus.Begin(SoundBus::State::FadeOut);
  }
  auto& active = output[static_cast<size_t>(activeBus)];
  float target = 1;
  if (!engaged) {
    // Begin resets the fade timer, so calling it on every released step would keep the bus from
    // ever reaching Muted.
    if (active.state != SoundBus::State::FadeOut && !active.IsFree()) active.Begin(SoundBus::State::FadeOut);
    target = 0;
  }
  volume += (target - volume) * VOLUME_DAMPING;

  float x = volume * active.volume;
  auto source = active.sources[0];
  source->SetVolume(x);
  source->SetPitch(1);
  if (!playingIgnite && engaged && !source->IsPlaying()) {
    playingIgnite = true;
    OneShotSoundPlayer::Play(sounds.ignite, 0, 0);
  }
  // Starting from 0 the volume runs 0.05, 0.0975, 0.143, so even at full bus level the loop cannot
  // start before the third step.
  if (!playingLoop && x >= VOLUME_THRESHOLD && engaged) {
    playingLoop = true;
    if (auto clip = sounds.boostLoop.clip.Get()) {
      if (source->Clip() != clip) source->SetClip(clip);
      source->SetVolume(x);
      source->SetPan(0);
      source->SetLoop(true);
      if (!source->IsPlaying()) source->Play();
    }
  }
  if (!engaged) {
    source->Stop();
    // Clearing both flags lets the next engagement pick a bus and play the ignition again.
    playingIgnite = playingLoop = false;
  }
}

// Relies on the limits rising from light to high. With 2, 6 and 11, a hit of 8 plays medium, and
// so does a hit of exactly 11. The first level passed ends the search, even if it has no sound.
void ImpactSounds::PlayLandingSound(float hitVelocity) {
  for (auto* s : {&high, &medium, &light})
    if (s->minVelocity < hitVelocity) {
      OneShotSoundPlayer::Play(s->sound, 0, 0);
      return;
    }
}

void ImpactSounds::PlayCrashSound() { OneShotSoundPlayer::Play(crash, PREDELAY_CAR_TRIP, 0); }

// The tests for existing parts let a repeated call reuse the components while still resetting the
// surface and boost sounds.
void CarAudio::Initialize() {
  if (!surfaceSounds) surfaceSounds = Owner().Add<SurfaceSounds>(setup.surfaces);
  if (!boostSound) boostSound = Owner().Add<BoostSound>(setup.boost, std::string(mixer_group::BOOST));
  if (!impactSounds)
    impactSounds = Owner().Add<ImpactSounds>(setup.landingLight, setup.landingMedium, setup.landingHigh, setup.crash);
  for (auto* s : {&setup.landingLight.sound, &setup.landingMedium.sound, &setup.landingHigh.sound, &setup.crash})
    if (*s) (*s)->Load();
  if (!engine && setup.withEngine) {
    engine = Owner().Add<EngineSound>(EngineSoundSettings{
        .topSpeed = setup.engineTopSpeed,
        .group = AudioSystem::EngineSoundMixerGroup().value_or(std::string(mixer_group::PLAYER_ENGINE))});
  }
  surfaceSounds->Initialize();
  boostSound->Initialize();
  StartTask(task_Run());
}

bool CarAudio::IsInitialized() const {
  return surfaceSounds && boostSound && surfaceSounds->IsInitialized() && boostSound->IsInitialized();
}

// Needs Initialize first, since both parts are used without a test.
void CarAudio::Run() {
  surfaceSounds->Run();
  boostSound->Run();
}

Task CarAudio::task_Run() {
  while (!IsInitialized()) co_await NextFrame{};
  Run();
}

// Uses whatever Feed stored last, so a step without new readings repeats the old ones.
void CarAudio::FixedUpdate() {
  if (!IsInitialized()) return;
  float step = Time::FixedDelta();
  surfaceSounds->Step(car, step);
  boostSound->Step(car, step);
  if (engine) {
    engine->SetSpeed(car.currentSpeed);
    engine->SetThrottle(car.boostOrNitroEngaged ? 1.0f : 0.75f);
  }
}

}  // namespace dravik
