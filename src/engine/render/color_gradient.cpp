/*
 * Keeps colour keys sorted by position as they are added, so that a lookup can binary-search for
 * the two neighbours and blend them.
 */
#include "engine/render/color_gradient.h"

#include <algorithm>

namespace dravik {

ColorGradient::ColorGradient(Color constant) { keys.emplace_back(0.0f, constant); }

ColorGradient::ColorGradient(std::initializer_list<std::pair<float, Color>> list) {
  for (auto& [t, c] : list) AddKey(t, c);
}

void ColorGradient::AddKey(float position, Color color) {
  // Equal positions keep the order they were added in, so two keys at 0.5 make a hard step.
  auto at = std::upper_bound(keys.begin(), keys.end(), position, [](float t, const auto& k) { return t < k.first; });
  keys.insert(at, {position, color});
}

Color ColorGradient::Evaluate(float position) const {
  if (keys.empty()) return Color::White();
  if (position <= keys.front().first) return keys.front().second;
  if (position >= keys.back().first) return keys.back().second;
  // The returns above leave a key on both sides, so hi - 1 is valid.
  auto hi = std::upper_bound(keys.begin(), keys.end(), position, [](float t, const auto& k) { return t < k.first; });
  auto lo = hi - 1;
  float span = hi->first - lo->first;
  return Lerp(lo->second, hi->second, span > 0 ? (position - lo->first) / span : 0.0f);
}

}  // namespace dravik
