// The output behind the sound system: OpenAL Soft (a device or its loopback device) or silence.
// Used by the sound system only.
#pragma once

#include <memory>
#include <string>

#include "engine/sound/mixer.h"
#include "engine/sound/voice.h"

namespace dravik {

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual const std::string& Name() const = 0;
  virtual bool Audible() const { return false; }
  virtual bool HasReverb() const { return false; }
  // Listener pose in engine axes (left-handed); the output mirrors it.
  virtual void SetListener(Vec3 /*forward*/, Vec3 /*up*/) {}
  virtual void SetMasterGain(float /*gain*/) {}
  virtual void SetReverb(const ReverbSettings& /*settings*/) {}
  // Makes the output of a voice match its state.
  virtual void Sync(Voice& /*voice*/) {}
  virtual void Release(Voice& /*voice*/) {}
  // Loopback only: mixes frames of interleaved stereo floats into out; returns the frames written.
  virtual size_t Render(float* /*out*/, size_t /*frames*/) { return 0; }
};

// Keeps nothing but the state the voices already hold.
std::unique_ptr<SoundBackend> MakeSilentBackend();
// Null (with a reason in error) when OpenAL cannot open the device.
std::unique_ptr<SoundBackend> MakeOpenAlBackend(bool loopback, int sampleRate, std::string& error);

}  // namespace dravik
