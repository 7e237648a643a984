/*
 * Runs the switch between the main menu's tab pages. ActivateTab accepts or refuses a request and
 * starts a task that swaps the current and previous tab, waits a frame, sets the new page beside
 * the old one and wakes it. Update then slides and fades both until the timer runs out, and puts
 * the old page to rest. Three flags cover these stages, and a new switch is refused while one of
 * them is set. Current and previous are copies of the entries in tabs, matched by their page.
 */
#include "frontend/tabs/main_tabs.h"

#include "analytics/catalogue/analytics_hit.h"
#include "audio/ui_sounds.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "frontend/menuscene/menu_camera_controller.h"
#include "frontend/pages/menu_redirect.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "toolbox/ui/canvas_group_extension.h"

namespace dravik {

Ref<Page> MainTabs::GetCurrentUIPage() { return HasInstance() ? Instance()->CurrentUIPage() : Ref<Page>(); }

Ref<Page> MainTabs::ActivePage() {
  if (!HasInstance()) return {};
  auto& tabs = Require();
  // isPreviousPageTransitioning is left out here. Update clears these two before it calls the
  // closing page's hooks, so the hooks already get the new page.
  if (tabs.transitioning || tabs.inTransitionPredelay) return {};
  return tabs.CurrentUIPage();
}

void MainTabs::SetVisibleStatic(bool value) {
  if (HasInstance()) Instance()->SetVisible(value);
}

bool MainTabs::Initialized() {
  return MenuCameraController::HasInstance() && MenuCameraController::Instance()->Initialized();
}

Ref<Page> MainTabs::CurrentUIPage() const { return currentTab.uiPage; }

void MainTabs::SetVisible(bool value) {
  visible = value;
  if (auto group = Owner().Get<ui::CanvasGroup>()) CanvasGroupExtension::Ext_SetVisiblity(*group, value);
  for (auto& tab : tabs)
    if (tab.uiPage)
      if (auto group = tab.uiPage->CanvasGroup()) CanvasGroupExtension::Ext_SetVisiblity(*group, value);
}

const MainTabs::Tab* MainTabs::FindTab(const std::string& id) const {
  for (auto& tab : tabs)
    if (tab.Id() == id) return &tab;
  return nullptr;
}

int MainTabs::GetIndexOfPage(const Page* page) const {
  for (size_t i = 0; i < tabs.size(); ++i)
    if (page && tabs[i].uiPage.Get() == page) return static_cast<int>(i);
  return -1;
}

int MainTabs::IndexOf(const Tab& tab) const { return GetIndexOfPage(tab.uiPage.Get()); }

void MainTabs::ShowWorldspacePage(const Tab& tab) {
  if (tab.worldspacePage) tab.worldspacePage->Activate();
}

void MainTabs::HideWorldspacePage(const Tab& tab) {
  if (tab.worldspacePage) tab.worldspacePage->Deactivate();
}

float MainTabs::Width() const {
  auto rect = Owner().Get<ui::Rect>();
  float w = rect ? rect->Size().x : 0;
  // A rect without a size would put the pages on top of each other, so a width of 1080 is used
  // instead.
  return w > 0 ? w : 1080;
}

void MainTabs::PlacePage(const Tab& tab, float x) {
  if (!tab.uiPage) return;
  if (auto rect = tab.uiPage->SlideRect()) rect->SetAnchoredPosition({x, 0});
}

void MainTabs::SetPageVisible(const Tab& tab, bool on) {
  if (!tab.uiPage) return;
  if (auto group = tab.uiPage->SlideGroup()) CanvasGroupExtension::Ext_SetVisiblity(*group, on);
}

void MainTabs::Start() {
  if (auto* found = FindTab(DEFAULT_PAGE)) currentTab = previousTab = *found;
  float width = Width();
  int current = IndexOf(currentTab);
  for (size_t i = 0; i < tabs.size(); ++i) {
    // Pages stand in bar order around the current one: at width 1080 with index 1 current, the
    // first three lie at -1080, 0 and 1080.
    PlacePage(tabs[i], width * static_cast<float>(static_cast<int>(i) - current));
    if (tabs[i].button) tabs[i].button->SetSelected(tabs[i].uiPage == currentTab.uiPage);
  }
  for (auto& tab : tabs)
    if (tab.uiPage != currentTab.uiPage) SetPageVisible(tab, false);
  if (currentTab.uiPage) {
    SetPageVisible(currentTab, true);
    currentTab.uiPage->OnShow({});
    currentTab.uiPage->OnFocusGained();
    ShowWorldspacePage(currentTab);
  }
  if (PageManager::HasInstance()) PageManager::Instance()->UpdateMenuCameraState(currentTab.uiPage);
  // The tabs listen to the back key before a redirect opens its page, so that the page lies above
  // them and the key closes it.
  AndroidBackListener::AddListener(this);
  listening = true;
  MenuRedirect::CheckRedirect();
}

void MainTabs::OnDestroy() {
  // The flag is set in Start, so an instance destroyed before it started has no listener to
  // remove.
  if (listening) AndroidBackListener::RemoveListener(this);
  listening = false;
  Singleton::OnDestroy();
}

bool MainTabs::ActivateTab(const std::string& id, const std::string& extraParam) {
  if (inTransitionPredelay || transitioning || isPreviousPageTransitioning) return false;
  const Tab* found = FindTab(id);
  if (!found) return true;
  // The task works on its own copy, not on a pointer into tabs.
  Tab tab = *found;
  // Opening a tab is looking at what its features brought.
  if (auto data = tab.button ? tab.button->ButtonData() : Ref<UIButtonData>())
    for (auto flag : data->requiredFlags)
      AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Feature, {std::string(json::EnumToString(flag))});
  // This comes before the same-tab check, so choosing the open tab again is still reported and
  // still clears its markers.
  AnalyticsHit::EnterMenu(id);
  if (tab.uiPage == currentTab.uiPage) return false;
  UISounds::Play(AudioEnum::PageChange);
  // The buttons are switched before the task starts, because the task overwrites currentTab and
  // the old button could no longer be reached through it.
  if (currentTab.button) currentTab.button->SetSelected(false);
  if (tab.button) tab.button->SetSelected(true);
  StartTask(task_ActivateTabDelayed(tab, extraParam));
  return true;
}

