// The ids by which screens open each other, in four groups: the main tabs, overlays, popups, and the
// sub-tabs of the car upgrade page (which are not pages).
//
//   PageManager::Require().Push(PageIds::Overlay::SETTINGS);
#pragma once

#include <span>
#include <string_view>

namespace dravik::PageIds {

using Id = std::string_view;

struct Main {
  static constexpr Id MAIN = "MAIN", GARAGE = "GARAGE", EVENTS = "EVENTS", SHOP = "SHOP", TEAMS = "TEAMS";
  static std::span<const Id> Members();
};

struct Overlay {
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  static constexpr Id PROFILE = "PROFILE", CAR_UPGRADE = "OVERLAY_CAR_UPGRADE", SETTINGS = "SETTINGS_OVERLAY",
                      MATCHMAKE = "OVERLAY_MATCHMAKE", CAREER = "OVERLAY_CAREER", SEASON = "OVERLAY_SEASON",
                      PLAYER_CARD = "OVERLAY_PLAYER_CARD", PLAYER_EDIT = "OVERLAY_PLAYER_EDIT", NO_FUEL = "NO_FUEL",
                      PLAYER_MESSAGES = "PLAYER_MESSAGES", PVP_LEAGUE = "PVP_LEAGUE", LEAGUE_END = "LEAGUE_END",
                      NEW_LEAGUE = "NEW_LEAGUE", TEAM_LEADERBOARD = "TEAM_LEADERBOARD",
                      TEAM_OVERVIEW = "TEAM_OVERVIEW", TEAM_SETTINGS = "TEAM_SETTINGS", TEAM_INFO = "TEAM_INFO",
                      TEAMS_SEASON_END = "TEAMS_SEASON_END", FTUE_CHAR_SELECT = "CHAR_SELECT",
                      FTUE_CAR_SELECT = "SELECT_CAR", GARAGE_LEVELUP = "GARAGE_LEVELUP", CAR_UNLOCK = "CAR_UNLOCK",
                      FTUE_CUSTOM_CAR_PAGE = "FTUE_CUSTOM_CAR_PAGE", QUALIFIER_PROGRESS = "QUALIFIER_PROGRESS",
                      QUALIFIER = "QUALIFIER", TWOSTAGE_RATING = "TWOSTAGE_RATING",
                      TWOSTAGE_REPORT = "TWOSTAGE_REPORT", LANDSCAPE_SELECT = "LANDSCAPE_SELECT",
                      MENTOR_INFO = "MENTOR_INFO", LOYALTY_TRACK = "POPUP_LOYALTY_TRACK",
                      GARAGE_LEVEL = "GARAGE_LEVEL", ACTIVE_PERKS = "ACTIVE_PERKS", RANKING_INFO = "RANKING_INFO",
                      DYNAMIC_POPUP = "DYNAMIC_POPUP", EVENT_POPUP = "EVENT_POPUP", EVENT_INFO = "EVENT_INFO",
                      EVENT_PHASE_COMPLETE = "EVENT_PHASE_COMPLETE",
                      EVENT_CODE_ENTRY_REWARDS = "EVENT_CODE_ENTRY_REWARDS", EVENT_LANDING = "EVENT_LANDING",
                      EVENT_PURCHASE = "PURCHASE_EVENT_POINTS", EVENT_TIERS = "EVENT_TIERS",
                      POPUP_PURCHASE = "POPUP_PURCHASE", FULL_SCREEN_SPECIAL_OFFER = "FULL_SCREEN_SPECIAL_OFFER",
                      STANDALONE_CAR_VIEW = "STANDALONE_CAR_VIEW", Zelva_GAMEPLAY = "Zelva_GAMEPLAY",
                      Zelva_HOWTOPLAY = "Zelva_HOWTOPLAY", Zelva_RETRY = "Zelva_RETRY", Zelva_CLAIM = "Zelva_CLAIM",
                      Zelva_ENTRY = "Zelva_ENTRY", BLACK_MARKET = "BLACK_MARKET";
  // NOLINTEND(readability-identifier-naming)
  static std::span<const Id> Members();
};

struct Popup {
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  static constexpr Id CONFIRMATION = "POPUP_CONFIRMATION", DEBUG_SERVER = "DEBUG_SERVER",
                      LOOTBOX = "POPUP_LOOT_BOX", MENTOR = "MENTOR_DIALOG", TUTORIAL = "TUTORIAL",
                      GENERIC = "POPUP_GENERIC", Idrun_LOGIN = "Idrun_LOGIN", PRIVACY_SETTINGS = "PRIVACY_SETTINGS",
                      INPUT_POPUP = "INPUT_PAGE", ATT_CONSENT = "ATT_CONSENT", HOWTOPLAY_COMIC = "HOWTOPLAY_COMIC",
                      QUALIFIER = "QUALIFIER";
  // NOLINTEND(readability-identifier-naming)
  static std::span<const Id> Members();
};

// Sub-tabs of the car upgrade page; not page ids.
struct Tab {
  static constexpr Id GARAGE_UPGRADE_POWER = "MENU_UPGRADE_POWER", GARAGE_UPGRADE_TUNING = "MENU_UPGRADE_TUNING",
                      GARAGE_UPGRADE_CUSTOMIZATION = "MENU_UPGRADE_CUSTOMIZE";
  static std::span<const Id> Members();
};

// An id of the main tabs, overlays or popups (not the sub-tabs).
bool IsValidPageId(std::string_view id);
// An id of one group (Main, Overlay, Popup or Tab).
template <class Group>
bool IsPageType(std::string_view id) {
  for (auto m : Group::Members())
    if (m == id) return true;
  return false;
}

}  // namespace dravik::PageIds
