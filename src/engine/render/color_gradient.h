// Colours along 0..1, for effects that change over a life or a length (particles, trails, lines).
#pragma once

#include <utility>
#include <vector>

#include "engine/core/color.h"

namespace dravik {

class ColorGradient {
 public:
  ColorGradient() = default;  // white throughout
  ColorGradient(Color constant);  // NOLINT(google-explicit-constructor): a colour is a gradient
  // Keys as {position 0..1, colour}, in any order.
  ColorGradient(std::initializer_list<std::pair<float, Color>> keys);
  static ColorGradient Fade(Color from, Color to) { return {{0, from}, {1, to}}; }

  void AddKey(float position, Color color);
  // Interpolated linearly, clamped outside the keys; white when there are none.
  Color Evaluate(float position) const;
  bool Empty() const { return keys.empty(); }

 private:
  std::vector<std::pair<float, Color>> keys;  // sorted
};

}  // namespace dravik
