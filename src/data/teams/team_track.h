// The player's team as the server reports it: the team and its members, the player's rights, the
// board's progress and the season-end state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/color_data.h"
#include "data/common/player_icon.h"
#include "data/player/account_records.h"
#include "data/teams/teams_data.h"

namespace dravik {

// A team's picture: a sprite id and the colour behind it, used both for the player's own team and
// for teams in lists.
struct DataTeamIcon {
  std::string id;  // icon sprite id
  DataColorData backgroundColorData;

  // Without a colour the icon gets a default-constructed DataColorData, the same value the member
  // has in a default icon.
  static DataTeamIcon Create(std::string id, const std::optional<DataColorData>& color = std::nullopt) {
    return {std::move(id), color.value_or(DataColorData{})};
  }
  Color BackgroundColor() const { return backgroundColorData.GetColor(); }

  void Describe(json::Fields& f) { f("id", id)("backgroundColorData", backgroundColorData); }
};

// One membership in a team. The numeric id ties mission contributions to a member (see
// GetTopContributor), while publicId is a separate key with its own lookup.
struct DataTeamMember {
  int32_t id = 0;  // membership id
  std::string publicId;
  std::string name;
  // Kept as text and converted by Role() on each call, so changing this string changes rank and
  // permissions at once.
  std::string role;  // wire name of a MemberRole
  int64_t lastSeenAt = 0, joinedAt = 0;  // Unix seconds
  // Marks the entry of the local player. CanKick refuses it, and GetTopContributor looks for it
  // when the server sent no contributor list.
  bool isPlayer = false;
  bool active = false;
  int32_t trophies = 0;
  std::string league;
  DataPlayerIcon icon;

  MemberRole Role() const { return ParseEnum<MemberRole>(role); }
  // Whole minutes since the last action; 0 while the server time is unknown.
  int64_t MinutesSinceLastAction(std::optional<int64_t> now) const;
  // The limit is one hour in whole minutes: 3599 seconds give 59 and count as online, 3600 give 60
  // and do not. An unknown server time gives 0 minutes, so the member then counts as online.
  bool IsOnline(std::optional<int64_t> now) const { return MinutesSinceLastAction(now) < 60; }
  // Leader first, then co-leaders, then the others; more trophies first within a rank.
  static bool MemberComparer(const DataTeamMember& a, const DataTeamMember& b);

  void Describe(json::Fields& f) {
    using enum json::Presence;
    // The names in quotes are the document's keys and must stay as they are when a member is
    // renamed. Those marked Optional may be absent, and the defaults above then describe the
    // member.
    f("id", id)("publicId", publicId)("name", name)("role", role)("lastSeenAt", lastSeenAt, Optional)(
        "joinedAt", joinedAt, Optional)("isPlayer", isPlayer, Optional)("active", active, Optional)(
        "trophies", trophies, Optional)("league", league, Optional)("icon", icon, Optional);
  }
};

// What the player may do to other members, by their role.
struct DataTeamMemberPermissions {
  // Stands apart from the role lists: CanManageMember does not consult it.
  bool canEdit = false;
  // Each list names the roles a target member may have for that action. An empty list, also the
  // default, forbids the action for everybody.
  std::vector<std::string> canKick, canPromote, canDemote;  // wire names of MemberRole values

  bool CanKick(const DataTeamMember& member) const;
  bool CanPromote(const DataTeamMember& member) const;
  bool CanDemote(const DataTeamMember& member) const;
  // True when at least one action is open, so a caller still has to ask the single checks to know
  // which one.
  bool CanManageMember(const DataTeamMember& member) const {
    return CanKick(member) || CanPromote(member) || CanDemote(member);
  }

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("canEdit", canEdit)("canKick", canKick, Optional)("canPromote", canPromote, Optional)("canDemote", canDemote,
                                                                                            Optional);
  }
};

// Where a team stands in the running season. It appears twice in DataTeamsTrack: always inside
// teamProgress, and optionally inside teamContent.
struct DataTeamsBoardProgress {
  int32_t teamId = 0, season = 0, round = 0, tierId = 0, boardId = 0;
  int64_t roundEnds = 0, seasonEnds = 0;  // Unix seconds
  int32_t roundsInSeason = 0;

