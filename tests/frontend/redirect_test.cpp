/*
 * Sends redirects to pages of the menu and checks what they leave on the page stack. MenuRedirect
 * refuses a target when no player is cached or a required flag is missing; otherwise it holds the
 * target until the menu scene is active, the tabs are not switching and no button-only dialog is
 * open. It then activates a tab, or closes the open overlays and pushes the wanted one, or only
 * navigates when that page is already on top. A separate test matches button ids against their
 * groups.
 */
#include <gtest/gtest.h>

#include "data/player/player_identity.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/pages/menu_redirect.h"
#include "frontend/pages/page_ids.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/tabs/main_tabs.h"
#include "frontend/tabs/main_view_page.h"
#include "frontend_fixture.h"
#include "online/connection_manager.h"
#include "toolbox/core/scenes.h"

namespace dravik::testing {
namespace {

// Main tabs that can be mid-switch, and a page that records Navigate.
class SwitchingTabs : public Component, public IMainTabs {
 public:
  std::vector<Ref<Page>> pages;
  Ref<Page> current;
  bool switching = false;
  std::vector<std::string> activated;
  // There is no current page during a switch, and ActivateTab refuses without recording anything,
  // so the redirect has to be tried again.
  Ref<Page> CurrentUIPage() const override { return switching ? Ref<Page>() : current; }
  void SetVisible(bool) override {}
  bool ActivateTab(const std::string& id, const std::string& extra) override {
    if (switching) return false;
    // Logged as the id alone or as id:extra, for example EVENTS:WEEKLY. An id without a page is
    // logged and accepted too, and current stays as it was.
    activated.push_back(id + (extra.empty() ? "" : ":" + extra));
    for (auto& p : pages)
      if (p->PageId() == id) current = p;
    return true;
  }
};

class NavigatedPage : public Page {
 public:
  std::vector<std::string> navigated;
  void Navigate(const std::string& extra) override { navigated.push_back(extra); }
};

class RedirectTest : public FrontendTest {
 protected:
  RedirectTest() {
    // The redirect is held statically and outlives a test, so it is cleared here and in the
    // destructor.
    MenuRedirect::Clear();
    connection = Object::Create("Connection")->Add<ConnectionManager>();
    switching = Object::Create("Tabs2")->Add<SwitchingTabs>();
    manager->SetMainTabs(Ref<IMainTabs>(switching.Get()));
    for (auto id : {PageIds::Main::MAIN, PageIds::Main::EVENTS, PageIds::Main::GARAGE})
      switching->pages.push_back(MakePage(std::string(id), PageType::MainPage));
    switching->current = switching->pages[0];
    settings = MakePage(std::string(PageIds::Overlay::SETTINGS), PageType::Fullscreen);
    teams = MakePage(std::string(PageIds::Overlay::TEAM_INFO), PageType::Fullscreen);
    confirm = Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
  }
  ~RedirectTest() override { MenuRedirect::Clear(); }

  void CachePlayer(std::vector<std::string> flags = {}) {
    PlayerIdentity player;
    player.flags = std::move(flags);
    connection->SetCache(player);
  }
  void EnterMenuScene() {
    world.Scenes().Register(std::string(Scenes::START_MENU), [](Scene&) {});
    // Loaded additively, so the stack, tabs and pages made by the fixture stay; an empty scene
    // under the menu's name is enough for the redirect to go ahead.
    world.Scenes().LoadNow(std::string(Scenes::START_MENU), LoadMode::Additive);
    world.Scenes().SetActive(std::string(Scenes::START_MENU));
  }

  Ref<ConnectionManager> connection;
  Ref<SwitchingTabs> switching;
  Ref<Page> settings, teams;
  Ref<ConfirmationPage> confirm;
};

TEST_F(RedirectTest, WaitsForTheMenuThenSwitchesTabOrClearsOverlaysAndPushes) {
  EXPECT_FALSE(MenuRedirect::SetRedirect(std::string(PageIds::Main::EVENTS))) << "no player state is cached";
  EXPECT_FALSE(MenuRedirect::HasRedirect());
  CachePlayer();
  // Set in a race scene: kept until the menu is up.
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Main::EVENTS), "WEEKLY"));
  EXPECT_TRUE(MenuRedirect::HasRedirect());
  EnterMenuScene();
  MenuRedirect::CheckRedirect();
  EXPECT_EQ(switching->activated, (std::vector<std::string>{"EVENTS:WEEKLY"}));
  EXPECT_FALSE(MenuRedirect::HasRedirect());

  // Over a full-screen overlay and a dialog: both close, then the overlay opens.
  manager->Push(PageIds::Overlay::SETTINGS);
  manager->Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION)->InitOk("T", {}, "C", {}, {});
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Overlay::TEAM_INFO)));
  // No step is needed: in the menu, with nothing in the way, the redirect is carried out inside
  // SetRedirect.
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"TEAM_INFO"}));

  // During a tab switch a tab redirect is retried until the switch has ended.
  manager->Clear();
  switching->switching = true;
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Main::GARAGE)));
  // The redirect must outlast refused tries; once the switch ends, 0.15 seconds have to be enough
  // for the next one.
  StepSeconds(0.35);
  EXPECT_TRUE(MenuRedirect::HasRedirect());
  switching->switching = false;
  StepSeconds(0.15);
  EXPECT_FALSE(MenuRedirect::HasRedirect());
  EXPECT_EQ(switching->activated.back(), "GARAGE");
}

