// The slots that car and driver parts are bound to, and the upper-case keys under which the slots
// travel in the server's JSON (avatar clothing maps, clothing items, car assembly points).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dravik {

// No slot has the value 6.
enum class TargetType : int32_t {
  Undefined = 0,
  Body = 1,
  WheelLF = 2,
  WheelLB = 3,
  WheelRF = 4,
  WheelRB = 5,
  Helmet = 7,
  Jacket = 8,
  Pants = 9,
  Gloves = 10,
  Arms = 11,
  Boots = 12,
  Head = 13,
  Shirt = 14,
};

// Undefined for an empty key, one that is not upper case, or one outside the table.
TargetType DeserializeTargetType(std::string_view key);
// The slot's key; none for Undefined.
std::optional<std::string> TargetTypeAsString(TargetType type);
// Key conversions of whole maps; unknown keys become Undefined, Undefined slots are dropped.
std::map<TargetType, std::string> SwapToTargetKeys(const std::map<std::string, std::string>& map);
std::map<std::string, std::string> SwapToStringKeys(const std::map<TargetType, std::string>& map);

}  // namespace dravik
