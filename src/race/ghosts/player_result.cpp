#include "race/ghosts/player_result.h"

#include "toolbox/time/time_utils.h"

namespace dravik {

request::PlayerResult MakePlayerResult(const PlayerDetails& details,
                                       const std::optional<std::pair<int32_t, SessionScore::ScoreData>>& result,
                                       const std::vector<CarLogic::SpeedBoost>& boosts,
                                       const std::vector<ExtraData>& extras,
                                       const std::vector<EnumValue<StatId, int32_t>>* statLevels) {
  request::PlayerResult out;
  out.publicId = details.PublicID();
  // The car as it was locked for the race: its looks, and its stat levels when the caller knows them.
  const auto& car = details.CarState();
  out.carState.id = car.CarId();
  if (const auto& looks = car.CurrentCustomizations()) out.carState.currentCustomizations = *looks;
  if (statLevels) out.carState.stats = *statLevels;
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
