// Video: Theora films in Ogg (.ogv) decoded into a texture, frame by frame on real time, so a paused
// or slowed game does not slow the film. A VideoClip holds the file's packets; a VideoPlayer plays
// one with play, pause, stop, loop and time events. Show its texture with the canvas's Video material,
// which can key out a colour (chromaKey).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/color.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace dravik {

// A video that can't be read; the message names its address.
class VideoError : public EngineError {
 public:
  using EngineError::EngineError;
};

class VideoClip {
 public:
  // Reads an Ogg file's Theora stream. Throws VideoError naming address when it is missing or broken.
  static std::shared_ptr<VideoClip> FromBytes(std::string address, std::span<const uint8_t> bytes);

  const std::string& Address() const { return address; }
  int Width() const { return width; }
  int Height() const { return height; }
  double FramesPerSecond() const { return fps; }
  int FrameCount() const { return static_cast<int>(frames.size()); }
  double Length() const { return fps > 0 ? static_cast<double>(frames.size()) / fps : 0; }

  // The stream's packets, for the player's decoder.
  struct Packet {
    std::vector<uint8_t> data;
    int64_t granule = -1;
    bool first = false;
    bool last = false;
  };
  const std::vector<Packet>& Headers() const { return headers; }
  const std::vector<Packet>& Frames() const { return frames; }

 private:
  std::string address;
  int width = 0, height = 0;
  double fps = 0;
  std::vector<Packet> headers;
  std::vector<Packet> frames;
};

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  std::shared_ptr<VideoClip> clip;
  bool loop = false;
  bool playOnAwake = false;
  float speed = 1;  // times real time
  // A colour the canvas makes transparent (alpha 0: none), for films shot against a screen.
  Color chromaKey = Color::Clear();

  void Play();
  void Pause();
  // Stops and rewinds to the first frame.
  void Stop();
  bool IsPlaying() const { return playing; }
  double Time() const { return time; }
  int Frame() const { return shownFrame; }

  // The current frame; made with the clip's size when first played, null before.
  std::shared_ptr<Texture> GetTexture() const { return texture; }

  // Raised once each pass when playback reaches a marked time (seconds), with that time.
  void AddTimeMark(double seconds) { marks.push_back(seconds); }
  Event<double> onTimeReached;
  Event<> onStarted;
  Event<> onLooped;
  Event<> onEnded;  // the last frame was reached without looping

  // Moves playback on by seconds of real time (the frame step does this).
  void Advance(double seconds);

  void Awake() override;
  void Update() override;

 private:
  void Rewind();
  bool DecodeNext(bool show);
  struct Decoder;
  std::unique_ptr<Decoder> decoder;
  std::shared_ptr<Texture> texture;
  std::vector<double> marks;
  bool playing = false;
  double time = 0;
  int decodedFrame = -1;
  int shownFrame = -1;
  size_t nextPacket = 0;
};

}  // namespace dravik
