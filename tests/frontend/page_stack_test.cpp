/*
 * Drives the page manager through pushes, pops, closes and destruction, and checks after each what
 * the player would see. Pages are registered first and then opened by id; the tests read back the
 * stack, drawing order, visibility and focus. The later tests follow what hangs on a page's show,
 * hide and focus: scene lighting that is swapped and restored, and home tab buttons that are
 * chosen anew. Render settings and the launch flavor are reached through static calls rather than
 * the fixture, so the tests that change them put defaults back at the end.
 */
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "frontend/pages/page_ids.h"
#include "frontend/tabs/main_page.h"
#include "frontend_fixture.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/core/scenes.h"

namespace dravik::testing {
namespace {

int Order(const Ref<Page>& page) { return page->Canvas()->sortingOrder; }
// All three must hold: a page that is opaque but lets touches through, or whose content is
// inactive, does not count as seen.
bool Seen(const Ref<Page>& page) {
  auto g = page->CanvasGroup();
  return g->alpha > 0 && g->blocksRaycasts && page->IsContentActive();
}

TEST_F(FrontendTest, PopupFullscreenPopupDrawInOrderAndTwoBacksBringAllBack) {
  auto tab = MakePage("MAIN", PageType::MainPage);
  // Gives the tab bar a current page, which gets the focus once the stack is empty.
  tabs->tab = tab;
  auto a = MakePage("A", PageType::Popup);
  auto b = MakePage("B", PageType::Fullscreen);
  auto c = MakePage("C", PageType::Popup);

  EXPECT_EQ(manager->Push("A"), a);
  EXPECT_EQ(manager->Push("B"), b);
  EXPECT_EQ(manager->Push("C"), c);
  EXPECT_FALSE(manager->Push("C")) << "a page is never stacked twice";
  EXPECT_FALSE(manager->Push("NOPE"));
  // The order is 50 plus the depth, counted from 1.
  EXPECT_EQ((std::vector<int>{Order(a), Order(b), Order(c)}), (std::vector<int>{51, 52, 53}));
  // The two refused pushes, C again and NOPE, have reported nothing.
  EXPECT_EQ(tabs->entered, (std::vector<std::string>{"A", "B", "C"}));
  // The full-screen B hides A and the tabs below it, while the popup C leaves B visible.
  EXPECT_FALSE(Seen(a));
  EXPECT_TRUE(Seen(b) && Seen(c));
  EXPECT_FALSE(tabs->visible);
  EXPECT_TRUE(c->HasFocus());
  EXPECT_FALSE(b->HasFocus());
  // The first page lies under the full-screen one and takes no touch; the top popup does.
  EXPECT_TRUE(HitAt({540, 960})->IsChildOf(c->Owner()));

  Back();
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(Seen(a)) << "popping the popup stops at the full-screen page";
  EXPECT_FALSE(tabs->visible);
  EXPECT_TRUE(b->HasFocus());
  Back();
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(Seen(a));
  EXPECT_TRUE(tabs->visible);
  EXPECT_TRUE(a->HasFocus());
  EXPECT_TRUE(HitAt({540, 960})->IsChildOf(a->Owner()));
  EXPECT_EQ(tabs->entered.size(), 3u) << "a pop sends no event";

  // Popped and pushed again at depth one, a page draws at 51.
  manager->Pop("A");
  EXPECT_TRUE(tab->HasFocus());
  manager->Push("C");
  // C drew at 53 before; the order follows the present depth, not the page or the number of pushes
  // so far.
  EXPECT_EQ(Order(c), 51);
}

// Pages that open and close others from their own show and hide.
class ChainPage : public Page {
 public:
  // pushOnShow stays set and acts at each show, whereas pushOnHide is used up by the first hide.
  std::string pushOnShow, pushOnHide;
  bool popOnShow = false;
  void OnShow(const std::string& extra) override {
    Page::OnShow(extra);
    // Runs inside the outer Push, before that call has returned, so the manager is entered again
    // halfway through its own work.
    if (!pushOnShow.empty()) PageManager::Instance()->Push(pushOnShow);
    if (popOnShow) PopSelf();
  }
  void OnHide() override {
    Page::OnHide();
    // The field is emptied before Push runs. Otherwise B's later hide, when it closes itself while
    // opening, would push C again and the stack would not end empty.
    if (!pushOnHide.empty()) PageManager::Instance()->Push(std::exchange(pushOnHide, {}));
  }
};

TEST_F(FrontendTest, PushAndPopFromShowAndHideKeepTheStackWhole) {
  auto a = MakePage<ChainPage>("A", PageType::Popup);
  auto b = MakePage<ChainPage>("B", PageType::Popup);
  auto c = MakePage<ChainPage>("C", PageType::Fullscreen);
  a->pushOnShow = "B";
  manager->Push("A");
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Order(a), 51);
  EXPECT_EQ(Order(b), 52);
  EXPECT_TRUE(b->HasFocus());
  EXPECT_FALSE(a->HasFocus()) << "only the top page has focus";

