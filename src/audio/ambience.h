// The world's sounds and the point they are heard from: the one listener (it follows the race camera
// and can glide to a new target), a flat ambient bed per scene, placed environment loops, random
// environment calls, and impact sounds for props that are hit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/one_shot.h"
#include "engine/core/curve.h"
#include "toolbox/core/singleton.h"

namespace dravik {

// The reverb on the listener: the preset last set and the values it gives.
class ReverbFilter {
 public:
  void SetPreset(ReverbPreset p) {
    preset = p;
    values = ValuesOf(p);
  }
  ReverbPreset Preset() const { return preset; }
  const ReverbValues& Values() const { return values; }

 private:
  ReverbPreset preset = ReverbPreset::Off;
  ReverbValues values;
};

class GlobalAudioListener : public Singleton<GlobalAudioListener> {
 public:
  explicit GlobalAudioListener(Curve repositionCurve = Curve::EaseInOut(0, 0, 1, 1))
      : repositionCurve(std::move(repositionCurve)) {}

  void SetFollowTarget(Ref<Object> target) { followTarget = target; }
  Ref<Object> FollowTarget() const { return followTarget; }
  // Glides to a new target over unscaled seconds (at once under 0.1 s), then follows it.
  void MoveTo(Ref<Object> where, float duration);
  bool Gliding() const { return relocate.IsRunning(); }
  static ReverbFilter& ReverbFilter();

  void Awake() override;
  void LateUpdate() override;

 private:
  Task task_Relocate(Ref<Object> where, float duration);
  Ref<Object> followTarget;
  Curve repositionCurve;
  TaskHandle relocate;
};

// A flat looping bed that fades in over 2 s; it plays only while it is the one ambient sound alive.
class AmbientSound : public Component {
 public:
  static constexpr float DEFAULT_ATTENUATION = -12;
  static constexpr float FADE_IN_DURATION = 2;
  explicit AmbientSound(ClipRef clip, float attenuation = DEFAULT_ATTENUATION);
  ~AmbientSound() override;
  static int LiveCount() { return refCount; }
  Ref<AudioSource> Source() const { return source; }

  void Start() override;

 private:
  Task task_Play();
  ClipRef clip;
  float attenuation;
  Ref<AudioSource> source;
  static inline int refCount = 0;
};

// A placed loop or sound in the world, started at a random point if asked, fading in when it plays itself.
class EnvironmentSound : public Component {
 public:
  static constexpr float FADE_IN_DURATION = 2;
  struct Setup {
    ClipRef clip;
    float attenuation = 0;
    float minDistance = 2, maxDistance = 60;
    bool autoPlay = true, looping = true, randomizeClipStartPoint = false;
  };
  explicit EnvironmentSound(Setup setup) : setup(std::move(setup)) {}

  // The audio system is up and, in a race, every racer has loaded. The race sets the second half.
  static bool EnvironmentSoundsReady();
  static void SetRacersLoaded(bool loaded) { racersLoaded = loaded; }
  Ref<AudioSource> Source() const { return source; }

  void Start() override;

 private:
  Task task_Start();
  Setup setup;
  Ref<AudioSource> source;
  static inline bool racersLoaded = false;
};

// A placed source that plays a random clip of a list after a random gap, again and again.
class PlayEnvironmentalSoundsRandomly : public Component {
 public:
  struct Setup {
    std::vector<ClipRef> clips;
    float minPredelay = 2, maxPredelay = 6;
    float attenuation = 0;
    float minDistance = 2, maxDistance = 60;
  };
  explicit PlayEnvironmentalSoundsRandomly(Setup setup) : setup(std::move(setup)) {}
  int ClipIndex() const { return clipIndex; }
  Ref<AudioSource> Source() const { return source; }

  void Start() override;
  void LateUpdate() override;

 private:
  Task task_Start();
  Setup setup;
  Ref<AudioSource> source;
  int clipIndex = -1;
  bool initialized = false;
};

// Impact sounds of a prop, by hit speed.
class EnvironmentImpactSounds : public Component {
 public:
  struct Setting {
    float minVelocity = 0;
    OneShotSoundRef sound;
  };
  EnvironmentImpactSounds(Setting light, Setting medium, Setting high)
      : light(std::move(light)), medium(std::move(medium)), high(std::move(high)) {}
  // The strongest level whose minVelocity is strictly below the hit plays; below all three, none.
  void PlayImpactSound(float hitVelocity);

 private:
  Setting light, medium, high;
};

}  // namespace dravik
