// The counters a race keeps for missions (stars, perfect corners, jumps ...).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A race counter that missions count.
enum class MissionParameter : int32_t {
  // The numbers run from 0 to 15 without a gap, and the table below lists its rows in the same
  // order, so row 3 holds PerfectLandings = 3. Append new members at the end of both to keep that
  // match.
  Undefined = 0,
  Stars = 1,
  PerfectCorners = 2,
  PerfectLandings = 3,
  NitroGains = 4,
  BoostGains = 5,
  NitroUsages = 6,
  HighLanding = 7,
  Tricks = 8,
  Jumps = 9,
  OneStarCorner = 10,
  TwoStarCorner = 11,
  MinigameResult = 12,
  Crashes = 13,
  SoftTerrain = 14,
  Impact = 15,
};

// Nothing derives these texts from the member names, so a new counter needs its row added here by
// hand.
template <>
struct json::EnumStrings<MissionParameter> {
  // Words are split by underscores, so PerfectCorners becomes "PERFECT_CORNERS". The string_views
  // point at literals and stay valid for the whole run.
  static constexpr std::pair<MissionParameter, std::string_view> TABLE[] = {
      {MissionParameter::Undefined, "UNDEFINED"},
      {MissionParameter::Stars, "STARS"},
      {MissionParameter::PerfectCorners, "PERFECT_CORNERS"},
      {MissionParameter::PerfectLandings, "PERFECT_LANDINGS"},
      {MissionParameter::NitroGains, "NITRO_GAINS"},
      {MissionParameter::BoostGains, "BOOST_GAINS"},
      {MissionParameter::NitroUsages, "NITRO_USAGES"},
      {MissionParameter::HighLanding, "HIGH_LANDING"},
      {MissionParameter::Tricks, "TRICKS"},
      {MissionParameter::Jumps, "JUMPS"},
      {MissionParameter::OneStarCorner, "ONE_STAR_CORNER"},
      {MissionParameter::TwoStarCorner, "TWO_STAR_CORNER"},
      {MissionParameter::MinigameResult, "MINIGAME_RESULT"},
      {MissionParameter::Crashes, "CRASHES"},
      {MissionParameter::SoftTerrain, "SOFT_TERRAIN"},
      {MissionParameter::Impact, "IMPACT"},
  };
};

}  // namespace dravik