  b->pushOnHide = "C";
  // Hiding B pushes C from within the pop, so C takes B's place above A and A must not keep the
  // focus in between.
  manager->Pop("B");
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"A", "C"}));
  EXPECT_TRUE(c->HasFocus());
  EXPECT_FALSE(a->HasFocus());
  EXPECT_FALSE(Seen(a));

  // Pop closes the top whatever the id; ClosePage closes only its own page, wherever it is.
  manager->Pop("A");
  // A still has pushOnShow set to B, so a stack of A alone also shows that uncovering a page does
  // not call OnShow again.
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"A"}));
  manager->Push("C");
  // A lies below C here, and closing it leaves C on top with the focus. The second call finds A no
  // longer stacked and returns false.
  EXPECT_TRUE(manager->ClosePage(*a));
  EXPECT_FALSE(manager->ClosePage(*a));
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"C"}));
  EXPECT_TRUE(c->HasFocus());

  // A page that closes itself while opening leaves an empty, consistent stack.
  manager->Clear();
  b->popOnShow = true;
  manager->Push("B");
  EXPECT_TRUE(manager->OpenPages().empty());
  EXPECT_FALSE(b->IsContentActive());

  // Destroying a stacked page takes it off the stack.
  manager->Push("C");
  Object::Destroy(c->OwnerRef());
  EXPECT_TRUE(manager->OpenPages().empty());
  EXPECT_FALSE(manager->IsPageRegistered("C"));
}

TEST_F(FrontendTest, APageWithItsOwnLightingPutsTheScenesBackAtEachHide) {
  auto& look = RenderSettings::Current();
  // look refers to the shared settings themselves, so it is reset first to keep values from
  // earlier tests out.
  look = {};
  look.ambient = Color::Rgb(0x404040);
  look.fogDensity = 0.02f;
  auto sun = Object::Create("Sun")->Add<Light>();
  sun->intensity = 0.8f;
  sun->Owner().SetRotation(Euler({50, 30, 0}));
  PageSetup setup{.id = "LIT", .type = PageType::Popup, .useWeather = true};
  setup.lighting.sunRotation = {10, 200, 0};
  setup.lighting.sunIntensity = 2;
  setup.lighting.useSkyColor = true;
  setup.lighting.skyColor = Color::Rgb(0x204060);
  setup.lighting.ambientIntensity = 2;
  setup.lighting.fogDensity = 0.001f;
  Page::Create<Page>(setup);
  Page::Create<Page>({.id = "PLAIN", .type = PageType::Popup});

  auto near = [](Color a, Color b) { return glm::length(Vec4(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a)) < 1e-4f; };
  // Two passes with different suns: a page that saved the scene only at its first show would bring
  // back 0.8 in the second pass, where 1.3 is expected.
  for (float sceneIntensity : {0.8f, 1.3f}) {
    SCOPED_TRACE(sceneIntensity);
    // What the scene has at each show is what comes back (the weather may have changed it meanwhile).
    sun->intensity = sceneIntensity;
    Quat sceneTurn = sun->Owner().Rotation();
    manager->Push("LIT");
    EXPECT_FLOAT_EQ(sun->intensity, 2);
    Color sky = Color::Rgb(0x204060);
    // The ambient light is the sky colour times the ambient intensity of 2, with alpha left
    // unscaled.
    EXPECT_TRUE(near(look.ambient, {sky.r * 2, sky.g * 2, sky.b * 2, sky.a}));
    EXPECT_FLOAT_EQ(look.fogDensity, 0.001f);
    // Compares directions, not quaternions, because a quaternion and its negative are the same
    // rotation.
    EXPECT_LT(glm::length(sun->Owner().Forward() - Euler({10, 200, 0}) * Vec3(0, 0, 1)), 1e-4f);
    manager->Push("PLAIN");  // a page over it leaves its lighting on
    EXPECT_FLOAT_EQ(sun->intensity, 2);
    manager->Pop("PLAIN");
    manager->Pop("LIT");
    EXPECT_FLOAT_EQ(sun->intensity, sceneIntensity);
    EXPECT_TRUE(near(look.ambient, Color::Rgb(0x404040)));
    EXPECT_FLOAT_EQ(look.fogDensity, 0.02f);
    EXPECT_LT(glm::length(sun->Owner().Forward() - sceneTurn * Vec3(0, 0, 1)), 1e-4f);
  }

  // Without a sun only the scene-wide values change and come back.
  Object::Destroy(sun->OwnerRef());
  Step();
  manager->Push("LIT");
  EXPECT_FLOAT_EQ(look.fogDensity, 0.001f);
  manager->Pop("LIT");
  EXPECT_FLOAT_EQ(look.fogDensity, 0.02f);
  // Leaves default settings for the tests that follow.
  look = {};
}

