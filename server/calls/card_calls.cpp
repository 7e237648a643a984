// Another player's public card: what the player shows to others (name, icon, reputation, badges,
// driver, cars, mentors, licence rank, league and team), found by the public id that boards, ghosts
// and teams show.
#include "data/api/answers/account.h"
#include "data/api/requests/account.h"
#include "server/calls/routes.h"
#include "server/core/account_store.h"
#include "server/core/sample_players.h"

namespace dravik::server {
namespace {

// Every player plays the league's first division on this server (see GetLeague).
std::optional<std::string> LeagueOf(const PlayerIdentity& player, const StaticDataBlob& data) {
  if (!player.IsLeagueUnlocked() || data.leagueConfig.empty()) return std::nullopt;
  return data.leagueConfig.front().leagueId;
}

}  // namespace

CallAnswer GetPlayerCard(CallContext& call) {
  std::string error;
  auto request = call.Read<request::PlayerCardData>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->publicId.empty()) return CallAnswer::BadRequest("publicId is required");
  auto row = call.store.PlayerForPublicId(request->publicId);
  auto text = row ? call.store.Document(*row, "identity") : std::nullopt;
  auto shown = text ? json::Parse<PlayerIdentity>(*text, false) : std::nullopt;
  if (!shown) return CallAnswer::Refuse("not_available", 601, "no such player");

  answer::PlayerCardData card;
  card.playerName = shown->playerName;
  card.reputation = shown->Reputation();
  card.playerIcon = shown->playerIcon;
  card.seasonBadges = shown->earnedBadges;
  card.avatar = shown->avatarState;
  card.cars = shown->unlockedCars;
  card.mentors = shown->mentorStates;
  if (!shown->licenseState.currentLevel.empty()) card.licenseId = shown->licenseState.currentLevel;
  card.leagueId = LeagueOf(*shown, call.data);
  if (call.samplePlayers)
    if (const auto* sample = call.samplePlayers->Find(shown->publicId); sample && sample->team)
      card.teamsTrack = call.samplePlayers->TeamTrack(*sample->team, call.now);
  return CallAnswer::Ok(std::move(card));
}

}  // namespace dravik::server
