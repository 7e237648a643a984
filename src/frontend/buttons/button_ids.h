// The ids of the controls that the first-time flow finds, highlights and locks, in four groups: the
// main tab buttons, the main tab and header, overlay pages, and prefixes of controls made per item
// (the item's id or an upper-case tab name follows the prefix at run time).
//
//   raceButton->buttonId = std::string(ButtonIds::Main::MAIN_RACE);
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::ButtonIds {

using Id = std::string_view;

struct Tab {
  static constexpr Id MAIN = "TAB_MAIN", GARAGE = "TAB_GARAGE", EVENTS = "TAB_EVENTS", SHOP = "TAB_SHOP",
                      TEAMS = "TAB_TEAMS";
  static std::span<const Id> Members();
};

struct Main {
  static constexpr Id MAIN_RACE = "MAIN_RACE", MAIN_CAREER = "MAIN_CAREER", HEADER_BACK = "HEADER_BACK",
                      HEADER_SETTINGS = "HEADER_SETTINGS", HEADER_PROFILE = "HEADER_PROFILE",
                      LEAGUE_WIDGET = "LEAGUE_WIDGET", SEASON_WIDGET = "SEASON_WIDGET", CAR_WIDGET = "CAR_WIDGET",
                      RANKING_WIDGET = "RANKING_WIDGET";
  static std::span<const Id> Members();
};

struct Overlay {
  static constexpr Id CAR_RANK_UPGRADE = "RANK_UPGRADE", CAR_STAT_UPGRADE = "STAT_UPGRADE",
                      RESULTS_REWARDS_NEXT = "RESULTS_REWARDS_NEXT", GARAGE_LEVEL = "GARAGE_LEVEL",
                      GUALIFIER_PROGRESS = "QUALIFIER_PROGRESS", CAR_MASTERY = "CAR_MASTERY",
                      LICENSE_PROGRESS = "LICENSE_PROGRESS", LICENSE_REWARD = "LICENSE_REWARD";
  static std::span<const Id> Members();
};

struct Dynamic {
  static constexpr Id UPGRADE_CAR = "UPGRADE_CAR_", UPGRADE_TAB = "UPGRADE_TAB_", UPGRADE_TYPE = "UPGRADE_TYPE_",
                      INSTALL_PART = "INSTALL_PART_", CAREER_MISSION = "CAREER_MISSION_",
                      CAREER_REWARD = "CAREER_REWARD_", PROFILE_TAB = "PROFILE_TAB_",
                      LICENSE_CLAIM = "LICENSE_CLAIM_", LICENSE_GOTO = "LICENSE_GOTO_",
                      LICENSE_MISSION = "LICENSE_MISSION_";
  static std::span<const Id> Members();
};

// The values of one group, in declaration order.
template <class Group>
std::vector<std::string> ReadMembers() {
  std::vector<std::string> out;
  for (auto m : Group::Members()) out.emplace_back(m);
  return out;
}
// The id equals a value of one group exactly.
template <class Group>
bool IsButtonType(std::string_view id) {
  for (auto m : Group::Members())
    if (m == id) return true;
  return false;
}
// The id equals a value of any group (a prefix with a suffix behind it does not).
bool IsValidButtonId(std::string_view id);

}  // namespace dravik::ButtonIds
