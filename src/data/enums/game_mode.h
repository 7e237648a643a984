// What kind of race is run: career, event, first-time flow or multiplayer.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A race's game mode.
enum class GameMode : int32_t {
  Undefined = 0,
  Career = 1,
  Event = 2,
  FTUE = 3,
  PvP = 4,
};

template <>
struct json::EnumStrings<GameMode> {
  static constexpr std::pair<GameMode, std::string_view> TABLE[] = {
      {GameMode::Undefined, "UNDEFINED"},
      {GameMode::Career, "CAREER"},
      {GameMode::Event, "EVENT"},
      {GameMode::FTUE, "FTUE"},
      {GameMode::PvP, "PVP"},
  };
};

}  // namespace dravik
