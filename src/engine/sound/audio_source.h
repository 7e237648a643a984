// A sound that plays from an object, and the listener that hears it (on the camera). A source keeps
// its playing state and time without a device. Sources stop when disabled; PlayDelayed counts as
// playing at once. Spatial sources fade linearly from full at minDistance to nothing at maxDistance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/sound/audio_clip.h"
#include "engine/sound/voice.h"

namespace dravik {

class AudioSource : public Component {
 public:
  AudioSource();
  explicit AudioSource(std::shared_ptr<const AudioClip> clip, std::string group = {});
  ~AudioSource() override;

  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return voice->clip; }
  // The mixer group it plays through ("" is Master).
  void SetGroup(std::string group) { voice->group = std::move(group); }
  const std::string& Group() const { return voice->group; }

  void SetVolume(float value) { voice->volume = std::max(0.0f, value); }
  float Volume() const { return voice->volume; }
  void SetPitch(float value) { voice->pitch = std::max(0.0f, value); }
  float Pitch() const { return voice->pitch; }
  void SetPan(float value) { voice->pan = Clamp(value, -1, 1); }  // stereo pan of flat sound, -1 left
  float Pan() const { return voice->pan; }
  void SetLoop(bool value) { voice->loop = value; }
  bool Loop() const { return voice->loop; }
  void SetSpatialBlend(float value) { voice->spatialBlend = Clamp01(value); }  // 0 flat, 1 placed
  float SpatialBlend() const { return voice->spatialBlend; }
  void SetDistances(float minDistance, float maxDistance);
  float MinDistance() const { return voice->minDistance; }
  float MaxDistance() const { return voice->maxDistance; }
  void SetReverbBypass(bool value) { voice->reverbBypass = value; }
  bool ReverbBypass() const { return voice->reverbBypass; }
  // Plays as soon as the source is enabled.
  void SetPlayOnEnable(bool value) { playOnEnable = value; }

  void Play();
  void PlayDelayed(float seconds);  // real seconds
  void Stop();                      // also its one-shots
  void Pause();
  void UnPause();
  // Plays a clip over whatever the source plays, with the source's settings scaled in volume.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

  bool IsPlaying() const { return voice->IsPlaying(); }
  bool IsPaused() const { return voice->state == Voice::State::Paused; }
  float Time() const { return static_cast<float>(voice->time); }
  void SetTime(float seconds) { voice->Seek(seconds); }
  // The gain the last late step gave it: volume, mixer groups and distance together.
  float HeardGain() const { return voice->outGain; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Attach();
  std::shared_ptr<Voice> voice;
  std::vector<std::weak_ptr<Voice>> oneShots;
  bool playOnEnable = false;
};

// Hears the sources; the most recently enabled listener is the one in use.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  static Ref<AudioListener> Current();
};

}  // namespace dravik