  int32_t RoundsInSeason() const { return roundsInSeason; }

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("teamId", teamId)("season", season)("round", round)("tierId", tierId)("boardId", boardId)(
        "roundEnds", roundEnds, Optional)("seasonEnds", seasonEnds, Optional)("roundsInSeason", roundsInSeason,
                                                                              Optional);
  }
};

// The team itself with its member list. The Find methods return pointers into members, so a
// pointer is good only until that list is changed or the content is replaced.
struct DataTeamContent {
  int32_t id = 0;  // also the team chat channel, in decimal
  std::string name, region, description;
  DataTeamIcon teamIcon;
  int32_t maxSize = 0;
  int32_t trophies = 0;
  std::vector<DataTeamMember> members;
  int32_t score = 0;
  std::vector<DataTeamSeasonBadges> teamSeasonBadges;
  // May be absent, unlike the board progress in DataTeamProgress, which CurrentTierId and
  // CurrentBoardId read.
  std::optional<DataTeamsBoardProgress> boardProgress;

  // The members flagged active; none when there are none.
  std::optional<std::vector<DataTeamMember>> ActiveMembers() const;
  // Takes the membership id, the same kind that DataTeamsMissionContributor carries; null when
  // nobody has it.
  const DataTeamMember* FindMember(int32_t memberId) const;
  const DataTeamMember* FindMemberWithPublicId(std::string_view publicId) const;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("id", id)("name", name)("region", region, Optional)("description", description, Optional)("teamIcon",
                                                                                              teamIcon)(
        "maxSize", maxSize)("trophies", trophies, Optional)("members", members, Optional)("score", score, Optional)(
        "teamSeasonBadges", teamSeasonBadges, Optional)("boardProgress", boardProgress);
  }
};

// One member's share in a mission. GetTopContributor also builds one for the player, in this field
// order, so swapping the fields would exchange amount and id there.
struct DataTeamsMissionContributor {
  int32_t contributed = 0;
  int32_t id = 0;  // membership id

  void Describe(json::Fields& f) { f("contributed", contributed)("id", id); }
};

// Progress on one mission, joined to its definition by missionId. The target here serves sorting;
// claim checks and effort figures use the definition's target.
struct DataTeamsMissionProgress {
  int64_t completedAt = 0;
  int32_t playerContribution = 0, currentProgress = 0, target = 0, missionId = 0, previousContribution = 0,
          contributionNormal = 0, contributionPerk = 0;
  // Absent and empty differ: without a list the player may stand in as top contributor, with an
  // empty list there is none.
  std::optional<std::vector<DataTeamsMissionContributor>> topContributors;
  std::string perkId;  // empty without a perk

  // Unfinished missions first, then by rising progress / target in thousandths.
  static bool MissionProgressComparer(const DataTeamsMissionProgress& a, const DataTeamsMissionProgress& b);

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("completedAt", completedAt, Optional)("playerContribution", playerContribution)("currentProgress",
                                                                                    currentProgress)(
        "target", target)("missionId", missionId)("previousContribution", previousContribution, Optional)(
        "contributionNormal", contributionNormal, Optional)("contributionPerk", contributionPerk, Optional)(
        "topContributors", topContributors)("perkId", perkId, Optional);
  }
};

// Progress of the team on its current board. A mission may lack an entry, and callers then treat
// its progress as 0.
struct DataTeamProgress {
  DataTeamsBoardProgress boardProgress;
  std::vector<DataTeamsMissionProgress> missionProgresses;
  int32_t score = 0;  // season points
  int32_t scoreBefore = 0;

  const std::vector<DataTeamsMissionProgress>& MissionProgresses() const { return missionProgresses; }
  // The first entry with this id, or null. The pointer leads into missionProgresses and ends with
  // any change that moves its elements.
  const DataTeamsMissionProgress* FindProgress(int32_t missionId) const;

  void Describe(json::Fields& f) {
    f("boardProgress", boardProgress)("missionProgresses", missionProgresses, json::Presence::Optional)(
        "score", score, json::Presence::Optional)("scoreBefore", scoreBefore, json::Presence::Optional);
  }
};

// Identifies a finished board by season, round, tier and team; carried by the unclaimed state
// below.
struct DataTeamEndedBoardProgress {
  int32_t season = 0, round = 0, tier = 0, teamId = 0;

  void Describe(json::Fields& f) { f("season", season)("round", round)("tier", tier)("teamId", teamId); }
};

