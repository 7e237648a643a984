// The main menu's five tabs ("MAIN", "GARAGE", "EVENTS", "SHOP", "TEAMS") and their bar. Exactly one tab
// is current; a switch slides the new page in from the side while the old one slides out and fades,
// moves the menu camera to the new tab's world-space page and animates the bar's buttons. Overlay pages
// open above the tabs through the page stack, which reads the current tab page as its base.
#pragma once

#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "frontend/menuscene/world_space_page.h"
#include "frontend/pages/page_hooks.h"
#include "frontend/tabs/main_tab_button.h"
#include "frontend/tabs/main_view_page.h"
#include "toolbox/core/singleton.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik {

class MainTabs : public Singleton<MainTabs>, public IMainTabs, public IAndroidBackButtonListener {
 public:
  static constexpr const char* DEFAULT_PAGE = "MAIN";

  struct Tab {
    Ref<MainTabButton> button;
    Ref<MainViewPage> uiPage;
    Ref<WorldSpacePage> worldspacePage;  // may be empty
    std::string Id() const { return uiPage ? uiPage->PageId() : std::string(); }
  };

  std::vector<Tab> tabs;  // in bar order
  Curve transitionCurve = Curve::EaseInOut(0, 0, 1, 1);
  float transitionDuration = 1;  // seconds

  // The current tab's page; none without an instance or a tab.
  static Ref<Page> GetCurrentUIPage();
  // Like the current page, but none while a switch (or its first frame) runs.
  static Ref<Page> ActivePage();
  static void SetVisibleStatic(bool visible);
  // The menu camera exists and has loaded its diorama.
  static bool Initialized();
  // What a fade into the main menu waits for before it clears: Initialized, in a menu scene that has
  // tabs (one without them has no camera to wait for).
  static bool ReadyToShow() { return !HasInstance() || Initialized(); }

  // IMainTabs
  Ref<Page> CurrentUIPage() const override;
  void SetVisible(bool visible) override;
  bool ActivateTab(const std::string& id, const std::string& extraParam) override;

  const Tab* FindTab(const std::string& id) const;
  int GetIndexOfPage(const Page* page) const;
  void ShowWorldspacePage(const Tab& tab);
  void HideWorldspacePage(const Tab& tab);
  bool Transitioning() const { return transitioning || inTransitionPredelay || isPreviousPageTransitioning; }
  bool IsVisible() const { return visible; }

  void OnBackKeyPressed() override;
  std::string ListenerName() const override { return Owner().Name(); }
  // Quits the game (the bar's exit button).
  void cb_ClickApply();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Task task_ActivateTabDelayed(Tab tab, std::string extraParam);
  float Width() const;
  void PlacePage(const Tab& tab, float x);
  static void SetPageVisible(const Tab& tab, bool visible);
  int IndexOf(const Tab& tab) const;

  Tab currentTab, previousTab;
  bool transitioning = false;
  bool inTransitionPredelay = false;
  float transitionTimer = 0;
  bool isPreviousPageTransitioning = false;
  bool transitionToLeft = false;
  bool visible = true;
  bool listening = false;
};

}  // namespace dravik
