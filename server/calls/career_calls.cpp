// The career: claiming the reward of a won mission, once.
#include <algorithm>

#include "data/api/answers/progress.h"
#include "data/api/requests/progress.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {

// The mission id's presence in availableRewards is the right to claim; a mission that is not
// listed there is refused before anything changes.
CallAnswer ClaimCareerReward(CallContext& call) {
  std::string error;
  auto request = call.Read<request::CareerRewardClaim>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  const std::string& missionId = request->missionId;
  if (missionId.empty()) return CallAnswer::BadRequest("career/claim needs missionId");
  auto& available = call.player.career.availableRewards;
  auto it = std::find(available.begin(), available.end(), missionId);
  if (it == available.end()) return CallAnswer::Refuse("not_allowed", 602, "nothing to claim");
  std::vector<ResourceValue> rewards;
  for (auto& episode : call.data.careerData)
    for (auto& mission : episode.missions)
      if (mission.missionId == missionId) rewards = mission.claimableResources;
  // Nothing may change availableRewards between the find and this erase, or the iterator could be
  // invalid.
  available.erase(it);
  // Opening comes before granting, so the player receives the same list that the answer reports.
  rewards = OpenLootboxes(std::move(rewards), call.data, call.random);
  // Granting must also come before the answer is built, because Holdings reads the player and the
  // list is moved away there.
  GrantRewards(call.player, rewards);
  return CallAnswer::Ok(
      answer::CareerRewardClaim{Rewards(std::move(rewards)), call.player.career, Holdings(call.player)});
}

}  // namespace dravik::server
