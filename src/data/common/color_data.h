// Colours as the server sends them: RRGGBB texts and r/g/b records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "toolbox/json_fields.h"

namespace dravik {

// Reads an RRGGBB text, with or without the leading '#'; magenta when unreadable.
Color ColorFromString(std::string_view text);
// The RRGGBB text of a colour, without '#'.
std::string ColorToRrggbb(const Color& color);

struct DataColorData {
  int32_t r = 0, g = 0, b = 0;  // 0..255
  std::string key;              // the colour's id

  // Each channel clamped to 0..1, opaque.
  Color GetColor() const;

  void Describe(json::Fields& f) { f("r", r)("g", g)("b", b)("key", key, json::Presence::Optional); }
};

}  // namespace dravik
