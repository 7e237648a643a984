// The local player's car sounds besides the engine: the rolling and scrubbing of the ground under the
// wheels (cross-faded over three buses, with an impact when the surface changes), the boost ignition and
// loop, and landing and crash one-shots. The car feeds five readings each fixed step.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "audio/one_shot.h"
#include "data/enums/surface_material.h"
#include "engine/core/curve.h"
#include "engine/sound/engine_sound.h"

namespace dravik {

// What the car sounds read of the car, once per fixed step.
struct CarSoundReadings {
  float currentSpeed = 0;  // m/s
  MaterialType currentSurfaceMaterial = MaterialType::Undefined;
  bool boostOrNitroEngaged = false;
  float rotationDelta = 0;  // degrees turned this step
  bool cornerDrifting = false;
};

// A loop whose pitch follows the relative speed.
struct SoundLoop {
  ClipRef clip;
  float attenuation = 0;  // dB
  float basePitch = 1;
  float pitchAlternate = 0;  // 0 keeps basePitch
  float Pitch(float relativeSpeed) const;
};

struct SurfaceSound {
  MaterialType surfaceType = MaterialType::Undefined;
  SoundLoop roll, scrub;
  OneShotSoundRef light, medium, heavy;  // any may be missing
  // The impact of a strength 0..1, falling back to the nearest one present.
  OneShotSoundRef GetImpact(float strength) const;
};

// A set of sources that cross-fade in 0.1 s.
struct SoundBus {
  enum class State { Undefined = 0, Muted = 1, FadeIn = 2, FadeOut = 3, Playing = 4 };
  static constexpr float CROSSFADE_DURATION = 0.1f;
  State state = State::Undefined;
  float volume = 0;
  float fadeTimer = 0;
  std::vector<Ref<AudioSource>> sources;

  bool IsFree() const { return state == State::Undefined || state == State::Muted; }
  void Begin(State next) {
    state = next;
    fadeTimer = 0;
  }
  void Update(float step);
};

class SurfaceSounds : public Component {
 public:
  static constexpr int NUM_OUTPUT_BUSES = 3;
  static constexpr float VOLUME_DAMPING = 0.35f;
  static constexpr float VOLUME_THRESHOLD = 0.05f;
  static constexpr float STEREO_WIDTH = 0.2f;
  static constexpr float IMPACT_MIN_SPEED = 5;
  static constexpr float IMPACT_MAX_SPEED = 24;

  struct Setup {
    std::vector<SurfaceSound> surfaces;
    float minSpeed = 2, maxSpeed = 45;
    float attenuationLow = -18, attenuationHigh = 0;  // dB
    Curve volumeCurve = Curve::Linear(0, 0, 1, 1);
    Curve impactResponseCurve = Curve::Linear(0, 0, 1, 1);
  };
  explicit SurfaceSounds(Setup setup) : setup(std::move(setup)) {}

  void Initialize();
  void Run() { running = true; }
  // One fixed step of the simulation with the car's latest readings.
  void Step(const CarSoundReadings& car, float step);
  bool IsInitialized() const { return initialized; }
  bool IsRunning() const { return running; }

  float Volume() const { return volume; }
  int ActiveBus() const { return activeBus; }
  const SoundBus& Bus(int i) const { return output[static_cast<size_t>(i)]; }
  Ref<AudioSource> RollSource(int bus) const { return output[static_cast<size_t>(bus)].sources[0]; }
  Ref<AudioSource> ScrubSource(int bus) const { return output[static_cast<size_t>(bus)].sources[1]; }

 private:
  void ChangeSurface(const SurfaceSound& next, const CarSoundReadings& car);
  void UpdateBuses(float step);
  void UpdateSources(const CarSoundReadings& car);

  Setup setup;
  std::array<SoundBus, NUM_OUTPUT_BUSES> output;
  int activeBus = -1;
  const SurfaceSound* sound = nullptr;
  bool playing = false;
  float volume = 0, pitchRoll = 1, pitchScrub = 1;
  int ticks = 0;
  bool initialized = false, running = false;
};

struct BoostSounds {
  SoundLoop boostLoop;
  OneShotSoundRef ignite;
};

class BoostSound : public Component {
 public:
  static constexpr int NUM_OUTPUT_BUSES = 2;
  static constexpr float VOLUME_DAMPING = 0.05f;
  static constexpr float VOLUME_THRESHOLD = 0.1f;

  BoostSound(BoostSounds sounds, std::string group) : sounds(std::move(sounds)), group(std::move(group)) {}

  void Initialize();
  void Run();
  void Step(const CarSoundReadings& car, float step);
  bool IsInitialized() const { return initialized; }
  bool IsRunning() const { return running; }
  bool IsPlayingBoostSound() const { return playingIgnite; }
  bool IsPlayingBoostLoop() const { return playingLoop; }
  float Volume() const { return volume; }
  int ActiveBus() const { return activeBus; }
  Ref<AudioSource> LoopSource(int bus) const { return output[static_cast<size_t>(bus)].sources[0]; }

 private:
  BoostSounds sounds;
  std::string group;
  std::array<SoundBus, NUM_OUTPUT_BUSES> output;
  int activeBus = -1;
  bool playing = false;
  float volume = 0;
  int ticks = 0;
  bool initialized = false, running = false, playingIgnite = false, playingLoop = false;
};

class ImpactSounds : public Component {
 public:
  static constexpr float PREDELAY_CAR_TRIP = 0.05f;
  struct Setting {
    float minVelocity = 0;
    OneShotSoundRef sound;
  };
  ImpactSounds(Setting light, Setting medium, Setting high, OneShotSoundRef crash)
      : light(std::move(light)), medium(std::move(medium)), high(std::move(high)), crash(std::move(crash)) {}

  // The strongest level whose minVelocity is strictly below the hit plays; below all three, none.
  void PlayLandingSound(float hitVelocity);
  void PlayCrashSound();

 private:
  Setting light, medium, high;
  OneShotSoundRef crash;
};

// Groups the car's sound parts and the engine. Initialize once the car has loaded, then Feed each fixed step.
class CarAudio : public Component {
 public:
  struct Setup {
    SurfaceSounds::Setup surfaces;
    BoostSounds boost;
    ImpactSounds::Setting landingLight, landingMedium, landingHigh;
    OneShotSoundRef crash;
    float engineTopSpeed = 45;  // m/s that reach the top revs
    bool withEngine = true;      // off when the car's visuals run an engine of their own
  };
  explicit CarAudio(Setup setup) : setup(std::move(setup)) {}

  void Initialize();
  bool IsInitialized() const;
  void Run();
  // The car's readings for this step.
  void Feed(const CarSoundReadings& readings) { car = readings; }

  Ref<SurfaceSounds> Surfaces() const { return surfaceSounds; }
  Ref<BoostSound> Boost() const { return boostSound; }
  Ref<ImpactSounds> Impacts() const { return impactSounds; }
  Ref<EngineSound> Engine() const { return engine; }

  void FixedUpdate() override;

 private:
  Task task_Run();
  Setup setup;
  CarSoundReadings car;
  Ref<SurfaceSounds> surfaceSounds;
  Ref<BoostSound> boostSound;
  Ref<ImpactSounds> impactSounds;
  Ref<EngineSound> engine;
};

}  // namespace dravik
