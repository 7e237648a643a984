// A car's ranking ladder: claiming the reward of a rung the car's trophies have reached, once.
#include <algorithm>

#include "data/api/answers/car.h"
#include "data/api/requests/car.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {

CallAnswer ClaimCarRankingReward(CallContext& call) {
  std::string error;
  auto request = call.Read<request::ClaimCarRankingReward>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->carId.empty() || request->rewardId.empty())
    return CallAnswer::BadRequest("car/rating/claim needs carId and rewardId");
  auto* config = call.data.GetDataWithID<DataCarConfig>(request->carId);
  if (!config) return CallAnswer::BadRequest("no such car");
  auto& rungs = config->rankings;
  // The rung is looked up on the named car's own ladder, so a rung id of another car is rejected.
  auto rung = std::find_if(rungs.begin(), rungs.end(), [&](const DataCarRanking& r) { return r.id == request->rewardId; });
  if (rung == rungs.end()) return CallAnswer::BadRequest("no such rung on this car");

  constexpr int NOT_ALLOWED = 602;
  DataCarState* car = call.player.GetCarStateToRefresh(request->carId);
  if (!car) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "car not owned");
  // A reference into the player's own car state, so the id added below is what refuses the next
  // claim.
  auto& claimed = car->claimedRewards;
  if (std::find(claimed.begin(), claimed.end(), rung->id) != claimed.end())
    return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "already claimed");
  // A car without a rank counts as 0, and reaching the limit exactly is enough: with a limit of
  // 300, 299 is refused and 300 is paid.
  if (car->matchmakingRank.value_or(0) < rung->limit) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "not reached");

  claimed.push_back(rung->id);
  std::vector<ResourceValue> rewards;
  // A rung may carry no reward. It is still marked as claimed, and the answer then lists nothing.
  if (const auto& reward = rung->reward) rewards.push_back(*reward);
  rewards = OpenLootboxes(std::move(rewards), call.data, call.random);
  GrantRewards(call.player, rewards);
  // Holdings is read after the grant, so it already includes the rewards listed beside it.
  return CallAnswer::Ok(
      answer::ClaimCarRankingReward{request->carId, rung->id, Rewards(std::move(rewards)), Holdings(call.player)});
}

}  // namespace dravik::server
