// A car engine's sound, made from three generated loops (low, middle, high revs) that crossfade and
// shift pitch with the revs. Its state (revs, pitch, volume, limiter) is worked out whether or not a
// device exists, so gauges and logic can read it. Set the inputs from the car's step; the sound
// follows in LateUpdate.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/sound/voice.h"

namespace dravik {

struct EngineSoundSettings {
  float idleRpm = 900;
  float maxRpm = 7000;
  float minPitch = 0.7f;  // pitch at idle
  float maxPitch = 1.8f;  // pitch at maxRpm
  float topSpeed = 30;    // m/s; SetSpeed maps 0..topSpeed onto idle..max revs
  std::string group = "Engine";
  float masterVolume = 1;
  float minDistance = 2;
  float hearingDistance = 60;  // silent beyond this many metres
  float limiterDropRpm = 350;  // how far the limiter cuts the revs
  float limiterHz = 12;        // how often it cuts
};

class EngineSound : public Component {
 public:
  static constexpr int LAYERS = 3;

  explicit EngineSound(EngineSoundSettings settings = {});
  ~EngineSound() override;

  const EngineSoundSettings& Settings() const { return settings; }
  void SetMasterVolume(float value);
  void SetGroup(std::string group);
  void SetHearingDistance(float metres);

  // Inputs. Revs are absolute (clamped to idle..max) or normalised 0..1.
  void SetRpm(float rpm);
  void SetNormalizedRpm(float value);
  void SetSpeed(float metresPerSecond);
  void SetThrottle(float value);  // 0..1; load is taken as the throttle
  void SetShifting(bool value);
  void SetRevLimiter(bool enabled, float limitRpm);
  void SetPitchMultiplier(float value);
  // Moves the pitch multiplier towards target by dt (one unit a second); nothing while the two are
  // within 1 % of each other.
  void UpdatePitchMultiplier(float target, float dt);
  float PitchMultiplier() const { return pitchMultiplier; }
  float PitchMultiplierTarget() const { return pitchMultiplierTargetValue; }

  // State, readable without a device.
  float Rpm() const;            // after the limiter
  float NormalizedRpm() const;  // 0 at idle, 1 at maxRpm
  float Pitch() const;          // overall pitch
  float Throttle() const { return throttle; }
  bool Shifting() const { return shifting; }
  bool Limiting() const;  // at the limit with the limiter on
  float Volume() const;   // master volume with throttle and shift dips
  float LayerGain(int layer) const;
  float LayerPitch(int layer) const;
  bool IsPlaying() const { return playing; }

  void Play();
  void Stop();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  EngineSoundSettings settings;
  float rpm;
  float throttle = 0;
  bool shifting = false;
  bool limiterOn = false;
  float limitRpm = 0;
  float limiterPhase = 0;
  float pitchMultiplier = 1;
  float pitchMultiplierTargetValue = 1;
  bool playing = true;
  std::array<std::shared_ptr<Voice>, LAYERS> voices;
};

}  // namespace dravik
