/*
 * Translates between slot keys and TargetType values by scanning one table in either direction.
 * The map conversions pass each entry through the single-key functions and leave out what those
 * cannot translate.
 */
#include "data/assembly/target_type.h"

#include <array>
#include <utility>

namespace dravik {
namespace {

// The size must equal the number of rows. A larger one would add an empty key paired with
// Undefined, and TargetTypeAsString(Undefined) would then return "" instead of none.
constexpr std::array<std::pair<std::string_view, TargetType>, 13> KEYS = {{
    {"BODY", TargetType::Body},
    {"WHEEL_LF", TargetType::WheelLF},
    {"WHEEL_LB", TargetType::WheelLB},
    {"WHEEL_RF", TargetType::WheelRF},
    {"WHEEL_RB", TargetType::WheelRB},
    {"HELMET", TargetType::Helmet},
    {"JACKET", TargetType::Jacket},
    {"PANTS", TargetType::Pants},
    {"GLOVES", TargetType::Gloves},
    {"ARMS", TargetType::Arms},
    {"BOOTS", TargetType::Boots},
    {"HEAD", TargetType::Head},
    {"SHIRT", TargetType::Shirt},
}};

// Digits, underscore, space and tab pass too, and so does an empty text.
bool IsUpperCase(std::string_view text) {
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' || c == '\t')) return false;
  return true;
}

}  // namespace

TargetType DeserializeTargetType(std::string_view key) {
  if (key.empty() || !IsUpperCase(key)) return TargetType::Undefined;
  for (auto& [k, v] : KEYS)
    if (k == key) return v;
  return TargetType::Undefined;
}

std::optional<std::string> TargetTypeAsString(TargetType type) {
  for (auto& [k, v] : KEYS)
    if (v == type) return std::string(k);
  return std::nullopt;
}

// With {"BODY": "x", "body": "y"} only Body -> "x" remains, because the lower-case key reads as
// Undefined.
std::map<TargetType, std::string> SwapToTargetKeys(const std::map<std::string, std::string>& map) {
  std::map<TargetType, std::string> result;
  for (auto& [key, value] : map) {
    TargetType type = DeserializeTargetType(key);
    // Two unknown keys would collide on Undefined; an unknown slot cannot be fitted anyway.
    if (type != TargetType::Undefined) result.emplace(type, value);
  }
  return result;
}

std::map<std::string, std::string> SwapToStringKeys(const std::map<TargetType, std::string>& map) {
  std::map<std::string, std::string> result;
  for (auto& [type, value] : map)
    if (auto key = TargetTypeAsString(type)) result.emplace(*key, value);
  return result;
}

}  // namespace dravik
