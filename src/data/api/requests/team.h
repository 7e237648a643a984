// Requests of teams: search, membership, the board's claims and the season's end.
#pragma once

#include <string>
#include <vector>

#include "data/api/wire.h"
#include "data/common/color_data.h"
#include "data/enums/team_enums.h"

namespace dravik::request {

struct TeamOverview {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  int32_t teamId = 0;

  void Describe(json::Fields& f) { f("teamId", teamId); }
};

struct AvailableTeams {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  // Goes in a JSON body, so blanks and "&" in the terms need no query escaping.
  std::string searchTerms;

  void Describe(json::Fields& f) { f("searchTerms", searchTerms); }
};

struct JoinTeam {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  // Wider than the id in TeamOverview: 3000000000 fits here but not in that int32_t.
  int64_t teamId = 0;
  std::string teamName;

  void Describe(json::Fields& f) { f("teamId", teamId)("teamName", teamName); }
};

// Has no FORM, so it does not satisfy HasForm and cannot go through ToWire by itself; it travels
// nested in CreateTeam.
struct DataTeamIcon {
  std::string id;
  DataColorData backgroundColorData;

  void Describe(json::Fields& f) { f("id", id)("backgroundColorData", backgroundColorData); }
};

// Team creation and profile editing.
struct CreateTeam {
  // As a JSON body the icon nests as an object; in a query it would be flattened to its dumped
  // JSON text.
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::string teamName;
  std::string description;
  DataTeamIcon teamIcon;

  void Describe(json::Fields& f) { f("teamName", teamName)("description", description)("teamIcon", teamIcon); }
};

struct ManageMemberRole {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  int32_t membershipId = 0;
  MemberRole targetRole = MemberRole::Undefined;

  void Describe(json::Fields& f) { f("membershipId", membershipId)("targetRole", targetRole); }
};

struct KickMember {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  int32_t membershipId = 0;

  void Describe(json::Fields& f) { f("membershipId", membershipId); }
};

// An empty loot box id claims everything and sends exactly "{}".
struct TeamBoardLootboxClaim {
  // The fixed forms write the same fields each time, while this body has two shapes, so ToWire
  // hands the record to Wire().
  static constexpr auto FORM = api::RequestForm::Custom;
  std::string lootboxId;
  std::vector<std::string> unclaimedMissionRewardIds;

  api::WireRequest Wire() const;
  // Wire() does not use this mapping, so the names here must be kept equal to the ones it writes.
  // Both fields are optional because the body "{}" carries neither.
  void Describe(json::Fields& f) {
    f("lootboxId", lootboxId, json::Presence::Optional)("unclaimedMissionRewardIds", unclaimedMissionRewardIds,
                                                        json::Presence::Optional);
  }
};

struct TeamMissionRewardsClaim {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::vector<std::string> missionRewardIds;

  void Describe(json::Fields& f) { f("missionRewardIds", missionRewardIds); }
};

// Season 12 travels as "?seasonNumber=12", without a body.
struct TeamsSeasonEndClaim {
  static constexpr auto FORM = api::RequestForm::Query;
  int32_t seasonNumber = 0;

  void Describe(json::Fields& f) { f("seasonNumber", seasonNumber); }
};

}  // namespace dravik::request
