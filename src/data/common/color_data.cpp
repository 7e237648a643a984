/*
 * Converts between the server's colour forms and the engine's float channels, where 255
 * corresponds to 1.0.
 */
#include "data/common/color_data.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace dravik {

Color ColorFromString(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  // Only RRGGBB: named colours and short forms are not server colours.
  if (digits.size() == 6)
    if (auto c = Color::Parse(digits)) return *c;
  // Full red and blue without green: magenta.
  return Color{1, 0, 1, 1};
}

// Alpha is dropped. Channels are clamped, then rounded to the nearest step: 0.5 gives 127.5, hence
// 128, written "80".
std::string ColorToRrggbb(const Color& color) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

Color DataColorData::GetColor() const {
  auto channel = [](int32_t v) { return std::clamp(static_cast<float>(v) / 255.0f, 0.0f, 1.0f); };
  return {channel(r), channel(g), channel(b), 1};
}

}  // namespace dravik
