/*
 * Converts colours between float channels and text or packed bytes, and blends them. Parse tries
 * the name table first, then hex digits, and gives nullopt for anything else. ToHex and ToRgba8
 * both go through ToByte, so they clamp and round alike, and a channel outside 0..1 does not
 * survive either.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

namespace dravik {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Rounded to the nearest byte, NaN to 0. Adding a half and truncating rounds a value that is not
// negative as lround does, without its library call: meshes convert every vertex colour this way.
uint8_t ToByte(float v) {
  // NaN fails the comparison and takes the zero branch; std::clamp would let it through to the
  // cast.
  float clamped = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative here, where it rounds as lround does
  return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

struct Named {
  std::string_view name;
  uint32_t rgb;
};
// Names must be in lower case here, because Parse lowers its input before comparing.
constexpr std::array<Named, 16> NAMED{{{"black", 0x000000},
                                       {"white", 0xffffff},
                                       {"red", 0xff0000},
                                       {"green", 0x00ff00},
                                       {"blue", 0x0000ff},
                                       {"yellow", 0xffff00},
                                       {"orange", 0xffa500},
                                       {"purple", 0xa020f0},
                                       {"grey", 0x808080},
                                       {"gray", 0x808080},
                                       {"lightblue", 0xadd8e6},
                                       {"cyan", 0x00ffff},
                                       {"magenta", 0xff00ff},
                                       {"brown", 0xa52a2a},
                                       {"lime", 0x00ff00},
                                       {"navy", 0x000080}}};

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string lower(text);
  // The lambda takes an unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (auto& n : NAMED)
    if (n.name == lower) return Rgb(n.rgb);
  if (text.front() == '#') text.remove_prefix(1);
  std::array<int, 8> d{};
  // Checked before the loop, so the digits cannot overrun the eight slots of d. A lone "#" has
  // length 0 by now and is refused too.
  if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    auto v = HexDigit(text[i]);
    if (!v) return std::nullopt;
    d[i] = *v;
  }
  auto byte = [&](int hi, int lo) { return static_cast<float>(hi * 16 + lo) / 255.0f; };
  // Each short digit is doubled: "#F80" gives the bytes FF, 88 and 00, so 255, 136 and 0 before
  // the division.
  if (text.size() == 3) return Color{byte(d[0], d[0]), byte(d[1], d[1]), byte(d[2], d[2]), 1};
  Color c{byte(d[0], d[1]), byte(d[2], d[3]), byte(d[4], d[5]), 1};
  if (text.size() == 8) c.a = byte(d[6], d[7]);
  return c;
}

std::string Color::ToHex() const { return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b), ToByte(a)); }

// Opaque 0xffa500 packs to 0xFF00A5FF, alpha on top. The casts come before the shifts because a
// byte promotes to int, where a shift by 24 could reach the sign bit.
uint32_t Color::ToRgba8() const {
  return static_cast<uint32_t>(ToByte(r)) | static_cast<uint32_t>(ToByte(g)) << 8 |
         static_cast<uint32_t>(ToByte(b)) << 16 | static_cast<uint32_t>(ToByte(a)) << 24;
}

Color Lerp(Color a, Color b, float t) {
  // A t outside 0..1 gives an end colour and does not extrapolate.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace dravik
