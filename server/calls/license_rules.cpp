/*
 * Keeps the missions of the player's current licence level in step with what the player does.
 * Entering a level drops the old entries and lists the new ones, while advancing first fills in
 * missing entries and then adds the steps of one activity. Both work on player.licenseState and
 * look the level up by its id, so an id the static data lacks changes nothing when advancing.
 */
#include "server/calls/license_rules.h"

#include <algorithm>

namespace dravik::server {
namespace {

// Where the player stands in the league list: the highest league reached, the first one otherwise.
int32_t LeagueIndex(const PlayerIdentity& player, const StaticDataBlob& data) {
  auto& highest = player.statistics.highestLeague;
  if (!highest) return 0;
  auto& leagues = data.leagueConfig;
  auto it = std::find_if(leagues.begin(), leagues.end(), [&](auto& l) { return l.leagueId == *highest; });
  return it == leagues.end() ? 0 : static_cast<int32_t>(it - leagues.begin());
}

// How far one activity moves a mission of this kind (a standing mission: where the player now stands).
int32_t Steps(const DataLicenseMission& mission, const LicenceActivity& a) {
  namespace kind = licence_mission;
  const auto& type = mission.missionType;
  if (type == kind::QUALIFIER || type == kind::WIN_RACES) return a.raceWon ? 1 : 0;
  if (type == kind::FINISH_RACES) return a.raceFinished ? 1 : 0;
  if (type == kind::UPGRADE) return a.statUpgrades;
  if (type == kind::RANK_UP) return a.rankUps;
  if (type == kind::MISSION_PARAMETER && !mission.missionParameters.empty()) {
    auto it = a.raceCounts.find(mission.missionParameters.front());
    return it == a.raceCounts.end() ? 0 : std::max(it->second, 0);
  }
  return 0;
}

const DataLicenseLevel* CurrentLevel(const PlayerIdentity& player, const StaticDataBlob& data) {
  return data.license.GetLevel(player.licenseState.currentLevel);
}

}  // namespace

void EnterLicenceLevel(PlayerIdentity& player, const StaticDataBlob& data, size_t index) {
  auto& levels = data.license.levels;
  if (index >= levels.size()) return;
  auto& state = player.licenseState;
  state.currentLevel = levels[index].id;
  state.claimed = false;
  // Must come before the entries are listed: an id already in the map would keep its old progress
  // and claim.
  state.missionProgress.clear();
  CompleteLicenceEntries(player, data);
}

bool CompleteLicenceEntries(PlayerIdentity& player, const StaticDataBlob& data) {
  auto* level = CurrentLevel(player, data);
  if (!level) return false;
  bool changed = false;
  for (auto& mission : level->missions) {
    // An entry that already exists is left untouched, so repeated calls keep progress and claims.
    auto [entry, added] = player.licenseState.missionProgress.try_emplace(mission.missionId);
    changed = changed || added;
    if (mission.missionType != licence_mission::LEAGUE_RANK || entry->second.claimed) continue;
    // Progress is capped at the target and never falls: with progress 2, target 3 and league index
    // 5 it becomes 3, and a later index of 1 leaves it at 3.
    int32_t reached = std::max(entry->second.progress, std::min(LeagueIndex(player, data), mission.targetValue));
    changed = changed || reached != entry->second.progress;
    entry->second.progress = reached;
  }
  return changed;
}

bool AdvanceLicence(PlayerIdentity& player, const StaticDataBlob& data, const LicenceActivity& activity) {
  auto* level = CurrentLevel(player, data);
  if (!level) return false;
  // League missions move only here, since Steps gives 0 for them.
  bool moved = CompleteLicenceEntries(player, data);
  for (auto& mission : level->missions) {
    auto& entry = player.licenseState.missionProgress[mission.missionId];
    if (entry.claimed || entry.progress >= mission.targetValue) continue;
    int32_t steps = Steps(mission, activity);
    if (steps <= 0) continue;
    // Added in 64 bits so a large step cannot overflow before the cap: 4 plus 3 with target 5
    // gives 5.
    entry.progress = static_cast<int32_t>(std::min<int64_t>(int64_t{entry.progress} + steps, mission.targetValue));
    moved = true;
  }
  return moved;
}

}  // namespace dravik::server
