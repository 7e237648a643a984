#include "frontend/pages/menu_redirect.h"

#include <algorithm>

#include "data/player/player_identity.h"
#include "engine/core/world.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "online/connection_manager.h"
#include "toolbox/core/scenes.h"

namespace dravik {
namespace {
TaskHandle& Retry() {
  static TaskHandle retry;
  return retry;
}
}  // namespace

bool MenuRedirect::HasFeatureFlags(const std::vector<FeatureFlag>& flags) {
  auto* player = TryGetCache<PlayerIdentity>();
  if (!player) return false;
  auto own = player->Flags();
  return std::all_of(flags.begin(), flags.end(),
                     [&](FeatureFlag f) { return std::find(own.begin(), own.end(), f) != own.end(); });
}

bool MenuRedirect::SetRedirect(std::string pageId, std::string extraParam) {
  if (PageManager::HasInstance()) {
    auto& pages = *PageManager::Instance();
    auto top = pages.TopmostPage();
    bool stacked = pages.IsInStack({pageId});
    if (stacked || (top && top->PageId() == pageId)) {
      if (!extraParam.empty() && top) top->Navigate(extraParam);
      return true;
    }
    if (!HasFeatureFlags(pages.GetRequiredFlags(pageId))) return false;
  } else if (!HasFeatureFlags({})) {
    return false;
  }
  redirectData = RedirectData{std::move(pageId), std::move(extraParam)};
  CheckRedirect();
  return true;
}

void MenuRedirect::ScheduleRetry() {
  if (Retry().IsRunning() || !PageManager::HasInstance()) return;
  // On the page manager, so the retry ends with the menu scene.
  Retry() = PageManager::Instance()->Invoke(RETRY_SECONDS, [] {
    Retry() = {};
    CheckRedirect();
  });
}

void MenuRedirect::CheckRedirect() {
  if (!redirectData) return;
  if (World::Get().Scenes().ActiveName() != Scenes::START_MENU || !PageManager::HasInstance()) return;
  auto& pages = *PageManager::Instance();
  auto* tabs = pages.MainTabs();
  if (!tabs) return;
  // A tab switch is running: try again once it has ended.
  if (!tabs->CurrentUIPage()) {
    ScheduleRetry();
    return;
  }
  const std::string id = redirectData->pageId;
  bool isTab = PageIds::IsPageType<PageIds::Main>(id);
  bool isOverlay = PageIds::IsPageType<PageIds::Overlay>(id);
  // An overlay that no page carries yet pops nothing: its id may come from server data.
  if (isOverlay && !pages.IsPageRegistered(id)) {
    ScheduleRetry();
    return;
  }
  for (auto top = pages.TopmostPage(); pages.Depth() > 0 && top && top->Type() != PageType::MainPage;
       top = pages.TopmostPage()) {
    if (top->PageId() == id) {
      redirectData.reset();
      return;
    }
    // A dialog that only its buttons close keeps its action: the redirect waits for the answer.
    if (top->ClosesOnlyByButtons()) {
      ScheduleRetry();
      return;
    }
    pages.Pop(top->PageId());
  }
  if (isTab) {
    auto current = tabs->CurrentUIPage();
    if (!current || (current->PageId() != id && !tabs->ActivateTab(id, redirectData->extraParam))) {
      ScheduleRetry();
      return;
    }
  } else if (isOverlay) {
    pages.Push(id, redirectData->extraParam);
  }
  redirectData.reset();
}

}  // namespace dravik
