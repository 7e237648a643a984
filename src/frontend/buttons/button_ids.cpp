/*
 * Keeps each group's ids in a static array and hands it out as a span, which the header's
 * ReadMembers and IsButtonType templates walk.
 */
#include "frontend/buttons/button_ids.h"

#include <array>

namespace dravik::ButtonIds {

std::span<const Id> Tab::Members() {
  // Static storage keeps the span valid after the call returns. A constant added to the struct is
  // recognised only once it is listed in its array too.
  static constexpr std::array M{MAIN, GARAGE, EVENTS, SHOP, TEAMS};
  return M;
}

std::span<const Id> Main::Members() {
  static constexpr std::array M{MAIN_RACE,     MAIN_CAREER,   HEADER_BACK, HEADER_SETTINGS, HEADER_PROFILE,
                                LEAGUE_WIDGET, SEASON_WIDGET, CAR_WIDGET,  RANKING_WIDGET};
  return M;
}

std::span<const Id> Overlay::Members() {
  static constexpr std::array M{CAR_RANK_UPGRADE, CAR_STAT_UPGRADE,   RESULTS_REWARDS_NEXT, GARAGE_LEVEL,
                                GUALIFIER_PROGRESS, CAR_MASTERY,      LICENSE_PROGRESS,     LICENSE_REWARD};
  return M;
}

std::span<const Id> Dynamic::Members() {
  static constexpr std::array M{UPGRADE_CAR,   UPGRADE_TAB,   UPGRADE_TYPE,  INSTALL_PART, CAREER_MISSION,
                                CAREER_REWARD, PROFILE_TAB,   LICENSE_CLAIM, LICENSE_GOTO, LICENSE_MISSION};
  return M;
}

bool IsValidButtonId(std::string_view id) {
  // Dynamic ids match as bare prefixes: "UPGRADE_CAR_" passes, "UPGRADE_CAR_7" does not.
  return IsButtonType<Tab>(id) || IsButtonType<Main>(id) || IsButtonType<Overlay>(id) || IsButtonType<Dynamic>(id);
}

}  // namespace dravik::ButtonIds
