/*
 * Fills the strip pixel by pixel with graded colours and wraps it in a linearly filtered texture.
 */
#include "engine/render/color_lut.h"

#include <algorithm>

namespace dravik {

std::shared_ptr<Texture> MakeColorLut(int size, const std::function<Color(Color)>& grade) {
  size = std::clamp(size, 2, 64);
  Image strip(size * size, size);
  // Clamping size to at least 2 keeps this divisor above zero.
  float top = static_cast<float>(size - 1);
  for (int b = 0; b < size; ++b)
    for (int g = 0; g < size; ++g)
      for (int r = 0; r < size; ++r) {
        Color c{static_cast<float>(r) / top, static_cast<float>(g) / top, static_cast<float>(b) / top, 1};
        // With size 16, r 3, g 5 and b 2 land at x 35, y 5.
        strip.SetPixel(b * size + r, g, grade ? grade(c) : c);
      }
  auto t = std::make_shared<Texture>(std::move(strip), "colour table");
  t->filter = TextureFilter::Linear;
  return t;
}

}  // namespace dravik
