/*
 * Builds one racer's entry in layers: the player's own car record first when it matches, then the
 * values locked for the race on top, then the placement, and for humans the boosts and samples.
 * The order matters, since later layers overwrite what the record brought in.
 */
#include "race/ghosts/player_result.h"

#include "toolbox/time/time_utils.h"

namespace dravik {

request::PlayerResult MakePlayerResult(const PlayerDetails& details,
                                       const std::optional<std::pair<int32_t, SessionScore::ScoreData>>& result,
                                       const std::vector<CarLogic::SpeedBoost>& boosts,
                                       const std::vector<ExtraData>& extras, const DataCarState* ownCar) {
  request::PlayerResult out;
  out.publicId = details.PublicID();
  // The car as it was locked for the race, and the player's record of it when the caller has it.
  const auto& car = details.CarState();
  // A record of a different car is ignored, so its rank and parts cannot end up on the raced one.
  if (ownCar && ownCar->id == car.CarId()) {
    static_cast<DataCarState&>(out.carState) = *ownCar;
    out.carState.availableCustomizations.clear();  // what could be chosen is no part of the raced car
  }
  // From here the locked values replace those copied from the record. Absent customizations become
  // an empty list, whereas absent full stat values leave the record's in place.
  out.carState.id = car.CarId();
  out.carState.currentCustomizations = car.CurrentCustomizations().value_or(std::vector<CustomizationValue>{});
  out.carState.hiddenStats = car.HiddenStats();
  if (const auto& values = car.FullStatValues()) out.carState.fullStatValues = *values;
  out.isBot = details.IsLocalAI() || details.IsRemoteAI();
  if (result) {
    out.racePosition = result->first;
    out.raceTime = TimeUtils::FloatTimeToLong(result->second.RaceTime);
  }
  if (out.isBot) return out;
  for (const auto& boost : boosts) {
    Json entry = Json::MakeObject();
    entry.Set("source", Json(static_cast<int>(boost.source)));
    entry.Set("multiplier", Json(static_cast<double>(boost.multiplier)));
    entry.Set("durationLeft", Json(static_cast<double>(boost.durationLeft)));
    out.boostActivations.push_back(std::move(entry));
  }
  for (const auto& e : extras)
    out.extraData.push_back({e.raceTime, e.progress, e.averageSpeed, e.nitroUsage, e.boostCount});
  return out;
}

}  // namespace dravik
