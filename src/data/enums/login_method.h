// How the player's account is linked, kept in the login cookie by its wire name.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// An account link.
enum class LoginMethod : int32_t {
  None = 0,
  Facebook = 1,
  Apple = 2,
  Velmora = 3,
  Undefined = 4,
};

template <>
struct json::EnumStrings<LoginMethod> {
  static constexpr std::pair<LoginMethod, std::string_view> TABLE[] = {
      {LoginMethod::None, "NONE"},
      {LoginMethod::Facebook, "FACEBOOK"},
      {LoginMethod::Apple, "APPLE"},
      {LoginMethod::Velmora, "VELMORA"},
      {LoginMethod::Undefined, "UNDEFINED"},
  };
};

}  // namespace dravik