TEST_F(RedirectTest, ARedirectLeavesButtonOnlyDialogsAndUnknownOverlaysAlone) {
  CachePlayer();
  EnterMenuScene();
  // A network dialog keeps its action: the redirect waits for its answer.
  manager->Push(PageIds::Overlay::SETTINGS);
  int retried = 0;
  INetworkPopupHandler& handler = *manager;
  handler.ShowConfirmationPopup("T", {}, "C", {}, [&] { ++retried; }, "GENERAL_RETRY", {}, "GENERAL_CANCEL");
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Overlay::TEAM_INFO)));
  StepSeconds(0.5);
  // Settings stays too: nothing is closed until the way is clear, so waiting leaves the stack
  // whole.
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"SETTINGS_OVERLAY", "POPUP_CONFIRMATION"}));
  Tap(CentreOf(confirm->Owner().FindDeep("First", false)));
  EXPECT_EQ(retried, 1);
  StepSeconds(0.15);
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"TEAM_INFO"}));

  // An overlay that no page carries (server data) pops nothing while it waits, however long.
  manager->Clear();
  manager->Push(PageIds::Overlay::SETTINGS);
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Overlay::CAREER)));
  StepSeconds(1);
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"SETTINGS_OVERLAY"}));
  // Once the page exists the waiting redirect finds it, and only now is settings closed.
  MakePage(std::string(PageIds::Overlay::CAREER), PageType::Fullscreen);
  StepSeconds(0.15);
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"OVERLAY_CAREER"}));
}

// Back from a race the menu opens on the page the race asked for (the career map); the back key
// closes it as on any page, even though the tabs below started listening in the same frame.
TEST_F(RedirectTest, APageOpenedOnArrivalInTheMenuClosesWithTheBackKey) {
  CachePlayer();
  MakePage(std::string(PageIds::Overlay::CAREER), PageType::Fullscreen);
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Overlay::CAREER)));  // from the race scene
  EnterMenuScene();
  auto root = ui::Node::Root("MainTabs", 45);
  root.Fill();
  // Real tabs are needed here, as they listen for the back key themselves and could take it from
  // the page above.
  auto mainTabs = root.With<MainTabs>();
  mainTabs->tabs.push_back({.uiPage = Page::Create<MainViewPage>(MainViewPage::TabSetup("MAIN"))});
  manager->SetMainTabs(Ref<IMainTabs>(mainTabs.Get()));
  // Nothing calls CheckRedirect here: the frames in the menu have to deliver the redirect by
  // themselves.
  Step(2);
  ASSERT_EQ(manager->OpenPages(), (std::vector<std::string>{"OVERLAY_CAREER"}));
  Back();
  StepSeconds(0.5);
  EXPECT_TRUE(manager->OpenPages().empty()) << "the key reached the tabs below the page";
}

TEST_F(RedirectTest, ThePageOnTopOnlyNavigatesAndMissingFlagsRefuse) {
  CachePlayer({"EVENTS"});
  EnterMenuScene();
  auto career = Page::Create<NavigatedPage>({.id = std::string(PageIds::Overlay::CAREER), .type = PageType::Fullscreen});
  manager->Push(PageIds::Overlay::CAREER);
  // The page is on top already, so the extra goes to its Navigate and no second copy is pushed.
  // The next call has no extra and is accepted without calling Navigate, or the log would hold an
  // empty string as well.
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Overlay::CAREER), "MISSION_3"));
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Overlay::CAREER)));
  EXPECT_EQ(career->navigated, (std::vector<std::string>{"MISSION_3"}));
  EXPECT_FALSE(MenuRedirect::HasRedirect());

  Page::Create<Page>({.id = std::string(PageIds::Overlay::TEAM_OVERVIEW),
                                    .type = PageType::Fullscreen, .requiredFlags = {"TEAMS"}});
  // The cached player has EVENTS but not TEAMS, so the target is refused outright, not kept for
  // later as with a missing page.
  EXPECT_FALSE(MenuRedirect::SetRedirect(std::string(PageIds::Overlay::TEAM_OVERVIEW)));
  EXPECT_FALSE(MenuRedirect::HasRedirect());
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"OVERLAY_CAREER"}));
  CachePlayer({"EVENTS", "TEAMS"});
  EXPECT_TRUE(MenuRedirect::SetRedirect(std::string(PageIds::Overlay::TEAM_OVERVIEW)));
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"TEAM_OVERVIEW"}));
}

TEST(ButtonIdsTest, IdsMatchExactlyAndByGroup) {
  struct Case {
    std::string_view id;
    bool valid;
  };
  // Ids match whole and with case: UPGRADE_CAR_ is itself an id, not a prefix, so UPGRADE_CAR_7
  // fails.
  for (auto [id, valid] : {Case{"TAB_MAIN", true}, Case{"MAIN_RACE", true}, Case{"RANK_UPGRADE", true},
                           Case{"QUALIFIER_PROGRESS", true}, Case{"UPGRADE_CAR_", true}, Case{"UPGRADE_CAR_7", false},
                           Case{"CAR_RANK_UPGRADE", false}, Case{"", false}, Case{"tab_main", false}})
    EXPECT_EQ(ButtonIds::IsValidButtonId(id), valid) << id;
  EXPECT_TRUE(ButtonIds::IsButtonType<ButtonIds::Tab>("TAB_SHOP"));
  EXPECT_FALSE(ButtonIds::IsButtonType<ButtonIds::Main>("TAB_SHOP"));
  auto tabs = ButtonIds::ReadMembers<ButtonIds::Tab>();
  // The vectors are compared in order, so a member added or moved in Tab has to be changed here as
  // well.
  EXPECT_EQ(tabs, (std::vector<std::string>{"TAB_MAIN", "TAB_GARAGE", "TAB_EVENTS", "TAB_SHOP", "TAB_TEAMS"}));
}

}  // namespace
}  // namespace dravik::testing
