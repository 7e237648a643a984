// The other players a local server has from its first start: accounts with cars, icons, licence
// ranks, badges and teams, read from the sample content and kept in the account store like any other
// player's, so that boards, ghosts and player cards show more people than the one at the screen.
// They never sign in; each start writes their state afresh from the list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/common/color_data.h"
#include "data/player/account_records.h"
#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"
#include "data/teams/team_track.h"

namespace dravik::server {

class AccountStore;

struct SamplePlayerCar {
  std::string id;
  int32_t rank = 1;
  int32_t statLevel = 0;  // every stat's level, held to what the rank allows
  std::optional<int32_t> matchmakingRank;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("id", id)("rank", rank, Optional)("statLevel", statLevel, Optional)("matchmakingRank", matchmakingRank);
  }
};

struct SamplePlayer {
  std::string publicId;
  std::string name;
  std::string iconId;
  std::string gender;       // wire name of a Gender
  int32_t skinTone = 0;     // index into the shared skin colours
  std::string clothingSet;  // a clothing set worn whole
  std::string licenseLevel;
  int32_t reputation = 0;
  int32_t racesWon = 0;  // the league board's score
  std::optional<int32_t> team;
  std::string role;  // wire name of a MemberRole inside the team
  std::vector<DataTeamSeasonBadges> badges;
  std::vector<SamplePlayerCar> cars;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("publicId", publicId)("name", name)("iconId", iconId)("gender", gender)("skinTone", skinTone, Optional)(
        "clothingSet", clothingSet, Optional)("licenseLevel", licenseLevel, Optional)("reputation", reputation,
                                                                                      Optional)(
        "racesWon", racesWon, Optional)("team", team)("role", role, Optional)("badges", badges, Optional)("cars",
                                                                                                       cars);
  }
};

struct SampleTeam {
  int32_t id = 0;
  std::string name, region, description;
  std::string iconId;
  DataColorData iconColor;
  int32_t maxSize = 0, trophies = 0, score = 0;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("id", id)("name", name)("region", region, Optional)("description", description, Optional)("iconId", iconId)(
        "iconColor", iconColor)("maxSize", maxSize)("trophies", trophies, Optional)("score", score, Optional);
  }
};

struct SamplePlayerList {
  std::vector<SampleTeam> teams;
  std::vector<SamplePlayer> players;

  void Describe(json::Fields& f) { f("teams", teams, json::Presence::Optional)("players", players); }
};

class SamplePlayers {
 public:
  // The file beside the static-data document.
  static constexpr const char* FILE = "sample_players.json";

  // An absent file gives no players; one that does not read, or names a car, team, clothing set or
  // public id twice or not at all, fails with the reason.
  static std::unique_ptr<SamplePlayers> Load(const std::filesystem::path& dataFolder, const StaticDataBlob& data,
                                             std::string* error);
  static std::unique_ptr<SamplePlayers> FromList(SamplePlayerList list, const StaticDataBlob& data,
                                                 std::string* error);

  // Makes the accounts that are missing and writes every sample account's state from the list; their
  // names are taken, so no player can choose one. Inside the caller's transaction.
  void Seed(AccountStore& store, const StaticDataBlob& data, int64_t now) const;

  const std::vector<SamplePlayer>& Players() const { return list.players; }
  const SamplePlayer* Find(std::string_view publicId) const;
  // A sample player's state as it is seeded.
  PlayerIdentity Identity(const SamplePlayer& player, const StaticDataBlob& data, int64_t now) const;
  // The track of a sample team with the sample players in it as its members; none for an unknown id.
  std::optional<DataTeamsTrack> TeamTrack(int32_t teamId, int64_t now) const;

  // A recorded ghost driven under another name: the driver's public id, name, icon and avatar replaced,
  // the car and the run kept. None when the ghost's header or driver does not read.
  static std::optional<std::string> DressGhost(std::string_view ghost, const PlayerIdentity& driver,
                                               const StaticDataBlob& data);

 private:
  SamplePlayerList list;
};

}  // namespace dravik::server
