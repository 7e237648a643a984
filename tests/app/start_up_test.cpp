// The whole game in this process against its local server, on the built sample content and a virtual
// clock (which, as in scripted play, stands still while an exchange is in flight): the start-up
// sequence's three endings, its reconciliation with the server, the retry dialog of an unreachable
// server, and every menu page opened and drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_fixture.h"
#include "data/enums/enum_text.h"
#include "data/enums/ftue_state.h"
#include "data/player/player_identity.h"
#include "app/menus/menu_pages.h"
#include "engine/core/clock.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "engine/ui/selectable.h"
#include "frontend/menuscene/menu_camera_controller.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "online/connection_manager.h"
#include "online/server_api.h"
#include "server/local_server.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"
#include "visuals/world/sky.h"

namespace dravik::testing {
namespace {

class StartUpTest : public GameTest {
 protected:
  bool FtueRootShown() const { return PreloadManager::HasInstance() && PreloadManager::Instance()->FtueRootShown(); }
};

TEST_F(StartUpTest, AFreshInstallRestsOnTheStartButtonsAndAReturningPlayerReachesTheMenu) {
  Start(AccountKind::New);
  ASSERT_TRUE(RunUntil([&] { return FtueRootShown(); }));
  EXPECT_FALSE(PreloadManager::Instance()->LoadingRootShown());
  // Signed up and logged in, the static data, then the player's state; the version is kept.
  auto seen = game->Server()->Seen();
  auto at = [&](std::string_view path) {
    return std::find_if(seen.begin(), seen.end(), [&](auto& s) { return s.path.find(path) != std::string::npos; }) -
           seen.begin();
  };
  EXPECT_LT(at("login"), at("player/get"));
  EXPECT_EQ(PrefsString(PreloadManager::LATEST_VERSION).Value(), PreloadManager::appVersion);
  EXPECT_FALSE(PreloadManager::appVersion.empty());
  EXPECT_EQ(Settings::FtueStateName(), EnumText(FtueState::A_TutorialTrack_1));
  // The start button leads into the tutorial race.
  PreloadManager::Instance()->OnClick_StartFtue();
  EXPECT_TRUE(RunUntil([&] { return game->GetWorld().Scenes().ActiveName() == "track_TutorialB"; }, 30));

  PinGraphicsDriver();
  game.reset();
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  // The fade into the menu clears only once the menu's camera has its diorama.
  std::vector<bool> readyAtClear;
  auto fades = FullScreenFader::onFadePhase.Add([&](FadePhase phase) {
    if (phase == FadePhase::FromBlack && MainTabs::HasInstance()) readyAtClear.push_back(MainTabs::Initialized());
  });
  Start(AccountKind::Veteran);
  EXPECT_TRUE(RunUntil([&] { return MenuUsable(); }));
  FullScreenFader::onFadePhase.Remove(fades);
  EXPECT_EQ(PageManager::Require().TopmostPage()->PageId(), "MAIN");
  EXPECT_EQ(readyAtClear, (std::vector<bool>{true}));
}

TEST_F(StartUpTest, TheSecondTutorialStateMovesOnToTheFirstLeagueRaceWithAStarterCar) {
  Start(AccountKind::New, [] { Settings::SetFtueStateName(EnumText(FtueState::A_TutorialTrack_2)); });
  // The server, behind, is brought to the local state; then the flow moves on and the game restarts.
  // With no onboarding screens plugged in, the flow takes the first starter car itself.
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  EXPECT_GE(Calls("v1/api/ftue/update"), 2);
  EXPECT_EQ(Settings::FtueStateName(), EnumText(FtueState::D_PvPFirst));
  const auto* identity = TryGetCache<PlayerIdentity>();
  ASSERT_NE(identity, nullptr);
  EXPECT_NE(identity->FindCarState(identity->selectedCarID), nullptr);
}

TEST_F(StartUpTest, AnInterruptedMoveToTheCarUnlockChoosesAgainFromTheServersState) {
  Start(AccountKind::New, [] { Settings::SetFtueStateName(EnumText(FtueState::C_2_UnlockCar)); });
  ASSERT_TRUE(RunUntil([&] { return FtueRootShown(); }));
  EXPECT_EQ(Calls("v1/api/ftue/update"), 0);
  EXPECT_EQ(Settings::FtueStateName(), EnumText(FtueState::A_TutorialTrack_1));
}

TEST_F(StartUpTest, ShownTutorialsBecomeTheUnionAndAreSentOnlyWhenTheServerLacksSome) {
  const std::string path = "v1/api/ftue/tutorial";
  Start(AccountKind::Veteran, [] { Settings::SetShownTutorialNames({"EVENTS", "SHOP"}); });
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  ASSERT_EQ(Calls(path), 1);  // the server had none
  // Server [A, B], local [B, C]: [A, B, C] and one call.
  Settings::SetShownTutorialNames({"SHOP", "TEAMS"});
  SessionHelpers::ReloadGame();
  ASSERT_TRUE(RunUntil([&] { return InScene(SessionHelpers::PRELOAD_SCENE); }));
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  EXPECT_EQ(Settings::ShownTutorialNames(), (std::vector<std::string>{"EVENTS", "SHOP", "TEAMS"}));
  EXPECT_EQ(Calls(path), 2);
  // Local [B] only: nothing to tell.
  Settings::SetShownTutorialNames({"SHOP"});
  SessionHelpers::ReloadGame();
  ASSERT_TRUE(RunUntil([&] { return InScene(SessionHelpers::PRELOAD_SCENE); }));
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  EXPECT_EQ(Calls(path), 2);
}

TEST_F(StartUpTest, AReloadDuringSlowMotionStartsTheNextRunAtNormalTime) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  Time::SetScale(0.1f);
  Time::SetFixedDelta(1.0f / 450);
  SessionHelpers::ReloadGame();
  EXPECT_FLOAT_EQ(Time::Scale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDelta(), SessionHelpers::DEFAULT_FIXED_STEP);
  EXPECT_TRUE(RunUntil([&] { return MenuUsable(); }));
}

TEST_F(StartUpTest, AnUnreachableServerShowsTheRetryDialogAndTheStartGoesOnWhenItReturns) {
  Start(AccountKind::Veteran, [this] {
    game->Server()->Faults().Add({.kind = server::Fault::Kind::DropBeforeCall, .path = "", .times = -1});
  });
  ASSERT_TRUE(RunUntil([&] { return PageManager::HasInstance() && PageManager::Instance()->Depth() == 1; }));
  EXPECT_EQ(PageManager::Instance()->TopmostPage()->PageId(), "POPUP_CONFIRMATION");
  game->Server()->Faults().Clear();
  auto retry = PageManager::Instance()->TopmostPage()->Owner().FindDeep("First");
  ASSERT_TRUE(retry);
  retry->Get<ui::Button>()->Press();
  EXPECT_TRUE(RunUntil([&] { return MenuUsable(); }));
}

TEST_F(StartUpTest, ARetryDialogUpWhenTheSceneChangesIsAnsweredInTheNextOneAndTheQueueGoesOn) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  game->Server()->Faults().Add({.kind = server::Fault::Kind::DropBeforeCall, .path = "v1/api/player/get", .times = -1});
  int answers = 0, notices = 0;
  auto identity = [&] {
    ServerAPI::API_GetIdentityIgnoreCache(Priority::Critical,
                                          Success<PlayerIdentity>([&](const PlayerIdentity&) { ++answers; }), {});
  };
  identity();
  auto topId = [] { return PageManager::HasInstance() ? PageManager::TopmostPageId() : std::string(); };
  ASSERT_TRUE(RunUntil([&] { return topId() == "POPUP_CONFIRMATION"; }));
  // A notice asked for meanwhile waits for the dialog.
  ASSERT_TRUE(ConnectionManager::Instance()->ShowNotice("NETWORK_ERROR_TITLE", "NETWORK_ERROR_TITLE", "GENERAL_OK",
                                                        [&] { ++notices; }, false));
  EXPECT_EQ(PageManager::Instance()->PendingDialogs(), 1u);

