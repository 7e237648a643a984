/*
 * Splits an Ogg file into Theora header and frame packets, then plays them into a texture. The
 * clip keeps the packets compressed; the player feeds the headers to a new decoder and then the
 * frames strictly in order, since a Theora frame may build on earlier ones. Going back therefore
 * means a new decoder. Playback time picks the target frame, and the frames before it are decoded
 * but not converted to colours.
 */
#include "engine/video/video_player.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/time.h"

namespace dravik {
namespace {

uint8_t Clamp8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Takes a copy of the bytes, because libogg reuses the packet's memory on later calls for the same
// stream.
VideoClip::Packet Copy(const ogg_packet& op) {
  VideoClip::Packet p;
  p.data.assign(op.packet, op.packet + op.bytes);
  p.granule = op.granulepos;
  p.first = op.b_o_s != 0;
  p.last = op.e_o_s != 0;
  return p;
}

// Borrows the bytes of p, so p has to outlive the returned packet.
ogg_packet View(const VideoClip::Packet& p, int64_t number) {
  ogg_packet op{};
  op.packet = const_cast<unsigned char*>(p.data.data());  // libtheora reads it only
  op.bytes = static_cast<long>(p.data.size());
  op.b_o_s = p.first;
  op.e_o_s = p.last;
  op.granulepos = p.granule;
  op.packetno = number;
  return op;
}

}  // namespace

std::shared_ptr<VideoClip> VideoClip::FromBytes(std::string address, std::span<const uint8_t> bytes) {
  auto fail = [&](const std::string& why) { return VideoError("video \"" + address + "\": " + why); };
  auto clip = std::make_shared<VideoClip>();
  clip->address = address;

  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));

  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  ogg_stream_state stream{};
  bool found = false;
  int headerState = 1;  // > 0 while headers are being read
  std::string error;

  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    // Each stream in an Ogg file opens with its own first page, so every such page is tried until
    // libtheora accepts one as its header. Streams of other kinds, such as sound, are passed over.
    if (!found && ogg_page_bos(&page)) {
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page));
      ogg_stream_pagein(&test, &page);
      ogg_packet op;
      if (ogg_stream_packetout(&test, &op) == 1 && th_decode_headerin(&info, &comment, &setup, &op) > 0) {
        found = true;
        // The plain struct copy hands test's buffers to stream, so test is not cleared on this
        // path; the clear after the loop frees them.
        stream = test;
        clip->headers.push_back(Copy(op));
      } else {
        ogg_stream_clear(&test);
      }
      continue;
    }
    if (!found || ogg_page_serialno(&page) != stream.serialno) continue;
    ogg_stream_pagein(&stream, &page);
    ogg_packet op;
    while (ogg_stream_packetout(&stream, &op) == 1) {
      if (headerState > 0) {
        // A result of 0 means the headers are complete and this packet is already picture data. It
        // falls through and is kept as the first frame; skipping it would lose a frame.
        headerState = th_decode_headerin(&info, &comment, &setup, &op);
        if (headerState > 0) {
          clip->headers.push_back(Copy(op));
          continue;
        }
        if (headerState < 0) {
          error = "its Theora headers are broken";
          break;
        }
      }
      clip->frames.push_back(Copy(op));
    }
    if (!error.empty()) break;
  }
  // Everything from libogg and libtheora is released before the checks below throw, so a refused
  // file leaks nothing.
  if (found) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  if (setup) th_setup_free(setup);
  th_comment_clear(&comment);
  clip->width = static_cast<int>(info.pic_width);
  clip->height = static_cast<int>(info.pic_height);
  // A zero denominator gives a rate of 0, which the check below refuses.
  clip->fps = info.fps_denominator ? static_cast<double>(info.fps_numerator) / info.fps_denominator : 0;
  th_info_clear(&info);

  if (!error.empty()) throw fail(error);
  if (!found) throw fail("no Theora stream in it");
  if (headerState > 0) throw fail("its Theora headers are incomplete");
  if (clip->width <= 0 || clip->height <= 0 || clip->fps <= 0) throw fail("its picture size or frame rate is invalid");
  if (clip->frames.empty()) throw fail("it has no frames");
  return clip;
}

