/*
 * Allocates tightly packed pixel storage and gives bounds-checked access to single Rgba8 pixels;
 * writes outside the picture or to other formats are ignored, and such reads give a clear colour.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>

namespace dravik {

// Negative sizes become 0. The pixel count uses the clamped members, which are declared, and so
// initialised, before pixels.
Image::Image(int w, int h, PixelFormat f)
    : width(std::max(0, w)),
      height(std::max(0, h)),
      format(f),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel(f))) {}

void Image::SetPixel(int x, int y, Color c) {
  if (format != PixelFormat::Rgba8 || x < 0 || y < 0 || x >= width || y >= height) return;
  uint32_t v = c.ToRgba8();
  // In a picture 4 wide, pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
  size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  for (int i = 0; i < 4; ++i) pixels[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

Color Image::GetPixel(int x, int y) const {
  if (format != PixelFormat::Rgba8 || x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f};
}

void Image::Fill(Color c) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(x, y, c);
}

}  // namespace dravik