  // The scene goes under the dialog, as a fade to another scene would take it.
  auto before = PageManager::Instance();
  game->GetWorld().Scenes().Load(SessionHelpers::MAIN_MENU_SCENE);
  ASSERT_TRUE(RunUntil([&] { return !before && MenuUsable() && topId() == "POPUP_CONFIRMATION"; }))
      << "the retry dialog shows again in the next scene";
  EXPECT_EQ(PageManager::Instance()->PendingDialogs(), 1u) << "the notice still waits behind it";
  game->Server()->Faults().Clear();
  auto press = [](const char* button) {
    auto found = PageManager::Instance()->TopmostPage()->Owner().FindDeep(button);
    ASSERT_TRUE(found) << button;
    found->Get<ui::Button>()->Press();
  };
  press("Second");  // retry
  ASSERT_TRUE(RunUntil([&] { return answers == 1; })) << "the retried call got through";
  ASSERT_TRUE(RunUntil([&] { return topId() == "POPUP_CONFIRMATION"; }));
  press("Second");  // the notice's one button
  EXPECT_EQ(notices, 1);
  // The queue is free: the next call is answered too.
  identity();
  EXPECT_TRUE(RunUntil([&] { return answers == 2; }));
  EXPECT_EQ(topId(), "MAIN");
}

