// What the main menu reads: the team (none yet for anyone), the store, the season, the events and
// the league standings. Each answers from the player's state; timers always lie in the future.
#include "data/enums/feature_flag.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {
namespace {

constexpr int64_t DAY = 24 * 3600;
constexpr int64_t WEEK = 7 * DAY;

// The end of the running week, counted from the Unix epoch: always after now.
int64_t WeekEnd(int64_t now) { return (now / WEEK + 1) * WEEK; }

}  // namespace

CallAnswer GetTeam(CallContext&) {
  Json a = Json::MakeObject();
  a.Set("teamsTrack", nullptr);
  return CallAnswer::Ok(std::move(a));
}

CallAnswer GetStore(CallContext& call) {
  if (!call.player.HasFlag(FeatureFlag::Shop)) return CallAnswer::Refuse("not_available", 601);
  Json a = Json::MakeObject();
  a.Set("sections", Json::MakeArray());
  a.Set("refreshAt", WeekEnd(call.now));
  return CallAnswer::Ok(std::move(a));
}

CallAnswer GetSeason(CallContext& call) {
  Json a = Json::MakeObject();
  a.Set("seasonState", nullptr);
  a.Set("seasonEnds", WeekEnd(call.now));
  return CallAnswer::Ok(std::move(a));
}

CallAnswer GetEvents(CallContext& call) {
  Json a = Json::MakeObject();
  a.Set("events", Json::MakeArray());
  a.Set("timer", call.now + DAY);
  return CallAnswer::Ok(std::move(a));
}

CallAnswer GetLeague(CallContext& call) {
  if (!call.player.IsLeagueUnlocked()) return CallAnswer::Refuse("not_available", 601);
  std::string league = call.data.leagueConfig.empty() ? std::string() : call.data.leagueConfig.front().leagueId;
  Json a = Json::MakeObject();
  a.Set("leagueId", league);
  Json entry = Json::MakeObject();
  entry.Set("publicId", call.player.publicId);
  entry.Set("playerName", call.player.playerName);
  entry.Set("score", call.player.statistics.multiplayerRacesWon);
  Json entries = Json::MakeArray();
  entries.Push(std::move(entry));
  a.Set("entries", std::move(entries));
  a.Set("roundEnds", WeekEnd(call.now));
  return CallAnswer::Ok(std::move(a));
}

}  // namespace dravik::server
