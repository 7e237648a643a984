/*
 * Answers questions about the player's team from the server's report: who ranks above whom, whom
 * the player may manage, how far missions are and which rewards wait. Nothing here changes the
 * report; lookups scan the lists in order and return pointers into them, or null. Mission progress
 * is found by mission id and combined with the claimed reward ids, and the reward box and board
 * checks build on that result. Effort figures come from the same progress entries, with an absent
 * entry counting as zero.
 */
#include "data/teams/team_track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dravik {

int64_t DataTeamMember::MinutesSinceLastAction(std::optional<int64_t> now) const {
  if (!now) return 0;
  // Integer division drops the remainder, so 119 seconds give 1.
  return (*now - lastSeenAt) / 60;
}

namespace {

// Sort rank of a role, lowest first; roles without a case of their own share rank 2.
int RoleOrder(MemberRole role) {
  switch (role) {
    case MemberRole::Leader:
      return 0;
    case MemberRole::CoLeader:
      return 1;
    default:
      return 2;
  }
}

bool Lists(const std::vector<std::string>& roles, MemberRole role) {
  for (auto& r : roles)
    if (ParseEnum<MemberRole>(r) == role) return true;
  return false;
}

}  // namespace

bool DataTeamMember::MemberComparer(const DataTeamMember& a, const DataTeamMember& b) {
  int ra = RoleOrder(a.Role()), rb = RoleOrder(b.Role());
  // Rank decides before trophies: a co-leader with 100 stands above a plain member with 5000.
  // Equal rank and trophies compare false both ways, as std::sort requires.
  if (ra != rb) return ra < rb;
  return a.trophies > b.trophies;
}

bool DataTeamMemberPermissions::CanKick(const DataTeamMember& member) const {
  // The list holds roles of the target member, not of the player. The player's own entry is
  // refused even if its role is listed.
  return !member.isPlayer && Lists(canKick, member.Role());
}

bool DataTeamMemberPermissions::CanPromote(const DataTeamMember& member) const {
  // A leader has no higher rank to reach, so the role is refused whatever the list says; CanDemote
  // does the same for Member at the bottom.
  return member.Role() != MemberRole::Leader && Lists(canPromote, member.Role());
}

bool DataTeamMemberPermissions::CanDemote(const DataTeamMember& member) const {
  return member.Role() != MemberRole::Member && Lists(canDemote, member.Role());
}

std::optional<std::vector<DataTeamMember>> DataTeamContent::ActiveMembers() const {
  std::vector<DataTeamMember> active;
  for (auto& m : members)
    if (m.active) active.push_back(m);
  if (active.empty()) return std::nullopt;
  return active;
}

const DataTeamMember* DataTeamContent::FindMember(int32_t memberId) const {
  for (auto& m : members)
    if (m.id == memberId) return &m;
  return nullptr;
}

const DataTeamMember* DataTeamContent::FindMemberWithPublicId(std::string_view publicId) const {
  for (auto& m : members)
    if (m.publicId == publicId) return &m;
  return nullptr;
}

namespace {

// Progress / target in thousandths, halves to even.
int64_t Thousandths(const DataTeamsMissionProgress& p) {
  // Guards the division; an entry without a positive target sorts as 0.
  if (p.target <= 0) return 0;
  // With the default rounding mode 1 of 16, which is 62.5, becomes 62, and 3 of 16, which is
  // 187.5, becomes 188. Shares that round to the same integer tie.
  return static_cast<int64_t>(std::nearbyint(1000.0 * p.currentProgress / p.target));
}

}  // namespace

bool DataTeamsMissionProgress::MissionProgressComparer(const DataTeamsMissionProgress& a,
                                                       const DataTeamsMissionProgress& b) {
  bool aDone = a.currentProgress >= a.target, bDone = b.currentProgress >= b.target;
  if (aDone != bDone) return !aDone;
  return Thousandths(a) < Thousandths(b);
}

const DataTeamsMissionProgress* DataTeamProgress::FindProgress(int32_t missionId) const {
  for (auto& p : missionProgresses)
    if (p.missionId == missionId) return &p;
  return nullptr;
}

bool DataTeamsTrack::IsRewardClaimed(std::string_view rewardId) const {
  return std::find(claimedRewardIds.begin(), claimedRewardIds.end(), rewardId) != claimedRewardIds.end();
}

int32_t DataTeamsTrack::GetMissionCurrentProgress(const DataTeamsMission& mission) const {
  auto* p = teamProgress.FindProgress(mission.missionId);
  return p ? p->currentProgress : 0;
}

int32_t DataTeamsTrack::GetMissionPlayerEffort(const DataTeamsMission& mission) const {
  auto* p = teamProgress.FindProgress(mission.missionId);
  return p ? p->playerContribution : 0;
}

