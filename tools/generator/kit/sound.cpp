/*
 * Synthesises short mono sounds sample by sample and encodes them to Ogg Vorbis or 16-bit WAV. The
 * generators size a Sound from its duration and rate, then fill it with a formula, with seeded
 * noise where needed, so equal arguments give equal samples. Click shows how they combine: it lays
 * one generator's result over another with Mix. The two writers only read the finished Sound,
 * create the target folder first, and check the stream once at the end, after their last write.
 */
#include "tools/generator/kit/sound.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "tools/generator/kit/mesh.h"

namespace dravik::kit {
namespace {

constexpr float TAU = 6.28318530718f;

// Truncates to whole samples, so 0.04 s at 44100 Hz is 1764; a negative duration gives an empty
// sound.
size_t Count(float seconds, int rate) {
  return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
}

void Write(std::ofstream& out, const void* data, size_t size) {
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

Sound Tone(float seconds, float hertz, float decay, int rate) {
  Sound s{rate, std::vector<float>(Count(seconds, rate))};
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float attack = std::min(1.0f, t / 0.003f);
    s.samples[i] = std::sin(TAU * hertz * t) * attack * std::exp(-decay * t);
  }
  return s;
}

Sound NoiseBurst(float seconds, float brightness, uint64_t seed, int rate) {
  KitRandom rng(seed);
  Sound s{rate, std::vector<float>(Count(seconds, rate))};
  float low = 0;
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(s.samples.size());
    // Each step moves `low` part of the way to a new random value: brightness 1 keeps the raw
    // noise, and small values smooth it. The floor of 0.01 keeps the filter from standing still at
    // zero.
    low += (rng.Range(-1, 1) - low) * std::clamp(brightness, 0.01f, 1.0f);
    s.samples[i] = low * (1 - t) * (1 - t);
  }
  return s;
}

Sound Click(int rate) {
  Sound s = Tone(0.04f, 2200, 140, rate);
  // The seed is constant, so the click is identical on each call. The noise is shorter than the
  // tone, so the length stays 0.04 s.
  Mix(s, NoiseBurst(0.01f, 0.7f, 7, rate), 0.5f);
  for (auto& v : s.samples) v *= 0.8f;
  return s;
}

Sound EngineLoop(float rpm, float seconds, uint64_t seed, int rate) {
  // A four-stroke four-cylinder fires twice a revolution.
  float firing = rpm / 60.0f * 2;
  // Rounding to whole firings, at least one, makes the loop close. At 800 rpm there are 26.67
  // firings a second, so one second becomes 27 cycles and 44651 samples at 44100 Hz.
  float cycles = std::max(1.0f, std::round(seconds * firing));
  size_t count = static_cast<size_t>(std::round(cycles / firing * static_cast<float>(rate)));
  Sound s{rate, std::vector<float>(count)};
  KitRandom rng(seed);
  float rough = 0;
  for (size_t i = 0; i < count; ++i) {
    float phase = static_cast<float>(i) / static_cast<float>(count) * cycles;  // whole cycles over the loop
    float p = phase - std::floor(phase);
    // A quick bang each firing, then exhaust decay; the bang rises over a few hundredths of the cycle, so
    // neither the firings nor the loop point click.
    float pulse = (1 - std::exp(-p * 40)) * std::exp(-p * 9) - 0.1f;
    float body =
        0.5f * std::sin(TAU * phase) + 0.25f * std::sin(TAU * phase * 2) + 0.12f * std::sin(TAU * phase * 0.5f);
    rough += (rng.Range(-1, 1) - rough) * 0.2f;
    s.samples[i] = std::clamp(0.55f * pulse + 0.35f * body + 0.08f * rough * pulse, -1.0f, 1.0f) * 0.8f;
  }
  return s;
}

// Grows `a` with silence when `b` is longer, and never shortens it. Samples are paired by index
// and `a` keeps its rate, so both sounds need the same rate.
void Mix(Sound& a, const Sound& b, float gain) {
  if (a.samples.size() < b.samples.size()) a.samples.resize(b.samples.size());
  for (size_t i = 0; i < b.samples.size(); ++i)
    a.samples[i] = std::clamp(a.samples[i] + b.samples[i] * gain, -1.0f, 1.0f);
}

void WriteOgg(const std::filesystem::path& path, const Sound& sound, float quality, int serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Only `info` exists at this point, so it is all that has to be released before throwing.
  if (vorbis_encode_init_vbr(&info, 1, sound.rate, std::clamp(quality, 0.0f, 1.0f)) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis cannot encode at this rate: " + path.string());
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "dravik-content");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  ogg_page page;
  ogg_packet header, commentPacket, codebook;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebook);
  // Flushing forces the three header packets out now, so that the audio starts on a fresh page as
  // Vorbis in Ogg requires.
  while (ogg_stream_flush(&stream, &page)) {
    Write(out, page.header, static_cast<size_t>(page.header_len));
    Write(out, page.body, static_cast<size_t>(page.body_len));
  }

  constexpr size_t CHUNK = 4096;
  size_t at = 0;
  bool end = false;
  while (!end) {
    // `at` never passes the sample count, so the subtraction cannot wrap. 10000 samples go in as
    // 4096, 4096, 1808 and then 0, and the 0 marks the end.
    size_t n = std::min(CHUNK, sound.samples.size() - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      std::copy_n(sound.samples.begin() + static_cast<long>(at), n, buffer[0]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          Write(out, page.header, static_cast<size_t>(page.header_len));
          Write(out, page.body, static_cast<size_t>(page.body_len));
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
    // Ends the loop after the closing pass even if no end-of-stream page came out in it; the flush
    // below writes what is still held.
    if (n == 0) end = true;
  }
  while (ogg_stream_flush(&stream, &page)) {
    Write(out, page.header, static_cast<size_t>(page.header_len));
    Write(out, page.body, static_cast<size_t>(page.body_len));
  }
  // Released in reverse order of setup, because the block uses the dsp state and that state uses
  // `info`.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // A failed open or write leaves the stream in a failed state, so this one check covers both.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteWav(const std::filesystem::path& path, const Sound& sound) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  auto u32 = [&](uint32_t v) { Write(out, &v, 4); };  // the hosts we build on are little-endian, like WAV
  auto u16 = [&](uint16_t v) { Write(out, &v, 2); };
  auto bytes = static_cast<uint32_t>(sound.samples.size() * 2);
  Write(out, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus the
  // sample data.
  u32(36 + bytes);
  Write(out, "WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(sound.rate));
  u32(static_cast<uint32_t>(sound.rate) * 2);
  u16(2);
  u16(16);
  Write(out, "data", 4);
  u32(bytes);
  for (float v : sound.samples) {
    // Scaling by 32767 on both sides keeps -1 and 1 inside int16; 0.5 becomes 16384.
    auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
    Write(out, &s, 2);
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace dravik::kit
