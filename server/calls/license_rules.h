// The licence on the server: entering a level lists its missions, what the player does (races, car
// upgrades) moves the current level's missions on, and claims pay a finished mission or the level.
#pragma once

#include <map>
#include <string>

#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"

namespace dravik::server {

// The mission kinds the server counts. Any other kind stays where it is.
namespace licence_mission {
inline constexpr std::string_view QUALIFIER = "QUALIFIER";  // races won outside the first-time flow
inline constexpr std::string_view WIN_RACES = "WIN_RACES";
inline constexpr std::string_view FINISH_RACES = "FINISH_RACES";
inline constexpr std::string_view MISSION_PARAMETER = "MISSION_PARAMETER";  // a race count, named by the first parameter
inline constexpr std::string_view UPGRADE = "UPGRADE";                      // stat levels bought
inline constexpr std::string_view RANK_UP = "RANK_UP";                      // car ranks bought
inline constexpr std::string_view LEAGUE_RANK = "league_rank";              // the league list's index reached
}  // namespace licence_mission

// What one call did that missions may count.
struct LicenceActivity {
  bool raceFinished = false;
  bool raceWon = false;
  std::map<std::string, int32_t> raceCounts;  // by mission parameter wire name
  int32_t statUpgrades = 0;
  int32_t rankUps = 0;
};

// Makes the level at `index` current: its claim open and one entry for each of its missions, a
// standing mission (the league reached) starting where the player already is.
void EnterLicenceLevel(PlayerIdentity& player, const StaticDataBlob& data, size_t index);
// Lists a missing entry for every mission of the current level (an older account's state) and
// brings standing missions up to date. True when anything changed.
bool CompleteLicenceEntries(PlayerIdentity& player, const StaticDataBlob& data);
// Moves the current level's unclaimed missions on; progress never passes the target. True when the state changed.
bool AdvanceLicence(PlayerIdentity& player, const StaticDataBlob& data, const LicenceActivity& activity);

}  // namespace dravik::server
