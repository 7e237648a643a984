/*
 * Encodes equally sized frames as Theora video in an Ogg container, in memory, and writes the
 * result to disk. Each frame is flipped, converted to 4:2:0 YCbCr and handed to the encoder; the
 * packets that come back go into an Ogg stream, whose pages are appended to one byte buffer. The
 * stream headers must go out before the first frame.
 */
#include "tools/generator/kit/video.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace dravik::kit {
namespace {
// Copies the page at once, because its pointers lead into the stream's own buffers, which later
// calls reuse.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}
// Clamps before the cast, since a float outside the byte's range has no defined conversion. The
// cast drops the fraction.
uint8_t Clamp8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }
}  // namespace

std::vector<uint8_t> EncodeTheora(const std::vector<Image>& frames, int fps, int serial) {
  if (frames.empty()) throw std::runtime_error("a film needs frames");
  int w = frames[0].width, h = frames[0].height;
  if (w <= 0 || h <= 0 || w % 2 || h % 2) throw std::runtime_error("film frames need an even size");
  th_info info;
  th_info_init(&info);
  // Theora codes whole blocks of 16, so the frame is rounded up and the picture size tells players
  // what to show: 270 becomes 285 & ~15 = 272, while 480 stays 480.
  info.frame_width = static_cast<uint32_t>((w + 15) & ~15);
  info.frame_height = static_cast<uint32_t>((h + 15) & ~15);
  info.pic_width = static_cast<uint32_t>(w);
  info.pic_height = static_cast<uint32_t>(h);
  info.fps_numerator = static_cast<uint32_t>(fps);
  info.fps_denominator = 1;
  info.aspect_numerator = info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.quality = 48;
  info.keyframe_granule_shift = 6;
  th_enc_ctx* enc = th_encode_alloc(&info);
  // The encoder keeps its own copy of the settings, so they can be cleared before the null check.
  th_info_clear(&info);
  if (!enc) throw std::runtime_error("the Theora encoder refused the film's settings");

  std::vector<uint8_t> out;
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  ogg_page page;
  ogg_packet op;
  th_comment comment;
  th_comment_init(&comment);
  bool first = true;
  // The flush after this loop closes the header pages, so that frame data begins on a new one.
  while (th_encode_flushheader(enc, &comment, &op) > 0) {
    ogg_stream_packetin(&stream, &op);
    if (first) {  // the first header has a page of its own
      while (ogg_stream_flush(&stream, &page)) Append(out, page);
      first = false;
    }
  }
  while (ogg_stream_flush(&stream, &page)) Append(out, page);
  th_comment_clear(&comment);

  auto fw = static_cast<int>((w + 15) & ~15), fh = static_cast<int>((h + 15) & ~15);
  std::vector<uint8_t> ys(static_cast<size_t>(fw * fh)), us(static_cast<size_t>(fw * fh / 4)),
      vs(static_cast<size_t>(fw * fh / 4));
  for (size_t f = 0; f < frames.size(); ++f) {
    const Image& img = frames[f];
    if (img.width != w || img.height != h) throw std::runtime_error("film frames differ in size");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color c = img.GetPixel(x, h - 1 - y);  // pictures are bottom row first, films top first
        float r = c.r * 255, g = c.g * 255, b = c.b * 255;
        // Video range: white gives 16 + 0.859 * 255, stored as 235, and black gives 16.
        ys[static_cast<size_t>(y) * static_cast<size_t>(fw) + static_cast<size_t>(x)] = Clamp8(16 + 0.257f * r + 0.504f * g + 0.098f * b);
        // One chroma sample serves a block of 2 by 2 pixels and is taken from its top left pixel,
        // not averaged.
        if (x % 2 == 0 && y % 2 == 0) {
          size_t i = static_cast<size_t>(y / 2) * static_cast<size_t>(fw / 2) + static_cast<size_t>(x / 2);
          us[i] = Clamp8(128 - 0.148f * r - 0.291f * g + 0.439f * b);
          vs[i] = Clamp8(128 + 0.439f * r - 0.368f * g - 0.071f * b);
        }
      }
    th_ycbcr_buffer planes;
    planes[0] = {fw, fh, fw, ys.data()};
    planes[1] = {fw / 2, fh / 2, fw / 2, us.data()};
    planes[2] = {fw / 2, fh / 2, fw / 2, vs.data()};
    if (th_encode_ycbcr_in(enc, planes) != 0) {
      th_encode_free(enc);
      ogg_stream_clear(&stream);
      throw std::runtime_error("the Theora encoder refused a frame");
    }
    bool last = f + 1 == frames.size();
    // The flag on the last frame makes the encoder mark the end of the stream.
    while (th_encode_packetout(enc, last ? 1 : 0, &op) > 0) {
      ogg_stream_packetin(&stream, &op);
      while (ogg_stream_pageout(&stream, &page)) Append(out, page);
    }
  }
  while (ogg_stream_flush(&stream, &page)) Append(out, page);
  ogg_stream_clear(&stream);
  th_encode_free(enc);
  return out;
}

void WriteTheora(const std::filesystem::path& path, const std::vector<Image>& frames, int fps) {
  // Encoding comes first, so a refused film leaves an existing file untouched.
  auto bytes = EncodeTheora(frames, fps);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace dravik::kit
