#include "server/calls/routes.h"

#include <array>

namespace dravik::server {
namespace {

constexpr std::array ROUTES = {
    CallRoute{"v1/api/player/get", GetPlayer, false},
    CallRoute{"v1/api/gdpr/delete", DeletePlayerData, true},
    CallRoute{"v1/api/ftue/update", UpdateFtue, true},
    CallRoute{"v1/api/ftue/validate", ValidateFtue, false},
    CallRoute{"v1/api/ftue/tutorial", MarkTutorials, true},
    CallRoute{"v1/api/ftue/skip", SkipFtue, true},
    CallRoute{"v1/api/race/start", StartRace, true},
    CallRoute{"v1/api/race/submit", SubmitRace, true},
    CallRoute{"v1/api/race/double", DoubleRace, true},
    CallRoute{"v1/api/race/ghosts", FindGhosts, false},
    CallRoute{"v1/api/race/matchmaking", Matchmake, false},
    CallRoute{"v1/api/car/unlock", UnlockCar, true},
    CallRoute{"v2/api/store/fuel", PurchaseFuel, true},
    CallRoute{"v1/api/career/claim", ClaimCareerReward, true},
    CallRoute{"v1/api/message/new", NewMessages, true},
    CallRoute{"v1/api/team", GetTeam, false},
    CallRoute{"v1/api/store", GetStore, false},
    CallRoute{"v1/api/season", GetSeason, false},
    CallRoute{"v1/api/event", GetEvents, false},
    CallRoute{"v1/api/league/leaderboard", GetLeague, false},
};

}  // namespace

std::span<const CallRoute> Routes() { return ROUTES; }

const CallRoute* FindRoute(std::string_view path) {
  for (auto& r : ROUTES)
    if (r.path == path) return &r;
  return nullptr;
}

std::string CallContext::Query(std::string_view key) const {
  auto it = query.find(std::string(key));
  return it == query.end() ? std::string() : it->second;
}

CallAnswer CallAnswer::BadRequest(std::string why) {
  CallAnswer a;
  a.httpStatus = 400;
  a.body = Json::MakeObject();
  a.body.Set("error", std::move(why));
  return a;
}

CallAnswer CallAnswer::Refuse(std::string status, int code, std::string info) {
  CallAnswer a;
  a.body = Json::MakeObject();
  a.status = std::move(status);
  if (a.status == "custom_error") a.reason = std::to_string(code);
  a.info = std::move(info);
  return a;
}

}  // namespace dravik::server
