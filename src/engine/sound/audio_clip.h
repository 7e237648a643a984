// Decoded sound: interleaved float samples (-1..1), mono or stereo, from a file, from bytes in memory,
// or made by code. A clip that cannot be read is a SoundError that names its address.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/errors.h"

namespace dravik {

class SoundError : public EngineError {
 public:
  using EngineError::EngineError;
};

class AudioClip {
 public:
  // Ogg Vorbis, WAV and the other formats libsndfile reads, decoded whole.
  static std::shared_ptr<AudioClip> FromFile(std::string address, const std::string& path);
  static std::shared_ptr<AudioClip> FromMemory(std::string address, std::span<const uint8_t> bytes);
  // Interleaved samples; channels is 1 or 2.
  static std::shared_ptr<AudioClip> FromSamples(std::string address, std::vector<float> samples, int channels,
                                                int sampleRate);
  // A mono sine tone.
  static std::shared_ptr<AudioClip> Tone(std::string address, float hertz, float seconds, float amplitude = 0.5f,
                                         int sampleRate = 44100);

  const std::string& Address() const { return address; }
  int Channels() const { return channels; }
  int SampleRate() const { return sampleRate; }
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }
  const std::vector<float>& Samples() const { return samples; }

 private:
  AudioClip(std::string address, std::vector<float> samples, int channels, int sampleRate);
  std::string address;
  std::vector<float> samples;
  int channels;
  int sampleRate;
};

}  // namespace dravik
