// The rev-timing mini-game's states and kinds of step.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// Where the player's mini-game stands.
enum class ZelvaStateType : int32_t {
  // Completed and Claimed are separate states, as are Failed and GiveUp, so code that asks whether
  // a run is over has to consider more than one value.
  Undefined = 0,
  Ready = 1,
  Failed = 2,
  Completed = 3,
  Claimed = 4,
  GiveUp = 5,
};

template <>
struct json::EnumStrings<ZelvaStateType> {
  // GiveUp is written "GIVEUP" without an underscore, unlike "GRAND_PRICE" in the step table
  // below, so the text cannot be worked out from the member name by a general rule.
  static constexpr std::pair<ZelvaStateType, std::string_view> TABLE[] = {
      {ZelvaStateType::Undefined, "UNDEFINED"},
      {ZelvaStateType::Ready, "READY"},
      {ZelvaStateType::Failed, "FAILED"},
      {ZelvaStateType::Completed, "COMPLETED"},
      {ZelvaStateType::Claimed, "CLAIMED"},
      {ZelvaStateType::GiveUp, "GIVEUP"},
  };
};

// A mini-game step's kind.
enum class ZelvaStepType : int32_t {
  Undefined = 0,
  Jackpot = 1,
  Regular = 2,
  GrandPrice = 3,
};

// Step kinds have their own table because EnumStrings is specialized per enum; both enums in this
// file contain an "UNDEFINED" row.
template <>
struct json::EnumStrings<ZelvaStepType> {
  static constexpr std::pair<ZelvaStepType, std::string_view> TABLE[] = {
      {ZelvaStepType::Undefined, "UNDEFINED"},
      {ZelvaStepType::Jackpot, "JACKPOT"},
      {ZelvaStepType::Regular, "REGULAR"},
      {ZelvaStepType::GrandPrice, "GRAND_PRICE"},
  };
};

}  // namespace dravik
