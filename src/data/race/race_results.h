// What a race's answer reports besides rewards: the victory points earned and the car's rank change.
#pragma once

#include <optional>
#include <string>

#include "toolbox/json_fields.h"

namespace dravik {

struct DataVPResult {
  int32_t totalPoints = 0, basePoints = 0, bonusPoints = 0, starPoints = 0;
  float bonusModifier = 0, starModifier = 0;

  void Describe(json::Fields& f) {
    f("totalPoints", totalPoints)("basePoints", basePoints)("bonusPoints", bonusPoints)("starPoints", starPoints)(
        "bonusModifier", bonusModifier)("starModifier", starModifier);
  }
};

struct DataRankingResult {
  std::string carId;
  int32_t carRankDelta = 0;  // change of the car's rank
  std::optional<int32_t> carRankDeduction;
  std::optional<int32_t> hiddenRank;

  void Describe(json::Fields& f) {
    f("carId", carId)("carRankDelta", carRankDelta)("carRankDeduction", carRankDeduction)("hiddenRank", hiddenRank);
  }
};

}  // namespace dravik
