// The player's rev-timing mini-game: its steps, where they stand, and what it costs to go on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/zelva_enums.h"

namespace dravik {

struct DataZelvaStep {
  std::string type;              // wire name of a ZelvaStepType
  std::vector<int32_t> targetSize;  // one or two zone sizes, in revs of a 0..1000 scale
  int32_t speed = 0;             // needle revs per second
  std::vector<ResourceValue> rewards;  // offered as cards

  ZelvaStepType Type() const { return ParseEnum<ZelvaStepType>(type); }
  const std::vector<int32_t>& TargetSizes() const { return targetSize; }

  void Describe(json::Fields& f) { f("type", type)("targetSize", targetSize)("speed", speed)("rewards", rewards); }
};

struct DataZelvaState {
  std::string status;   // wire name of a ZelvaStateType
  int64_t resetsAt = 0;  // Unix seconds: end of the current period
  ResourceValue retryCost;
  int32_t currentStep = 0;
  std::vector<DataZelvaStep> steps;
  std::vector<ResourceValue> selectedRewards;
  std::optional<ResourceValue> extraAttemptPrice;
  std::optional<bool> retrySkip;

  ZelvaStateType Status() const { return ParseEnum<ZelvaStateType>(status); }
  const std::vector<DataZelvaStep>& Steps() const { return steps; }

  void Describe(json::Fields& f) {
    f("status", status)("resetsAt", resetsAt)("retryCost", retryCost)("currentStep", currentStep)("steps", steps)(
        "selectedRewards", selectedRewards, json::Presence::Optional)("extraAttemptPrice", extraAttemptPrice)(
        "retrySkip", retrySkip);
  }
};

}  // namespace dravik
