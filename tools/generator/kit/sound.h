// Sounds for the sample content: mono float samples built from tones and noise, written as Ogg Vorbis
// (or WAV). The Ogg stream's serial number is fixed, so the same sound always gives the same file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace dravik::kit {

struct Sound {
  int rate = 44100;            // samples per second
  std::vector<float> samples;  // -1..1
};

// A sine tone with a short attack and an exponential decay (seconds, hertz).
Sound Tone(float seconds, float hertz, float decay, int rate = 44100);
// White noise through a one-pole low-pass, fading out.
Sound NoiseBurst(float seconds, float brightness, uint64_t seed, int rate = 44100);
// A UI click: a very short high tone over a tick of noise.
Sound Click(int rate = 44100);
// An engine at idle: a harmonic-rich pulse at `rpm` whose length is a whole number of cycles, so that
// it loops without a seam.
Sound EngineLoop(float rpm, float seconds, uint64_t seed, int rate = 44100);
// Mixes b into a at the given gain.
void Mix(Sound& a, const Sound& b, float gain);

// Quality 0..1. Throws std::runtime_error when it cannot encode or write.
void WriteOgg(const std::filesystem::path& path, const Sound& sound, float quality = 0.4f, int serial = 1);
void WriteWav(const std::filesystem::path& path, const Sound& sound);

}  // namespace dravik::kit