// Owns the libtheora state for one pass through the clip. The destructor also copes with a missing
// context, as when Rewind throws halfway. The packet count runs on from headers to frames.
struct VideoPlayer::Decoder {
  th_dec_ctx* context = nullptr;
  th_info info{};
  int64_t packets = 0;
  ~Decoder() {
    if (context) th_decode_free(context);
    th_info_clear(&info);
  }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Awake() {
  if (playOnAwake) Play();
}

void VideoPlayer::Update() { Advance(Time::UnscaledDelta()); }

// Builds a fresh decoder and replays the headers, leaving frame 0 as the next to decode. The time
// and the texture are untouched, so callers set the time themselves. Throws if libtheora can't
// make a decoder; without a clip it only drops the old one.
void VideoPlayer::Rewind() {
  decoder.reset();
  decodedFrame = -1;
  nextPacket = 0;
  if (!clip) return;
  auto d = std::make_unique<Decoder>();
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_info_init(&d->info);
  th_comment_init(&comment);
  for (auto& h : clip->Headers()) {
    ogg_packet op = View(h, d->packets++);
    th_decode_headerin(&d->info, &comment, &setup, &op);
  }
  d->context = setup ? th_decode_alloc(&d->info, setup) : nullptr;
  if (setup) th_setup_free(setup);
  th_comment_clear(&comment);
  if (!d->context) throw VideoError("video \"" + clip->Address() + "\" can't be decoded");
  decoder = std::move(d);
}

// Decodes one packet, and converts its picture only when show is set. Returns false only without a
// decoder or past the last packet. The frame number rises even for a damaged packet, which keeps
// it in step with nextPacket and lets the catch-up loops end.
bool VideoPlayer::DecodeNext(bool show) {
  if (!decoder || nextPacket >= clip->Frames().size()) return false;
  ogg_packet op = View(clip->Frames()[nextPacket++], decoder->packets++);
  ogg_int64_t granule = 0;
  int r = th_decode_packetin(decoder->context, &op, &granule);
  ++decodedFrame;
  if (r != 0 && r != TH_DUPFRAME) return true;  // a damaged frame keeps the last picture
  if (!show || r == TH_DUPFRAME) return true;
  th_ycbcr_buffer planes;
  if (th_decode_ycbcr_out(decoder->context, planes) != 0) return true;
  const th_info& info = decoder->info;
  int w = static_cast<int>(info.pic_width), h = static_cast<int>(info.pic_height);
  if (!texture || texture->Width() != w || texture->Height() != h) {
    texture = std::make_shared<Texture>(Image(w, h), clip->Address());
  }
  Image& img = texture->EditPicture();
  // Chroma planes may be smaller than luma: 4:2:0 halves both directions, 4:2:2 only the width,
  // 4:4:4 neither. In 4:2:0, luma pixel (5, 3) reads chroma (2, 1).
  int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
  int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
  auto px = static_cast<int>(info.pic_x), py = static_cast<int>(info.pic_y);
  for (int y = 0; y < h; ++y) {
    // The planes hold the whole coded frame; the visible picture is a window in it that starts at
    // pic_x, pic_y.
    int sy = y + py;
    const uint8_t* yr = planes[0].data + static_cast<ptrdiff_t>(sy) * planes[0].stride;
    const uint8_t* cb = planes[1].data + static_cast<ptrdiff_t>(sy >> yShift) * planes[1].stride;
    const uint8_t* cr = planes[2].data + static_cast<ptrdiff_t>(sy >> yShift) * planes[2].stride;
    uint8_t* out = img.pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;  // bottom row first
    for (int x = 0; x < w; ++x) {
      int sx = x + px;
      // Video-range YCbCr to RGB in whole numbers scaled by 256, with 128 added to round. With
      // neutral chroma (128), luma 16 gives 0 and luma 235 gives (219 * 298 + 128) >> 8 = 255.
      int c = (yr[sx] - 16) * 298;
      int d = cb[sx >> xShift] - 128, e = cr[sx >> xShift] - 128;
      out[x * 4 + 0] = Clamp8((c + 409 * e + 128) >> 8);
      out[x * 4 + 1] = Clamp8((c - 100 * d - 208 * e + 128) >> 8);
      out[x * 4 + 2] = Clamp8((c + 516 * d + 128) >> 8);
      out[x * 4 + 3] = 255;
    }
  }
  texture->Touch();
  shownFrame = decodedFrame;
  return true;
}

void VideoPlayer::Play() {
  if (!clip) throw VideoError("VideoPlayer on '" + Owner().Name() + "' has no clip");
  if (playing) return;
  // Only a player without a decoder starts from the beginning; after Pause it goes on from the
  // same time and packet.
  if (!decoder) {
    Rewind();
    time = 0;
    DecodeNext(true);
  }
  playing = true;
  onStarted.Invoke();
}

void VideoPlayer::Pause() { playing = false; }

// Decodes the first frame at once, so the texture can show it while the player stands still.
void VideoPlayer::Stop() {
  playing = false;
  time = 0;
  shownFrame = -1;
  Rewind();
  if (clip) DecodeNext(true);
}

void VideoPlayer::Advance(double seconds) {
  if (!playing || !clip || seconds <= 0) return;
  double before = time;
  time += seconds * speed;
  double length = clip->Length();
  // The step covers the times after before, up to and including time, so a mark on a step's edge
  // is not raised twice: 1.9 to 2.0 raises a mark at 2.0, 2.0 to 2.1 does not.
  for (double m : marks)
    if (before < m && time >= m && m <= length) onTimeReached.Invoke(m);
  if (time >= length) {
    if (!loop) {
      // Runs through the frames still left and shows only the last. With 10 frames and
      // decodedFrame at 8, the next is frame 9, and 8 + 2 == 10 turns show on.
      time = length;
      while (decodedFrame + 1 < clip->FrameCount()) DecodeNext(decodedFrame + 2 == clip->FrameCount());
      playing = false;
      onEnded.Invoke();
      return;
    }
    // A step longer than the film drops whole passes: time 9 in a film of 4 seconds becomes 1.
    time = length > 0 ? std::fmod(time, length) : 0;
    Rewind();
    // Frame 0 is shown only if the new time still falls in it; otherwise the loop at the end shows
    // a later one.
    DecodeNext(time * clip->FramesPerSecond() < 1);
    onLooped.Invoke();
    // The marks up to the film's end were raised above; these are the ones already passed in the
    // new round.
    for (double m : marks)
      if (m <= time) onTimeReached.Invoke(m);
  }
  // At 30 frames a second, time 0.5 gives frame 15; coming from 13, frame 14 is decoded unseen and
  // 15 is shown. When the target is already decoded, nothing happens.
  int target = std::min(static_cast<int>(time * clip->FramesPerSecond()), clip->FrameCount() - 1);
  while (decodedFrame < target) DecodeNext(decodedFrame + 1 == target);
}

}  // namespace dravik
