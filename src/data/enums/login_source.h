// Where a login or a notification choice started; sent to analytics as the member name.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// The start of a login.
enum class LoginSource : int32_t {
  Undefined = 0,
  FTUE = 1,
  SettingsMenu = 2,
  RequestNewTokens = 3,
  ExistingUser = 4,
  EventRequirement = 5,
};

template <>
struct json::EnumStrings<LoginSource> {
  static constexpr std::pair<LoginSource, std::string_view> TABLE[] = {
      {LoginSource::Undefined, "Undefined"},
      {LoginSource::FTUE, "FTUE"},
      {LoginSource::SettingsMenu, "SettingsMenu"},
      {LoginSource::RequestNewTokens, "RequestNewTokens"},
      {LoginSource::ExistingUser, "ExistingUser"},
      {LoginSource::EventRequirement, "EventRequirement"},
  };
};

}  // namespace dravik
