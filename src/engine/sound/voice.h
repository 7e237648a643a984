// One playing sound as the sound system sees it. Its state (playing, time, loop) is kept here and
// advanced in real seconds whatever the output, so game logic runs the same with or without a device.
// AudioSource and EngineSound own voices; game code uses those components instead.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/sound/audio_clip.h"

namespace dravik {

struct Voice {
  enum class State { Stopped, Delayed, Playing, Paused };

  std::shared_ptr<const AudioClip> clip;
  State state = State::Stopped;
  State pausedFrom = State::Stopped;
  double time = 0;   // seconds into the clip
  double delay = 0;  // real seconds left before a delayed start
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  float pan = 0;           // -1 left .. 1 right
  float spatialBlend = 0;  // 0: flat (pan applies), 1: placed in the world
  float minDistance = 1;
  float maxDistance = 500;
  Vec3 position{0};
  bool reverbBypass = false;
  std::string group;
  bool oneShot = false;
  bool released = false;  // its owner has gone; the system drops it
  uint32_t restarts = 0;  // raised by play and seek: the output starts again from `time`

  // Written by the system each frame for the output.
  float outGain = 0;
  Vec3 outDirection{0, 0, 1};    // listener-relative, engine axes
  const void* system = nullptr;  // the sound system that advances it
  int backendSlot = -1;

  bool IsPlaying() const { return state == State::Playing || state == State::Delayed; }
  void Play(double delaySeconds = 0) {
    time = 0;
    delay = delaySeconds;
    state = delaySeconds > 0 ? State::Delayed : State::Playing;
    ++restarts;
  }
  void Stop() {
    state = State::Stopped;
    time = 0;
  }
  void Pause() {
    if (!IsPlaying()) return;
    pausedFrom = state;
    state = State::Paused;
  }
  void UnPause() {
    if (state == State::Paused) state = pausedFrom;
  }
  void Seek(double seconds) {
    double length = clip ? clip->Length() : 0;
    time = std::clamp(seconds, 0.0, length);
    ++restarts;
  }
  // Moves the voice on by real seconds.
  void Advance(double seconds);
};

}  // namespace dravik
