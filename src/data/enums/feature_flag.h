// The player's feature flags: which parts of the game are open to them.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A feature flag; unknown texts read as Null.
enum class FeatureFlag : int32_t {
  Null = 0,
  Events = 1,
  Teams = 2,
  Shop = 3,
  Career = 4,
  PvpLeague = 5,
  Garage = 6,
  DailyTrack = 7,
  Season = 8,
  Profile = 9,
  FtuePvp = 10,
  DisableFB = 11,
  PlayerJourney = 12,
  Zelva = 13,
  DisableZelva = 14,
};

template <>
struct json::EnumStrings<FeatureFlag> {
  static constexpr std::pair<FeatureFlag, std::string_view> TABLE[] = {
      {FeatureFlag::Null, "NULL"},
      {FeatureFlag::Events, "EVENTS"},
      {FeatureFlag::Teams, "TEAMS"},
      {FeatureFlag::Shop, "SHOP"},
      {FeatureFlag::Career, "CAREER"},
      {FeatureFlag::PvpLeague, "PVP_LEAGUE"},
      {FeatureFlag::Garage, "GARAGE"},
      {FeatureFlag::DailyTrack, "DAILY_TRACK"},
      {FeatureFlag::Season, "SEASON"},
      {FeatureFlag::Profile, "PROFILE"},
      {FeatureFlag::FtuePvp, "FTUE_PVP"},
      {FeatureFlag::DisableFB, "DISABLE_FB"},
      {FeatureFlag::PlayerJourney, "PLAYER_JOURNEY"},
      {FeatureFlag::Zelva, "ZELVA"},
      {FeatureFlag::DisableZelva, "DISABLE_ZELVA"},
  };
};

}  // namespace dravik