bool DataTeamsTrack::IsMissionRewardClaimable(const DataTeamsMission& mission) const {
  // The target is the mission definition's, not the one in the progress entry that
  // MissionProgressComparer uses.
  return !IsRewardClaimed(mission.rewardId) && GetMissionCurrentProgress(mission) >= mission.target;
}

// A claimed reward counts without a look at progress, so collecting it does not lower the count
// and cannot close a reward box that was already open.
int32_t DataTeamsTrack::GetMissionsCompletedCount(const std::vector<DataTeamsMission>& missions) const {
  int32_t count = 0;
  for (auto& m : missions)
    if (IsRewardClaimed(m.rewardId) || IsMissionRewardClaimable(m)) ++count;
  return count;
}

bool DataTeamsTrack::IsLootboxRewardClaimable(const DataTeamsBoard& board, const DataTeamsRewardLootbox& box) const {
  if (IsRewardClaimed(box.rewardId)) return false;
  int32_t completed = GetMissionsCompletedCount(board.missions);
  // On a board of 9 missions CompleteBoard needs 9 completed, while a CompleteMissions box with a
  // missionsTargetCount of 3 opens at 3.
  switch (box.LootboxTypeMapped()) {
    case TeamsLootboxType::CompleteBoard:
      return completed >= static_cast<int32_t>(board.missions.size());
    case TeamsLootboxType::CompleteMissions:
      return completed >= box.missionsTargetCount;
    default:
      return false;
  }
}

bool DataTeamsTrack::HasUnclaimedRewards(const DataTeamsBoard& board) const {
  for (auto& m : board.missions)
    if (IsMissionRewardClaimable(m)) return true;
  for (auto& box : board.rewardLootboxes)
    if (IsLootboxRewardClaimable(board, box)) return true;
  return false;
}

// Follows list order and does not ask whether the box can be claimed yet; null once all are
// claimed.
const DataTeamsRewardLootbox* DataTeamsTrack::GetNextRewardLootbox(const DataTeamsBoard& board) const {
  for (auto& box : board.rewardLootboxes)
    if (!IsRewardClaimed(box.rewardId)) return &box;
  return nullptr;
}

std::optional<DataTeamsMissionContributor> DataTeamsTrack::GetTopContributor(const DataTeamsMission& mission) const {
  auto* p = teamProgress.FindProgress(mission.missionId);
  if (!p) return std::nullopt;
  // A list that is present is final: when it is empty the result is none, even if the player
  // contributed.
  if (p->topContributors) {
    const DataTeamsMissionContributor* best = nullptr;
    for (auto& c : *p->topContributors)
      if (!best || c.contributed > best->contributed) best = &c;
    if (best) return *best;
    return std::nullopt;
  }
  if (p->playerContribution <= 0) return std::nullopt;
  for (auto& m : teamContent.members)
    if (m.isPlayer) return DataTeamsMissionContributor{p->playerContribution, m.id};
  return std::nullopt;
}

std::string DataTeamsTrack::GetBestContributionPlayerName(const DataTeamsMission& mission) const {
  auto top = GetTopContributor(mission);
  // A contributor who is not in the member list gives an empty name, while
  // GetBestPlayerContribution still reports the amount.
  auto* member = top ? teamContent.FindMember(top->id) : nullptr;
  return member ? member->name : std::string();
}

int32_t DataTeamsTrack::GetBestPlayerContribution(const DataTeamsMission& mission) const {
  auto top = GetTopContributor(mission);
  return top ? top->contributed : 0;
}

namespace {

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%", share * 100.0);
  return text;
}

}  // namespace

std::string DataTeamsTrack::GetPlayerEffort(const DataTeamsBoard& board) const {
  if (board.missions.empty()) return Percent(0);
  // Averages shares per mission: 5 of 20 and 30 of 40 give (0.25 + 0.75) / 2, "50.00%". A mission
  // without a positive target adds nothing but still counts in the divisor.
  double sum = 0;
  for (auto& m : board.missions)
    if (m.target > 0) sum += static_cast<double>(GetMissionPlayerEffort(m)) / m.target;
  return Percent(sum / static_cast<double>(board.missions.size()));
}

std::string DataTeamsTrack::GetTeamEffort(const DataTeamsBoard& board) const {
  if (board.missions.empty()) return Percent(0);
  // Taking out the player's part leaves the others': progress 15 with 5 from the player and a
  // target of 20 adds 0.5.
  double sum = 0;
  for (auto& m : board.missions)
    if (m.target > 0)
      sum += static_cast<double>(GetMissionCurrentProgress(m) - GetMissionPlayerEffort(m)) / m.target;
  return Percent(sum / static_cast<double>(board.missions.size()));
}

}  // namespace dravik
