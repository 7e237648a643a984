// A driver's gender; a racer whose gender is Undefined has no driver.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// The driver's gender.
enum class Gender : int32_t {
  Undefined = 0,
  Male = 1,
  Female = 2,
};

template <>
struct json::EnumStrings<Gender> {
  static constexpr std::pair<Gender, std::string_view> TABLE[] = {
      {Gender::Undefined, "UNDEFINED"},
      {Gender::Male, "MALE"},
      {Gender::Female, "FEMALE"},
  };
};

}  // namespace dravik
