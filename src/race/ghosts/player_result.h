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

// The car state sent is the locked car whole (id, looks, hidden stats, final stat values); for the
// player's own car the record it was locked from adds its rank, hidden rank, stat levels and parts.
request::PlayerResult MakePlayerResult(const PlayerDetails& details,
                                       const std::optional<std::pair<int32_t, SessionScore::ScoreData>>& result,
                                       const std::vector<CarLogic::SpeedBoost>& boosts,
                                       const std::vector<ExtraData>& extras, const DataCarState* ownCar = nullptr);

}  // namespace dravik
