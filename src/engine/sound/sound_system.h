// The sound system: owns the mixer and the output, and once a frame (in its late step, after every
// LateUpdate) moves every voice on by real seconds, whatever the time scale, and hands the results to
// the output. With no device it keeps the same state in silence, so game logic runs unchanged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/sound/mixer.h"
#include "engine/sound/voice.h"

namespace dravik {

class AudioListener;
class SoundBackend;

enum class SoundDevice {
  Default,   // the system's device; silence if it cannot be opened
  Silent,    // no device at all
  Loopback,  // mixed only when RenderLoopback asks (tests listen this way); silence if unavailable
};

struct SoundSetup {
  SoundDevice device = SoundDevice::Default;
  int sampleRate = 44100;  // loopback only
};

class SoundSystem final : public EngineSystem {
 public:
  explicit SoundSystem(SoundSetup setup = {});
  ~SoundSystem() override;
  static SoundSystem& Get();
  static bool Exists();

  Mixer& GetMixer() { return mixer; }
  // True when sound really reaches a device (or the loopback buffer).
  bool Audible() const;
  const std::string& OutputName() const;
  bool HasReverb() const;

  // Loopback only: mixes the next frames and returns them as interleaved stereo floats.
  std::vector<float> RenderLoopback(size_t frames);

  // Used by AudioSource and EngineSound: the system advances a voice until it is released.
  void Adopt(const std::shared_ptr<Voice>& voice);
  // Plays a clip once; the voice goes when it ends.
  std::shared_ptr<Voice> PlayOneShot(std::shared_ptr<const AudioClip> clip, const Voice& settings);
  size_t PlayingCount() const;

  void LateStep() override;

 private:
  void UpdateVoice(Voice& v, float realSeconds);

  Mixer mixer;
  std::unique_ptr<SoundBackend> backend;
  std::vector<std::shared_ptr<Voice>> voices;
  double lastRealtime = -1;
  uint64_t reverbVersion = 0;
  Vec3 listenerPosition{0};
  Quat listenerRotation{IDENTITY};
  SoundSystem* previous = nullptr;
};

}  // namespace dravik
