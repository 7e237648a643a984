// Colours as linear floats 0..1 with alpha, and their hex forms ("#RRGGBB", "#RRGGBBAA").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravik {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Rgb(uint32_t hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
  }
  // "#RGB", "#RRGGBB" or "#RRGGBBAA" (the '#' optional), or a named colour ("red", "white"...).
  static std::optional<Color> Parse(std::string_view text);
  std::string ToHex() const;  // "#RRGGBBAA"

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
  uint32_t ToRgba8() const;  // r in the lowest byte
};

Color Lerp(Color a, Color b, float t);

}  // namespace dravik
