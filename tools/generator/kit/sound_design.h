// The game's generated sound set: interface sounds, surface loops, impacts, ambience beds and short
// songs of a few chords with bass and drums. Loops are folded onto themselves so that their ends meet
// without a click; every sound is levelled by RMS and held under a peak ceiling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/generator/kit/sound.h"

namespace dravik::kit {

// Interface sounds by kind: "click", "tick", "pop", "accept", "tab", "page", "whoosh", "whoosh_in",
// "whoosh_out", "chime", "reward", "coin", "gold", "star", "fail", "beep", "go", "cheer", "thud", "drop",
// "shimmer" (a seamless loop), "unlock", "sparkle". `pitch` scales the kind's own pitch.
Sound UiSound(const std::string& kind, float pitch, uint64_t seed, int rate = 44100);

// A seamless rolling or scrubbing noise loop: `brightness` 0..1 (mud low, gravel high), `grain` 0..1
// (density of small stones and crackles), `tone` hertz of a resonance (0 for none).
Sound SurfaceLoop(float seconds, float brightness, float grain, float tone, uint64_t seed, int rate = 44100);

// A hit: `weight` 0..1 (light tap to heavy crunch), `material` "soft", "hard", "wood" or "metal".
Sound Impact(float weight, const std::string& material, uint64_t seed, int rate = 44100);

// A seamless rushing loop for boosts and nitro.
Sound BoostLoop(float seconds, uint64_t seed, int rate = 44100);
// The ignition of a boost: a thump and a rising rush.
Sound BoostIgnite(uint64_t seed, int rate = 44100);

// A seamless outdoor bed: "wind", "forest", "arctic", "jungle", "crowd".
Sound AmbienceBed(const std::string& kind, float seconds, uint64_t seed, int rate = 44100);
// A seamless loop for a placed source: "gusts" (wind howling round rocks and ridges), "insects" (a
// chorus of cicadas and crickets), "stream" (water running over stones), "hum" (a distant low drone)
// or "crowd" (the murmur of spectators).
Sound EnvironmentLoop(const std::string& kind, float seconds, uint64_t seed, int rate = 44100);
// A single bird call.
Sound BirdCall(float pitch, uint64_t seed, int rate = 44100);

struct SongSpec {
  float bpm = 110;
  int root = 60;                      // MIDI note of the key
  bool minor = false;
  std::vector<int> chords{1, 5, 6, 4};  // scale degrees, one bar each
  int passes = 4;                     // times through the progression
  std::string drums = "drive";        // "drive", "soft" or "none"
  std::string lead = "pluck";         // "pluck", "bell" or "none"
  uint64_t seed = 1;
};
// A short song: pad chords, bass, drums and a melody that enter one pass after another, and a last
// chord that rings out to silence.
Sound Song(const SongSpec& spec, int rate = 44100);

// Scales to an RMS level (dBFS), then softly limits anything above the peak ceiling (dBFS).
void Level(Sound& sound, float rmsDb, float peakDb);
// Folds the last `seconds` onto the start with an equal-power crossfade; the result is shorter by
// that much and loops without a seam.
void FoldLoop(Sound& sound, float seconds);
// Short fades at both ends, so a one-shot starts and ends at silence.
void FadeEnds(Sound& sound, float inSeconds, float outSeconds);

}  // namespace dravik::kit
