// Reading rich-text markup into the characters to show, each with its colour, weight, slant, size,
// sprite and link. The layout works on these; tags it cannot read stay as literal text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace dravik::text {

inline constexpr char32_t OBJECT_REPLACEMENT = 0xFFFC;  // stands for an inline sprite

struct RichChar {
  char32_t cp = 0;
  Color color;
  bool bold = false;
  bool italic = false;
  float size = 0;   // pixels
  int sprite = -1;  // sprite cell, for OBJECT_REPLACEMENT
  int link = -1;    // index in RichText::links
};

struct RichText {
  std::vector<RichChar> chars;
  std::vector<std::string> links;
};

struct RichDefaults {
  Color color = Color::White();
  bool bold = false;
  bool italic = false;
  float size = 36;
  int spriteCount = 0;  // cells in the sprite sheet; other indices draw nothing
};

// With markup off every character is literal. Line breaks become '\n'; control characters other
// than '\n' and '\t' are dropped.
RichText ParseRichText(std::string_view utf8, const RichDefaults& defaults, bool markup);

}  // namespace dravik::text
