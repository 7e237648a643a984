// The career: claiming the reward of a won mission, once.
#include <algorithm>

#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {

CallAnswer ClaimCareerReward(CallContext& call) {
  std::string missionId = call.Query("missionId");
  if (missionId.empty()) return CallAnswer::BadRequest("career/claim needs missionId");
  auto& available = call.player.career.availableRewards;
  auto it = std::find(available.begin(), available.end(), missionId);
  if (it == available.end()) return CallAnswer::Refuse("not_allowed", 602, "nothing to claim");
  std::vector<ResourceValue> rewards;
  for (auto& episode : call.data.careerData)
    for (auto& mission : episode.missions)
      if (mission.missionId == missionId) rewards = mission.claimableResources;
  available.erase(it);
  GrantRewards(call.player, rewards);
  Json a = Json::MakeObject();
  a.Set("missionId", missionId);
  a.Set("rewards", RewardsJson(rewards));
  a.Set("careerState", json::ToTree(call.player.career));
  a.Set("inventory", InventoryJson(call.player));
  return CallAnswer::Ok(std::move(a));
}

}  // namespace dravik::server
