// Answers of sign-up, login, the player's profile, messages and the identity service.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/common/asset_url.h"
#include "data/common/player_icon.h"
#include "data/messages/player_messages.h"
#include "data/player/player_identity.h"
#include "data/teams/team_track.h"

namespace dravik::answer {

using dravik::PlayerIdentity;

// An answer without content: "{}".
struct Empty {
  void Describe(json::Fields&) {}
};

struct Signup {
  std::string deviceLinkToken;

  void Describe(json::Fields& f) { f("deviceLinkToken", deviceLinkToken); }
};

struct Login {
  std::string sessionToken;
  int32_t sequenceNumber = 0;
  bool requiresRefresh = false;
  AssetUrl assets;  // the static game-data document
  std::vector<AssetUrl> localizations;

  const std::vector<AssetUrl>& Localizations() const { return localizations; }
  void Describe(json::Fields& f) {
    f("sessionToken", sessionToken)("sequenceNumber", sequenceNumber)(
        "requiresRefresh", requiresRefresh, json::Presence::Optional)("assets", assets)("localizations", localizations,
                                                                                        json::Presence::Optional);
  }
};

// A player's public card: another's from the server, the player's own made from the identity.
struct PlayerCardData {
  // The player's own card: the identity's name, reputation, icon, badges, licence level, driver, cars
  // and mentors, with the team's track and the league given beside it.
  static PlayerCardData GenerateFromIdentity(const PlayerIdentity& identity, std::optional<DataTeamsTrack> teamsTrack,
                                             std::optional<std::string> leagueId) {
    PlayerCardData card;
    card.playerName = identity.playerName;
    card.reputation = identity.Reputation();
    card.playerIcon = identity.playerIcon;
    card.seasonBadges = identity.earnedBadges;
    card.avatar = identity.avatarState;
    card.cars = identity.unlockedCars;
    card.mentors = identity.mentorStates;
    card.teamsTrack = std::move(teamsTrack);
    card.leagueId = std::move(leagueId);
    if (!identity.licenseState.currentLevel.empty()) card.licenseId = identity.licenseState.currentLevel;
    return card;
  }

  std::string playerName;
  int32_t reputation = 0;
  DataPlayerIcon playerIcon;
  std::vector<DataTeamSeasonBadges> seasonBadges;
  DataAvatarState avatar;
  std::vector<DataCarState> cars;
  std::vector<DataMentorState> mentors;
  std::optional<DataTeamsTrack> teamsTrack;
  std::optional<std::string> leagueId;
  std::optional<std::string> licenseId;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("playerName", playerName)("reputation", reputation, Optional)("playerIcon", playerIcon, Optional)(
        "seasonBadges", seasonBadges, Optional)("avatar", avatar, Optional)("cars", cars, Optional)(
        "mentors", mentors, Optional)("teamsTrack", teamsTrack)("leagueId", leagueId)("licenseId", licenseId);
  }
};

// New messages; their rewards are already in the player's inventory on the server.
struct GetPlayerMessages {
  std::vector<DataPlayerMessage> messages;
  std::optional<DataInventory> inventory;

  const std::vector<DataPlayerMessage>& Messages() const { return messages; }
  void Describe(json::Fields& f) { f("messages", messages, json::Presence::Optional)("inventory", inventory); }
};

struct IdrunValidateTokenResponse {
  bool valid = false;

  void Describe(json::Fields& f) { f("valid", valid); }
};

struct IdrunRefreshResponse {
  std::string uid;
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  std::string access_token;
  std::string refresh_token;
  std::string id_token;
  // NOLINTEND(readability-identifier-naming)

  void Describe(json::Fields& f) {
    f("uid", uid)("access_token", access_token)("refresh_token", refresh_token)("id_token", id_token);
  }
};

struct IdrunPolicyResponse {
  std::string type;
  std::string url;
  std::string version;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("type", type, Optional)("url", url, Optional)("version", version, Optional);
  }
};

}  // namespace dravik::answer
