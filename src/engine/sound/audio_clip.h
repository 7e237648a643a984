// Decoded sound: interleaved 16-bit samples, mono or stereo, from a file, from bytes in memory, or made
// by code. A clip that cannot be read is a SoundError that names its address. The samples are kept at
// the precision the sound device plays: a song held as floats would take twice the memory for nothing.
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
  static std::shared_ptr<AudioClip> FromSamples(std::string address, const std::vector<float>& samples, int channels,
                                                int sampleRate);
  // A mono sine tone.
  static std::shared_ptr<AudioClip> Tone(std::string address, float hertz, float seconds, float amplitude = 0.5f,
                                         int sampleRate = 44100);

  const std::string& Address() const { return address; }
  int Channels() const { return channels; }
  int SampleRate() const { return sampleRate; }
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }
  // Interleaved, as the sound device takes them.
  std::span<const int16_t> Pcm() const { return samples; }
  // One interleaved sample, -1..1.
  float Sample(size_t index) const { return static_cast<float>(samples.at(index)) / 32767.0f; }
  // All of them as floats: a copy, for measuring.
  std::vector<float> Samples() const;

 private:
  AudioClip(std::string address, std::vector<int16_t> samples, int channels, int sampleRate);
  static std::shared_ptr<AudioClip> Make(std::string address, std::vector<int16_t> samples, int channels,
                                         int sampleRate);
  std::string address;
  std::vector<int16_t> samples;
  int channels;
  int sampleRate;
};

}  // namespace dravik
