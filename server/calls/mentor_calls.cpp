// Mentors: a level bought with the mentor's tokens and soft currency. The price of the next level is
// the static data's, never the request's: its token limit in tokens and its level-up cost in coins.
#include <algorithm>

#include "data/api/answers/car.h"
#include "data/api/requests/car.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {
namespace {

constexpr int NOT_ALLOWED = 602;

DataMentorState* MentorStateToRefresh(PlayerIdentity& p, const std::string& mentorId) {
  for (auto& m : p.mentorStates)
    if (m.id == mentorId) return &m;
  p.mentorStates.push_back({mentorId, 0, 0});
  return &p.mentorStates.back();
}

}  // namespace

CallAnswer LevelUpMentor(CallContext& call) {
  std::string error;
  auto request = call.Read<request::LevelUpMentor>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  auto* mentor = call.data.GetDataWithID<DataMentor>(request->mentorId);
  if (!mentor) return CallAnswer::BadRequest("unknown mentor");
  auto& p = call.player;
  DataMentorState state = p.GetMentorState(request->mentorId);
  int32_t levels = static_cast<int32_t>(mentor->mentorLevels.size());
  if (state.level < 0 || state.level >= levels) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "at the last level");
  const DataMentorLevel& next = mentor->mentorLevels[static_cast<size_t>(state.level)];
  if (state.tokens < next.tokenLimit) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "not enough tokens");
  int64_t price = std::max(next.levelUpCost, 0);
  if (p.GetResourceCount(ResourceType::SoftCurrency) < price)
    return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "not enough currency");
  p.Refresh_AddResource(ResourceType::SoftCurrency, -price);
  DataMentorState* stored = MentorStateToRefresh(p, request->mentorId);
  stored->tokens -= std::max(next.tokenLimit, 0);
  stored->level += 1;
  return CallAnswer::Ok(answer::LevelUpMentor{p.mentorStates, Holdings(p)});
}

}  // namespace dravik::server
