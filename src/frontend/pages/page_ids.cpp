/*
 * Backs the membership tests of the page ids: Members() gives a span over a fixed array, and
 * IsPageType walks it comparing text. The arrays repeat the header's constants by hand, so a new
 * id must be added in both places; one missing here is still a usable constant but fails
 * IsValidPageId.
 */
#include "frontend/pages/page_ids.h"

#include <array>

namespace dravik::PageIds {

std::span<const Id> Main::Members() {
  // The size is written out, so a sixth name needs 6 here. Static storage keeps the returned span
  // valid after the call.
  static constexpr std::array<Id, 5> M{MAIN, GARAGE, EVENTS, SHOP, TEAMS};
  return M;
}

// "QUALIFIER" is listed here and in Popup with the same text, so IsPageType answers true for both
// groups.
std::span<const Id> Overlay::Members() {
  static constexpr std::array M{PROFILE, CAR_UPGRADE, SETTINGS, MATCHMAKE, CAREER, SEASON, PLAYER_CARD,
                                PLAYER_EDIT, NO_FUEL, PLAYER_MESSAGES, PVP_LEAGUE, LEAGUE_END, NEW_LEAGUE,
                                TEAM_LEADERBOARD, TEAM_OVERVIEW, TEAM_SETTINGS, TEAM_INFO, TEAMS_SEASON_END,
                                FTUE_CHAR_SELECT, FTUE_CAR_SELECT, GARAGE_LEVELUP, CAR_UNLOCK, FTUE_CUSTOM_CAR_PAGE,
                                QUALIFIER_PROGRESS, QUALIFIER, TWOSTAGE_RATING, TWOSTAGE_REPORT, LANDSCAPE_SELECT,
                                MENTOR_INFO, LOYALTY_TRACK, GARAGE_LEVEL, ACTIVE_PERKS, RANKING_INFO, DYNAMIC_POPUP,
                                EVENT_POPUP, EVENT_INFO, EVENT_PHASE_COMPLETE, EVENT_CODE_ENTRY_REWARDS,
                                EVENT_LANDING, EVENT_PURCHASE, EVENT_TIERS, POPUP_PURCHASE,
                                FULL_SCREEN_SPECIAL_OFFER, STANDALONE_CAR_VIEW, Zelva_GAMEPLAY, Zelva_HOWTOPLAY,
                                Zelva_RETRY, Zelva_CLAIM, Zelva_ENTRY, BLACK_MARKET};
  return M;
}

std::span<const Id> Popup::Members() {
  static constexpr std::array M{CONFIRMATION, DEBUG_SERVER, LOOTBOX, MENTOR, TUTORIAL, GENERIC,
                                Idrun_LOGIN, PRIVACY_SETTINGS, INPUT_POPUP, ATT_CONSENT, HOWTOPLAY_COMIC, QUALIFIER};
  return M;
}

std::span<const Id> Tab::Members() {
  static constexpr std::array M{GARAGE_UPGRADE_POWER, GARAGE_UPGRADE_TUNING, GARAGE_UPGRADE_CUSTOMIZATION};
  return M;
}

// Compares the text, not the constant's name: "SETTINGS_OVERLAY" passes, "SETTINGS" does not, and
// neither does the sub-tab "MENU_UPGRADE_POWER".
bool IsValidPageId(std::string_view id) {
  return IsPageType<Main>(id) || IsPageType<Overlay>(id) || IsPageType<Popup>(id);
}

}  // namespace dravik::PageIds
