/*
 * Turns sound files, encoded bytes and float samples into clips of 16-bit samples. The two encoded
 * routes open a libsndfile handle and pass it to Decode, which closes it; code-made sound is
 * converted by ToPcm instead. Every route ends in Make, whose checks let the clip's frame count
 * and length divide by channels and sample rate.
 */
#include "engine/sound/audio_clip.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

#include "engine/core/math.h"

namespace dravik {
namespace {

// Throws, so callers must close any open handle first and must not yet have moved the address
// away.
[[noreturn]] void Fail(const std::string& address, std::string_view why) {
  throw SoundError(fmt::format("sound '{}': {}", address, why));
}

// Clamped before scaling, since a louder sample would not fit 16 bits. 1 becomes 32767, -1 becomes
// -32767 and 0.5 becomes 16384.
int16_t ToPcm(float sample) { return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)); }

std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = ToPcm(samples[i]);
  return out;
}

// Decoded a block at a time, so that a whole song never sits in memory as floats.
std::vector<int16_t> Decode(const std::string& address, SNDFILE* file, const SF_INFO& info) {
  // A null handle is accepted here because FromMemory passes its open result on unchecked;
  // libsndfile then reports the last open error.
  if (!file) Fail(address, sf_strerror(nullptr));
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0) {
    sf_close(file);
    Fail(address, "not a mono or stereo sound with samples");
  }
  constexpr sf_count_t BLOCK_FRAMES = 4096;
  const auto channels = static_cast<size_t>(info.channels);
  std::vector<int16_t> samples;
  // The header's count is only a promise: what is reserved up front stays within ten minutes.
  samples.reserve(static_cast<size_t>(std::min<sf_count_t>(info.frames, 48000 * 600)) * channels);
  // libsndfile counts frames in this call, so a stereo block needs two floats for each of them.
  std::vector<float> block(static_cast<size_t>(BLOCK_FRAMES) * channels);
  while (true) {
    sf_count_t read = sf_readf_float(file, block.data(), BLOCK_FRAMES);
    // The loop trusts what is read, not the header's count: 10000 frames arrive as 4096, 4096 and
    // 1808. An early end keeps the samples decoded so far.
    if (read <= 0) break;
    for (size_t i = 0; i < static_cast<size_t>(read) * channels; ++i) samples.push_back(ToPcm(block[i]));
  }
  sf_close(file);
  if (samples.empty()) Fail(address, "no samples could be decoded");
  samples.shrink_to_fit();  // a file may promise more frames than it holds
  return samples;
}

// libsndfile reads from memory through these.
struct MemoryReader {
  // A borrowed view: the caller's bytes must stay alive until decoding ends, but not after.
  std::span<const uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->position : MemLength(user);
  // Held within the bytes, so MemRead never starts outside them. In 100 bytes, seeking -10 from
  // the end lands on 90, and +10 lands on 100.
  r->position = std::clamp<sf_count_t>(base + offset, 0, MemLength(user));
  return r->position;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  // Near the end the read is cut short: at position 96 of 100, a request for 8 yields 4, and the
  // next yields 0.
  sf_count_t n = std::min(count, MemLength(user) - r->position);
  if (n <= 0) return 0;
  std::memcpy(out, r->bytes.data() + r->position, static_cast<size_t>(n));
  r->position += n;
  return n;
}
// Fills the write slot of the callback table; the handle is opened for reading only.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryReader*>(user)->position; }

}  // namespace

AudioClip::AudioClip(std::string address, std::vector<int16_t> samples, int channels, int sampleRate)
    : address(std::move(address)), samples(std::move(samples)), channels(channels), sampleRate(sampleRate) {}

std::vector<float> AudioClip::Samples() const {
  std::vector<float> out(samples.size());
  // The same factor as in ToPcm, so full scale comes back as exactly 1 or -1.
  for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32767.0f;
  return out;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string address, const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) Fail(address, fmt::format("cannot open {}: {}", path, sf_strerror(nullptr)));
  auto samples = Decode(address, file, info);
  return Make(std::move(address), std::move(samples), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string address, std::span<const uint8_t> bytes) {
  // Lives on this stack frame, which is enough because Decode reads everything and closes the
  // handle before it returns.
  MemoryReader reader{bytes};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
  auto samples = Decode(address, file, info);
  return Make(std::move(address), std::move(samples), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string address, const std::vector<float>& samples, int channels,
                                                  int sampleRate) {
  return Make(std::move(address), ToPcm(samples), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string address, std::vector<int16_t> samples, int channels,
                                           int sampleRate) {
  if (channels < 1 || channels > 2) Fail(address, "a clip has one or two channels");
  if (sampleRate <= 0) Fail(address, "the sample rate must be positive");
  // Stereo samples must pair up: 5 values with two channels are refused, as is an empty clip.
  if (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) Fail(address, "no whole frames");
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(address), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string address, float hertz, float seconds, float amplitude,
                                           int sampleRate) {
  // At least one frame, so a zero or negative length still passes Make. Half a second at 44100
  // gives 22050 frames.
  auto frames = static_cast<size_t>(std::max(1.0f, seconds * static_cast<float>(sampleRate)));
  std::vector<float> samples(frames);
  // Each phase is computed from the index in double, so rounding errors do not pile up over a long
  // tone.
  for (size_t i = 0; i < frames; ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hertz * static_cast<double>(i) / sampleRate));
  return FromSamples(std::move(address), samples, 1, sampleRate);
}

}  // namespace dravik
