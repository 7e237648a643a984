// The enumerations of timed events: mode, reward kind, results, opponents, phase claims and state.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// An event's mode, parsed from its type text.
enum class EventMode : int32_t {
  Undefined = 0,
  RAW = 1,
  CarHunt = 2,
  Map = 3,
  WeeklyFastest = 4,
};

template <>
struct json::EnumStrings<EventMode> {
  static constexpr std::pair<EventMode, std::string_view> TABLE[] = {
      {EventMode::Undefined, "UNDEFINED"},
      {EventMode::RAW, "RAW"},
      {EventMode::CarHunt, "CAR_HUNT"},
      {EventMode::Map, "MAP"},
      {EventMode::WeeklyFastest, "WEEKLY_FASTEST"},
  };
};

// How an event's prizes are shown.
enum class EventRewardType : int32_t {
  Undefined = 0,
  Track = 1,
  Store = 2,
  Integrated = 3,
};

template <>
struct json::EnumStrings<EventRewardType> {
  static constexpr std::pair<EventRewardType, std::string_view> TABLE[] = {
      {EventRewardType::Undefined, "UNDEFINED"},
      {EventRewardType::Track, "TRACK"},
      {EventRewardType::Store, "STORE"},
      {EventRewardType::Integrated, "INTEGRATED"},
  };
};

// How an event race's results are shown.
enum class EventResultsType : int32_t {
  None = 0,
  Tiers = 1,
  Durability = 2,
};

template <>
struct json::EnumStrings<EventResultsType> {
  static constexpr std::pair<EventResultsType, std::string_view> TABLE[] = {
      {EventResultsType::None, "NONE"},
      {EventResultsType::Tiers, "TIERS"},
      {EventResultsType::Durability, "DURABILITY"},
  };
};

// Who an event race is run against.
enum class EventOpponentType : int32_t {
  Undefined = 0,
  Bot = 1,
  Player = 2,
  Ghost = 3,
};

template <>
struct json::EnumStrings<EventOpponentType> {
  static constexpr std::pair<EventOpponentType, std::string_view> TABLE[] = {
      {EventOpponentType::Undefined, "UNDEFINED"},
      {EventOpponentType::Bot, "BOT"},
      {EventOpponentType::Player, "PLAYER"},
      {EventOpponentType::Ghost, "GHOST"},
  };
};

// How an ended phase's rewards are claimed.
enum class EventPhaseClaimType : int32_t {
  None = 0,
  AutoClaim = 1,
  ManualClaim = 2,
};

template <>
struct json::EnumStrings<EventPhaseClaimType> {
  static constexpr std::pair<EventPhaseClaimType, std::string_view> TABLE[] = {
      {EventPhaseClaimType::None, "NONE"},
      {EventPhaseClaimType::AutoClaim, "AUTO_CLAIM"},
      {EventPhaseClaimType::ManualClaim, "MANUAL_CLAIM"},
  };
};

// Where an event stands for the player.
enum class EventState : int32_t {
  Undefined = 0,
  Starting = 1,
  Ongoing = 2,
  Ending = 3,
};

}  // namespace dravik
