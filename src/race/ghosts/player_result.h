// One racer's result as the race result sends it: placement and time from the session score (-1
// each without a result), and for a human racer the speed boosts the car took and its once-a-second
// samples; bots send empty lists.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "data/api/requests/race.h"
#include "data/identity/player_details.h"
#include "race/session/session_score.h"
#include "simulation/car/car_logic.h"

namespace dravik {

// The car state sent is the locked car's id and looks; its stats are the car's stat levels, given only
// when known (the locked car keeps stat values, which travel with the ghost's racer instead).
request::PlayerResult MakePlayerResult(const PlayerDetails& details,
                                       const std::optional<std::pair<int32_t, SessionScore::ScoreData>>& result,
                                       const std::vector<CarLogic::SpeedBoost>& boosts,
                                       const std::vector<ExtraData>& extras,
                                       const std::vector<EnumValue<StatId, int32_t>>* statLevels = nullptr);

}  // namespace dravik
