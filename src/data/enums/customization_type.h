// Kinds of car customisation: decals and paints and their colours.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A customisation kind ("PAINT_COLOR" on the wire).
enum class CustomizationType : int32_t {
  Undefined = 0,
  Decal = 1,
  Paint = 2,
  DecalColor = 3,
  PaintColor = 4,
  Color = 5,
};

template <>
struct json::EnumStrings<CustomizationType> {
  static constexpr std::pair<CustomizationType, std::string_view> TABLE[] = {
      {CustomizationType::Undefined, "UNDEFINED"},
      {CustomizationType::Decal, "DECAL"},
      {CustomizationType::Paint, "PAINT"},
      {CustomizationType::DecalColor, "DECAL_COLOR"},
      {CustomizationType::PaintColor, "PAINT_COLOR"},
      {CustomizationType::Color, "COLOR"},
  };
};

// The colour kinds: DecalColor, PaintColor and Color.
constexpr bool IsColorType(CustomizationType t) {
  return t == CustomizationType::DecalColor || t == CustomizationType::PaintColor || t == CustomizationType::Color;
}

}  // namespace dravik