// Both parameters are taken by value: the coroutine resumes a frame later, when the caller's
// references may be gone.
Task MainTabs::task_ActivateTabDelayed(Tab tab, std::string extraParam) {
  Tab closing = currentTab;
  previousTab = currentTab;
  currentTab = tab;
  isPreviousPageTransitioning = true;
  if (PageManager::HasInstance()) PageManager::Instance()->UpdateMenuCameraState(tab.uiPage);
  inTransitionPredelay = true;
  co_await EndOfFrame{};

  transitioning = true;
  ShowWorldspacePage(tab);
  float width = Width();
  // The new page and the idle ones are parked two widths to the left, outside the slide, which
  // stays within one width of the middle. The closing page keeps its place.
  for (auto& other : tabs)
    if (other.uiPage != closing.uiPage) PlacePage(other, -2 * width);
  transitionTimer = transitionDuration;
  transitionToLeft = IndexOf(closing) < IndexOf(tab);
  // Going from index 0 to 1 the page starts at +width and moves left; going from 1 to 0 it starts
  // at -width and moves right.
  PlacePage(tab, transitionToLeft ? width : -width);
  if (closing.uiPage) HideWorldspacePage(closing);
  inTransitionPredelay = false;
  SetPageVisible(tab, true);
  if (tab.uiPage) {
    // The new page is shown and focused before the slide, while the old one gets OnFocusLost and
    // OnHide after it, so the two overlap.
    tab.uiPage->OnShow(extraParam);
    tab.uiPage->OnFocusGained();
  }
  MenuRedirect::CheckRedirect();
}

void MainTabs::Update() {
  if (!transitioning) return;
  transitionTimer -= Time::Delta();
  if (transitionTimer <= 0) {
    transitionTimer = 0;
    transitioning = false;
  }
  float width = Width();
  // p is the share of the way still to go, from 1 down to 0. Halfway at width 1080, moving left, p
  // is 0.5: the new page is at 540, the old one at -540, and both have alpha 0.5. A duration of
  // 0.01 or less gives 0, which avoids the division and jumps to the end.
  float p = transitionDuration > 0.01f ? 1 - transitionCurve.Evaluate(1 - transitionTimer / transitionDuration) : 0;
  auto opening = currentTab, closing = previousTab;
  bool closes = closing.uiPage && closing.uiPage != opening.uiPage;
  PlacePage(opening, transitionToLeft ? p * width : -p * width);
  if (auto group = opening.uiPage ? opening.uiPage->SlideGroup() : Ref<ui::CanvasGroup>()) group->alpha = 1 - p;
  if (closes) {
    PlacePage(closing, transitionToLeft ? p * width - width : width - p * width);
    if (auto group = closing.uiPage->SlideGroup()) group->alpha = p;
  }
  if (transitioning) return;
  int open = IndexOf(opening);
  // Brings the parked pages back to their places in the row.
  for (size_t i = 0; i < tabs.size(); ++i) PlacePage(tabs[i], width * static_cast<float>(static_cast<int>(i) - open));
  SetPageVisible(opening, true);
  // Cleared before the hooks below, so that a page may ask for another tab from them. The local
  // copies keep naming the same two pages even then.
  isPreviousPageTransitioning = false;
  if (closes) {
    SetPageVisible(closing, false);
    closing.uiPage->OnFocusLost();
    closing.uiPage->OnHide();
  }
}

void MainTabs::OnBackKeyPressed() {
  // With overlay pages on the stack the tabs leave the key alone.
  if (!PageManager::HasInstance() || PageManager::Instance()->Depth() > 0) return;
  if (currentTab.Id() == DEFAULT_PAGE || Transitioning()) return;
  ActivateTab(DEFAULT_PAGE, {});
}

void MainTabs::cb_ClickApply() {
  if (World::Exists()) World::Get().RequestQuit();
}

}  // namespace dravik
