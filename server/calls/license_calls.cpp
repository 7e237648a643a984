// The licence's claims: a finished mission's reward, then, once every mission of the current level is
// claimed, the level's rewards, which move the player on to the next level (the last level stays,
// marked claimed). A claim the state does not allow is refused and changes nothing.
#include "data/api/answers/progress.h"
#include "data/api/requests/progress.h"
#include "server/calls/license_rules.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {
namespace {

constexpr int NOT_ALLOWED = 602;

// Both claims read their request here; the error pointer must not be null. An unreadable request
// or empty claimId becomes a bad request, unlike the 602 refusals for state.
std::optional<request::LicenseClaim> ReadClaim(CallContext& call, std::string* error) {
  auto request = call.Read<request::LicenseClaim>(error);
  if (request && request->claimId.empty()) {
    *error = "a licence claim needs claimId";
    return std::nullopt;
  }
  return request;
}

// The answer takes licenseState as it stands now, so callers must finish changing it before they
// call this.
CallAnswer Pay(CallContext& call, std::vector<ResourceValue> rewards) {
  rewards = OpenLootboxes(std::move(rewards), call.data, call.random);
  GrantRewards(call.player, rewards);
  return CallAnswer::Ok(answer::LicenseClaim{call.player.licenseState, Rewards(std::move(rewards)), Holdings(call.player)});
}

}  // namespace

// Only the current level's missions are searched, so a mission found only in an earlier level
// can't be claimed after the player moves on.
CallAnswer ClaimLicenseMission(CallContext& call) {
  std::string error;
  auto request = ReadClaim(call, &error);
  if (!request) return CallAnswer::BadRequest(error);
  auto& p = call.player;
  const DataLicenseLevel* level = call.data.license.GetLevel(p.licenseState.currentLevel);
  const DataLicenseMission* mission = nullptr;
  if (level)
    for (auto& m : level->missions)
      if (m.missionId == request->claimId) mission = &m;
  if (!mission) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "no such mission in the current level");
  // This runs before the entry is looked up, so the checks below judge the progress it leaves.
  CompleteLicenceEntries(p, call.data);
  auto& entry = p.licenseState.missionProgress[mission->missionId];
  if (entry.claimed) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "already claimed");
  // With a target of 3, progress 2 is refused and progress 3 passes.
  if (entry.progress < mission->targetValue) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "not finished");
  // Set before paying, so the answer shows the claim and a repeat is refused above.
  entry.claimed = true;
  return Pay(call, {mission->missionReward});
}

// Repeating a claim after moving on fails because currentLevel has changed; on the last level, the
// claimed flag stops it.
CallAnswer ClaimLicenseLevel(CallContext& call) {
  std::string error;
  auto request = ReadClaim(call, &error);
  if (!request) return CallAnswer::BadRequest(error);
  auto& p = call.player;
  auto& state = p.licenseState;
  int32_t index = call.data.license.GetLevelIndex(state.currentLevel);
  // Refusing a negative index here also keeps the cast and the levels lookup below in range.
  if (index < 0 || request->claimId != state.currentLevel)
    return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "not the current level");
  if (state.claimed) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "already claimed");
  const auto& level = call.data.license.levels[static_cast<size_t>(index)];
  for (auto& mission : level.missions) {
    // A lookup with find treats a missing entry as unclaimed without adding one to the player's
    // progress.
    auto it = state.missionProgress.find(mission.missionId);
    if (it == state.missionProgress.end() || !it->second.claimed)
      return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "missions left to claim");
  }
  // With three levels, claiming index 1 enters index 2; claiming index 2 finds no level 3 and sets
  // the flag.
  if (static_cast<size_t>(index) + 1 < call.data.license.levels.size())
    EnterLicenceLevel(p, call.data, static_cast<size_t>(index) + 1);
  else
    state.claimed = true;
  // The level reference still names the level just claimed, so its rewards are paid while the
  // answer carries the new state.
  return Pay(call, level.rewards);
}

}  // namespace dravik::server