TEST_F(FrontendTest, TheHomeTabShowsOnlyEntriesThatLeadSomewhereAndDevelopmentOnesOnlyInDevelopment) {
  auto home = MakePage<MainPage>(std::string(PageIds::Main::MAIN), PageType::MainPage);
  tabs->tab = home;
  MakePage("OVER", PageType::Popup);
  // Forces a refresh and returns the names of the active buttons in the order of the list,
  // whatever their order in the tab.
  auto shown = [&] {
    // Focus comes back to the tab when a page above it closes.
    manager->Push("OVER");
    manager->Pop("OVER");
    std::vector<std::string> names;
    for (const char* name : {"ZelvaButton", "DebugMenu", "DebugServer", "DebugMatchMake", "DebugZelva"}) {
      auto button = home->Owner().FindDeep(name);
      EXPECT_TRUE(button) << name;
      // A missing button has already failed the check above; the test for null keeps the run going
      // to the next name.
      if (button && button->ActiveSelf()) names.emplace_back(name);
    }
    return names;
  };
  // The development flavor alone is not enough: nothing is registered yet that the buttons could
  // open.
  LaunchOptions development;
  development.flavor = Flavor::Development;
  PlatformHelper::Initialize(development);
  EXPECT_TRUE(shown().empty()) << "no mini-game page, no development screens: nothing that leads nowhere";

  // Registers the targets after the tab was built; the next return of focus is enough to show all
  // five buttons.
  MakePage(std::string(PageIds::Overlay::Zelva_GAMEPLAY), PageType::Fullscreen);
  MakePage(std::string(PageIds::Popup::DEBUG_SERVER), PageType::Popup);
  MakePage(std::string(PageIds::Overlay::BLACK_MARKET), PageType::Fullscreen);
  world.Scenes().Register(MainPage::debugMenuScene, [](Scene&) {});
  world.Scenes().Register(std::string(Scenes::MATCHMAKING), [](Scene&) {});
  EXPECT_EQ(shown(), (std::vector<std::string>{"ZelvaButton", "DebugMenu", "DebugServer", "DebugMatchMake",
                                               "DebugZelva"}));
  home->OnClick_Zelva();
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{std::string(PageIds::Overlay::Zelva_GAMEPLAY)}));
  // The mini-game page must leave the stack first, or closing OVER would give the focus to it
  // instead of the tab and the buttons would not be refreshed.
  manager->Clear();

  // The pages and scenes stay registered, so the flavor alone hides the four development buttons.
  PlatformHelper::Initialize(LaunchOptions{});
  EXPECT_EQ(shown(), (std::vector<std::string>{"ZelvaButton"})) << "a player build shows no development button";
}

}  // namespace
}  // namespace dravik::testing
