/*
 * Answers where the player is from live state, and clears that state or the stored data when the
 * game restarts. The queries combine the race seam, the active scene, the page stack and the
 * fader, and treat a missing manager as a plain answer instead of an error. ReloadGame resets what
 * runs in memory and ends by loading the preload scene. ClearData deletes what is stored and loads
 * nothing, so a caller that wants both must call both.
 */
#include "frontend/startup/session_helpers.h"

#include "analytics/cache/analytics_cache.h"
#include "analytics/consent/consent_management_helper.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "frontend/pages/menu_redirect.h"
#include "frontend/pages/messages/messages_page.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/rewards_popup.h"
#include "frontend/startup/startup_seams.h"
#include "frontend/tabs/main_tabs.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "online/connection_manager.h"
#include "online/identity/idrun_service.h"
#include "online/identity/user_cookie.h"
#include "online/login_manager.h"
#include "toolbox/core/global_data.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::SessionHelpers {

// Without a plugged race or a running session there is no state to compare, so the answer is false
// for every number.
bool IsInGameState(int state) {
  auto* race = StartUpSeams::RaceSession();
  auto current = race ? race->GameState() : std::nullopt;
  return current && *current == state;
}

bool IsInGameMode(GameMode mode) {
  auto* race = StartUpSeams::RaceSession();
  auto current = race ? race->ActiveGameMode() : std::nullopt;
  return current && *current == mode;
}

bool IsInMainMenu() { return World::Exists() && World::Get().Scenes().ActiveName() == MAIN_MENU_SCENE; }

// Looks through the whole stack, so a page covered by another one still counts as open.
bool IsPageOpen(std::string_view pageId) {
  return PageManager::HasInstance() && PageManager::Instance()->IsInStack({pageId});
}

bool HasNoPopups() {
  if (!MainTabs::ActivePage() || !PageManager::HasInstance()) return false;
  auto top = PageManager::Instance()->TopmostPage();
  return !top || top->Type() == PageType::MainPage || top->PageId() == PageIds::Overlay::CAREER;
}

// HasNoPopups has already made sure that the page manager exists. An empty stack passes that test
// but fails here, because a tab page must be on top.
bool IsInMainTab() {
  if (!IsInMainMenu() || !HasNoPopups()) return false;
  auto top = PageManager::Instance()->TopmostPage();
  return top && top->Type() == PageType::MainPage;
}

// The page must be alone: with a second page above or below it the depth is 2 and the answer is
// false.
bool HasSinglePopup(std::string_view pageId) {
  if (!MainTabs::ActivePage() || !PageManager::HasInstance()) return false;
  auto& pages = *PageManager::Instance();
  if (pages.Depth() != 1) return false;
  auto top = pages.TopmostPage();
  return top && top->PageId() == pageId;
}

bool HasFaded() { return !FullScreenFader::HasInstance() || !FullScreenFader::IsTransitioning(); }

// Stays true while the career overlay is on top, since HasNoPopups accepts that page.
bool AllowMainPopups() { return IsInMainMenu() && HasNoPopups() && HasFaded(); }

void ReloadGame() {
  auto* race = StartUpSeams::RaceSession();
  if (race) race->DisconnectRoom();
  if (auto* flow = StartUpSeams::FirstTimeFlow()) flow->Clear();
  MenuRedirect::Clear();
  // Waiting messages belong to this account; emptied first, so clearing the stack opens none of them.
  MessagesPage::ClearQueues();
  RewardsPopup::ClearQueues();
  if (PageManager::HasInstance()) PageManager::Instance()->Clear();
  PageManager::DropCarriedDialogs();
  if (ConnectionManager::HasInstance()) ConnectionManager::Instance()->Reset();
  if (LoginManager::HasInstance()) LoginManager::Instance()->Reset();
  if (race) race->ClearActiveSession();
  // A reload during a pause or slow motion must not start the next run frozen or slowed.
  Time::SetScale(1);
  // The step is 1/45 of a second, about 22 ms.
  Time::SetFixedDelta(DEFAULT_FIXED_STEP);
  GlobalData::ClearGlobalData();
  // Must stay last, so that the new scene starts after everything above has been reset.
  if (World::Exists()) World::Get().Scenes().Load(PRELOAD_SCENE);
}

void ClearData(bool userIdentity, bool userData, bool staticData) {
  if (userIdentity) {
    if (auto idrun = IdrunService::Instance()) idrun->ClearUser();
    UserCookie::Clear();
    ConsentManagementHelper::ClearConsents();
  }
  if (userData) {
    Settings::ClearAll();
    // Without plain preferences in use there is nothing kept to delete.
    if (HasPlainPreferences()) {
      auto& preferences = PlainPreferences();
      preferences.DeleteAll();
      preferences.Save();
    }
    AnalyticsCache::ClearDatas();
    AttentionMarkerManager::ClearData();
  }
  if (staticData) {
    // Works by exclusion: every secure storage group except these two is deleted, so a newly added
    // group is lost here unless it is listed too.
    SecureStorage::ClearStorageExcept({SecureStorage::GROUP_USER_DATA, SecureStorage::GROUP_APPLE_LOGIN});
    if (LoginManager::HasInstance()) LoginManager::Instance()->StaticData().Clear();
  }
  // The user data group needs both flags. Clearing only the identity or only the local data leaves
  // it in place, and the static data step above spares it as well.
  if (userIdentity && userData) SecureStorage::ClearStorageGroup(SecureStorage::GROUP_USER_DATA);
}

}  // namespace dravik::SessionHelpers
