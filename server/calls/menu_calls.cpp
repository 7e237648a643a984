// What the main menu reads: the team (none yet for anyone), the season, the events and the league
// standings (the store has store_calls.cpp). Each answers from the player's state; timers always lie
// in the future.
#include <algorithm>

#include "data/api/answers/event.h"
#include "data/api/answers/progress.h"
#include "data/api/answers/team.h"
#include "data/enums/feature_flag.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"
#include "server/core/account_store.h"
#include "server/core/sample_players.h"

namespace dravik::server {
namespace {

constexpr int64_t DAY = 24 * 3600;
constexpr int64_t WEEK = 7 * DAY;

// The end of the running week, counted from the Unix epoch: always after now.
int64_t WeekEnd(int64_t now) { return (now / WEEK + 1) * WEEK; }

}  // namespace

CallAnswer GetTeam(CallContext&) { return CallAnswer::Ok(answer::TeamsTrackWrapper{}); }

// The player's points in the running season; the daily missions renew at the next midnight (UTC).
CallAnswer GetSeason(CallContext& call) {
  DataSeasonState state;
  state.missionsExpireAt = (call.now / DAY + 1) * DAY;
  state.currentScore = static_cast<int32_t>(call.player.GetResourceCount(ResourceType::SeasonPoint));
  answer::SeasonWrapper a;
  a.seasonState = std::move(state);
  return CallAnswer::Ok(std::move(a));
}

// The events of the sample content that have not ended yet.
CallAnswer GetEvents(CallContext& call) {
  answer::GetEvents a;
  if (call.events)
    for (auto& event : *call.events)
      if (event.endTime > call.now) a.events.push_back(event);
  return CallAnswer::Ok(std::move(a));
}

// The player in the first league with the sample players who race in it, over the running week, the
// most races won first.
CallAnswer GetLeague(CallContext& call) {
  if (!call.player.IsLeagueUnlocked()) return CallAnswer::Refuse("not_available", 601);
  answer::LeagueLeaderboard a;
  if (!call.data.leagueConfig.empty()) a.leagueId = call.data.leagueConfig.front().leagueId;
  a.endsAt = WeekEnd(call.now);
  a.startsAt = a.endsAt - WEEK;
  a.playerRow = {call.player.publicId, call.player.playerName, call.player.statistics.multiplayerRacesWon,
                 call.player.playerIcon};
  a.rows = {a.playerRow};
  if (call.samplePlayers)
    for (auto& sample : call.samplePlayers->Players()) {
      if (sample.publicId == call.player.publicId) continue;
      auto row = call.store.PlayerForPublicId(sample.publicId);
      auto text = row ? call.store.Document(*row, "identity") : std::nullopt;
      auto other = text ? json::Parse<PlayerIdentity>(*text, false) : std::nullopt;
      if (!other || !other->IsLeagueUnlocked()) continue;
      a.rows.push_back({other->publicId, other->playerName, other->statistics.multiplayerRacesWon, other->playerIcon});
    }
  std::sort(a.rows.begin(), a.rows.end(), [](const auto& x, const auto& y) {
    return x.score != y.score ? x.score > y.score : x.publicId < y.publicId;
  });
  return CallAnswer::Ok(std::move(a));
}

}  // namespace dravik::server
