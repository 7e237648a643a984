// A picture in memory: rows from the bottom up (y up, like the canvas), tightly packed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"

namespace dravik {

enum class PixelFormat {
  Rgba8,  // four bytes a pixel
  R8,     // one byte a pixel (glyph coverage, masks)
  R16,    // one 16-bit channel (height and paint maps)
};

struct Image {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Rgba8;
  std::vector<uint8_t> pixels;

  Image() = default;
  Image(int w, int h, PixelFormat f = PixelFormat::Rgba8);
  static int BytesPerPixel(PixelFormat f) { return f == PixelFormat::Rgba8 ? 4 : f == PixelFormat::R8 ? 1 : 2; }
  bool Empty() const { return width <= 0 || height <= 0; }
  // Rgba8 only.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  void Fill(Color c);
};

}  // namespace dravik