// The season-end state of the team. DataTeamsTrack holds it as an optional, so test that it is
// present before reading the flags.
struct DataTeamChallengeUnclaimedState {
  bool seasonEnd = false;
  bool needsRedirect = false;
  DataTeamEndedBoardProgress endedBoardProgress;
  int32_t leaderboardPosition = 0;

  void Describe(json::Fields& f) {
    f("seasonEnd", seasonEnd)("needsRedirect", needsRedirect)("endedBoardProgress", endedBoardProgress)(
        "leaderboardPosition", leaderboardPosition);
  }
};

// A team in lists and leaderboards.
struct DataTeamInfo {
  // Carries the team's size as a number and no member list, so the member lookups of
  // DataTeamContent have no counterpart here.
  int32_t maxSize = 0, teamId = 0;
  std::string teamName, teamDescription;
  int32_t teamSize = 0, teamScore = 0, teamTrophies = 0, tier = 0;
  std::string teamRegion;
  DataTeamIcon teamIcon;
  std::vector<DataTeamSeasonBadges> seasonBadges;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("maxSize", maxSize)("teamId", teamId)("teamName", teamName)("teamDescription", teamDescription, Optional)(
        "teamSize", teamSize)("teamScore", teamScore, Optional)("teamTrophies", teamTrophies, Optional)(
        "tier", tier, Optional)("teamRegion", teamRegion, Optional)("teamIcon", teamIcon)(
        "seasonBadges", seasonBadges, Optional);
  }
};

// The whole team report, and the place where its parts are combined. Boards and missions are
// passed in as definitions; this type adds what was reached (teamProgress) and what was collected
// (claimedRewardIds).
struct DataTeamsTrack {
  // Mission rewards and reward boxes share this one list, so an id used by both would mark both as
  // claimed.
  std::vector<std::string> claimedRewardIds;
  DataTeamProgress teamProgress;
  DataTeamContent teamContent;
  DataTeamMemberPermissions memberPermissions;
  std::vector<DataTeamSeasonBadges> seasonBadges;
  std::optional<DataTeamChallengeUnclaimedState> unclaimedState;

  int32_t CurrentTierId() const { return teamProgress.boardProgress.tierId; }
  int32_t CurrentBoardId() const { return teamProgress.boardProgress.boardId; }
  bool IsRewardClaimed(std::string_view rewardId) const;
  int32_t GetMissionCurrentProgress(const DataTeamsMission& mission) const;
  int32_t GetMissionPlayerEffort(const DataTeamsMission& mission) const;
  // True from the moment progress reaches the target until the reward id is in claimedRewardIds;
  // 20 of 20 is enough.
  bool IsMissionRewardClaimable(const DataTeamsMission& mission) const;
  // Missions whose reward is claimed or claimable now.
  int32_t GetMissionsCompletedCount(const std::vector<DataTeamsMission>& missions) const;
  bool IsLootboxRewardClaimable(const DataTeamsBoard& board, const DataTeamsRewardLootbox& box) const;
  // Checks missions first, then boxes, and stops at the first hit. A box can be waiting after all
  // mission rewards are collected.
  bool HasUnclaimedRewards(const DataTeamsBoard& board) const;
  // The first reward box of the board that is not claimed.
  const DataTeamsRewardLootbox* GetNextRewardLootbox(const DataTeamsBoard& board) const;
  // The largest contribution (first on ties); without a list the player, when the player contributed.
  std::optional<DataTeamsMissionContributor> GetTopContributor(const DataTeamsMission& mission) const;
  std::string GetBestContributionPlayerName(const DataTeamsMission& mission) const;
  // The amount that belongs to GetBestContributionPlayerName; 0 when there is no top contributor.
  int32_t GetBestPlayerContribution(const DataTeamsMission& mission) const;
  // Average share of the targets, as "12.34%": the player's, and the rest of the team's.
  std::string GetPlayerEffort(const DataTeamsBoard& board) const;
  // Shares are not capped, so progress beyond a target can push the figure above 100%.
  std::string GetTeamEffort(const DataTeamsBoard& board) const;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    // The report needs teamProgress, teamContent and memberPermissions; missing claimedRewardIds
    // leave the list empty, so nothing counts as claimed.
    f("claimedRewardIds", claimedRewardIds, Optional)("teamProgress", teamProgress)("teamContent", teamContent)(
        "memberPermissions", memberPermissions)("seasonBadges", seasonBadges, Optional)("unclaimedState",
                                                                                        unclaimedState);
  }
};

}  // namespace dravik