TEST_F(StartUpTest, TheMenuSceneShowsAgainAtTheOrbitsCloseViewUnderASkyThatFollowsTheCamera) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  auto& controller = MenuCameraController::Require();
  auto sky = Sky::Instance();
  ASSERT_TRUE(sky) << "the diorama brings its dome";
  auto camera = controller.SceneCamera()->OwnerRef();
  RunUntil([] { return false; }, 1);  // the first viewpoint's move has ended
  EXPECT_LT(glm::length(sky->Owner().Position() - camera->Position()), 0.01f);
  // A page closing sends the orbit to the view the menu scene shows again at.
  auto& pages = PageManager::Require();
  ASSERT_TRUE(pages.Push("SETTINGS_OVERLAY"));
  RunUntil([] { return false; }, 1);
  pages.Pop("SETTINGS_OVERLAY");
  RunUntil([] { return false; }, 1.5f);
  EXPECT_NEAR(controller.touchOrbit->Eulers().x, MenuCameraController::SHOW_EULERS.x, 0.01f);
  EXPECT_NEAR(controller.touchOrbit->CurrentDistance(), MenuCameraController::SHOW_DISTANCE, 0.01f)
      << "no viewpoint's limit holds the close view off";
  EXPECT_LT(glm::length(sky->Owner().Position() - camera->Position()), 0.01f);
}

// Each page in the design's phone shape and in a taller one, where wide rows and long texts run short.
class EveryMenuPage : public StartUpTest, public ::testing::WithParamInterface<Vec2i> {};

TEST_P(EveryMenuPage, OpensAndDraws) {
  auto size = GetParam();
  Start(AccountKind::Veteran, {}, size);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  auto shots = std::filesystem::path(DRAVIK_TESTS_DIR).parent_path() / "build" / "shots" / "pages" /
               (std::to_string(size.x) + "x" + std::to_string(size.y));
  std::filesystem::create_directories(shots);
  auto& pages = PageManager::Require();
  for (auto& entry : menus::MenuPages()) {
    SCOPED_TRACE(entry.setup.id);
    if ((static_cast<int>(entry.scenes) & static_cast<int>(menus::PageScene::MainMenu)) == 0 || entry.needsContext) continue;
    if (entry.setup.type == PageType::MainPage) {
      ASSERT_TRUE(RunUntil([&] { return MainTabs::Require().ActivateTab(entry.setup.id, {}) || MainTabs::ActivePage(); }));
      ASSERT_TRUE(RunUntil([&] { return MainTabs::ActivePage() && MainTabs::ActivePage()->PageId() == entry.setup.id; }));
    } else {
      ASSERT_TRUE(pages.Push(entry.setup.id));
    }
    RunUntil([] { return false; }, 0.6f);
    EXPECT_EQ(pages.TopmostPage()->PageId(), entry.setup.id);
    game->App().RenderFrame();
    auto picture = game->App().GetRenderer().Capture();
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.width, size.x);
    EXPECT_EQ(picture.height, size.y);
    EXPECT_TRUE(WritePng(shots / (entry.setup.id + ".png"), picture));
    // Something is drawn: the picture is not one flat colour.
    auto first = picture.GetPixel(0, 0);
    bool varied = false;
    for (int y = 0; y < picture.height && !varied; y += 7)
      for (int x = 0; x < picture.width && !varied; x += 7) varied = picture.GetPixel(x, y) != first;
    EXPECT_TRUE(varied);
    if (entry.setup.type != PageType::MainPage) pages.ClosePage(*pages.TopmostPage());
    RunUntil([] { return false; }, 0.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, EveryMenuPage, ::testing::Values(Vec2i{540, 960}, Vec2i{720, 1560}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace dravik::testing
