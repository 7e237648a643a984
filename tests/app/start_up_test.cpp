// The whole game in this process against its local server, on the built sample content and a virtual
// clock (which, as in scripted play, stands still while an exchange is in flight): the start-up
// sequence's three endings, its reconciliation with the server, the retry dialog of an unreachable
// server, and every menu page opened and drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_fixture.h"
#include "app/online_host.h"
#include "platform/url_opener.h"
#include "support/world_fixture.h"
#include "toolbox/core/platform_helper.h"
#include "data/common/lootbox.h"
#include "data/common/resource_value.h"
#include "data/common/reward_wrapper.h"
#include "data/enums/enum_text.h"
#include "data/enums/ftue_state.h"
#include "data/player/player_identity.h"
#include "app/menus/menu_pages.h"
#include "engine/core/clock.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "analytics/consent/consent_management_helper.h"
#include "engine/ui/selectable.h"
#include "frontend/pages/idrun/idrun_page.h"
#include "frontend/menuscene/menu_camera_controller.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/dynamic_popup.h"
#include "toolbox/json_fields.h"
#include "toolbox/localization/text_localized.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/rewards_popup.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "online/connection_manager.h"
#include "online/server_api.h"
#include "server/local_server.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/performance/performance_tuner_controller.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"
#include "visuals/world/sky.h"

namespace dravik::testing {
namespace {

class StartUpTest : public GameTest {
 protected:
  bool FtueRootShown() const { return PreloadManager::HasInstance() && PreloadManager::Instance()->FtueRootShown(); }
  // The title key of the dialog on top, or empty.
  static std::string TopDialogTitle() {
    if (!PageManager::HasInstance() || PageManager::Instance()->Depth() == 0) return {};
    auto top = PageManager::Instance()->TopmostPage();
    if (!top || top->PageId() != "POPUP_CONFIRMATION") return {};
    auto heading = top->Owner().FindDeep("Heading");
    auto text = heading ? heading->Get<TextLocalized>() : Ref<TextLocalized>();
    return text ? text->Key() : std::string();
  }
  static void PressDialogButton(const char* name) {
    auto button = PageManager::Instance()->TopmostPage()->Owner().FindDeep(name);
    ASSERT_TRUE(button);
    button->Get<ui::Button>()->Press();
  }
};

TEST_F(StartUpTest, APlayerTooYoungMeetsTheAgeGateAfterConsentAndCanOnlyQuit) {
  ageSignals = AgeSignalsAnswer::Teen;
  Start(AccountKind::New);
  ASSERT_TRUE(RunUntil([&] { return TopDialogTitle() == "AGE_GATE_DENIED_TITLE"; }));
  EXPECT_TRUE(ConsentManagementHelper::ConsentReady());
  // The gate holds: no start buttons, and its one button quits.
  RunUntil([] { return false; }, 2);
  EXPECT_FALSE(FtueRootShown());
  EXPECT_EQ(TopDialogTitle(), "AGE_GATE_DENIED_TITLE");
  EXPECT_FALSE(game->GetWorld().QuitRequested());
  PressDialogButton("Second");
  EXPECT_TRUE(game->GetWorld().QuitRequested());
  EXPECT_EQ(TopDialogTitle(), "AGE_GATE_DENIED_TITLE");
}

TEST_F(StartUpTest, AFailedAgeCheckOffersRetryAndTheStartGoesOnOnceItAnswers) {
  ageSignals = AgeSignalsAnswer::ErrorOnce;
  Start(AccountKind::New);
  ASSERT_TRUE(RunUntil([&] { return TopDialogTitle() == "AGE_GATE_ERROR_TITLE"; }));
  EXPECT_FALSE(FtueRootShown());
  PressDialogButton("Second");  // try again
  ASSERT_TRUE(RunUntil([&] { return FtueRootShown(); }));
  EXPECT_FALSE(game->GetWorld().QuitRequested());
  // "I already have an account" opens the sign-in page as an existing player's.
  PreloadManager::Instance()->OnClick_LoginUser();
  auto* page = dynamic_cast<IdrunPage*>(PageManager::Require().TopmostPage().Get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Source(), LoginSource::ExistingUser);
  EXPECT_TRUE(page->BackgroundShown());  // the start screen's scene, blurred behind it
}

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
  EXPECT_TRUE(CloseEventPromo());
  FullScreenFader::onFadePhase.Remove(fades);
  EXPECT_EQ(PageManager::Require().TopmostPage()->PageId(), "MAIN");
  EXPECT_EQ(readyAtClear, (std::vector<bool>{true}));
}

TEST_F(StartUpTest, TheServersEventPromoOpensOnceWithItsPictureAndText) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  ASSERT_TRUE(RunUntil([] { return PageManager::TopmostPageId() == PageIds::Overlay::DYNAMIC_POPUP; }, 10));
  auto promo = PageManager::Require().GetPageFromStack<DynamicPopup>(PageIds::Overlay::DYNAMIC_POPUP);
  ASSERT_TRUE(promo);
  ASSERT_TRUE(RunUntil([&] { return promo->Image()->DownloadFinished(); }, 5));
  EXPECT_EQ(promo->Image()->Type(), WebImage::ImageType::Sprite) << "the picture comes from the catalogue";
  EXPECT_TRUE(promo->TextRoot()->Owner().Find("Text_EVENT_DUNE_RUSH_PROMO"));
  EXPECT_GT(promo->TextRoot()->alpha, 0.5f);
  promo->OnClick_Close();
  RunUntil([] { return false; }, 3);
  EXPECT_NE(PageManager::TopmostPageId(), PageIds::Overlay::DYNAMIC_POPUP);

  // Quit and start again on the same data: the player has seen it.
  PinGraphicsDriver();
  game.reset();
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  EXPECT_FALSE(CloseEventPromo(5));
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

TEST_F(StartUpTest, ALocalStepAheadOfTheServerIsSentEvenAtTheCarUnlock) {
  Start(AccountKind::New, [] { Settings::SetFtueStateName(EnumText(FtueState::C_2_UnlockCar)); });
  ASSERT_TRUE(RunUntil([&] { return Calls("v1/api/ftue/update") == 1 && InScene(SessionHelpers::MAIN_MENU_SCENE); }));
  EXPECT_FALSE(FtueRootShown());
  EXPECT_EQ(Settings::FtueStateName(), EnumText(FtueState::C_2_UnlockCar));
  const auto* identity = TryGetCache<PlayerIdentity>();
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(identity->GetFtueState(), FtueState::C_2_UnlockCar);
}

TEST_F(StartUpTest, TheDevelopmentSkipReachesTheMenuWithACarAndNoDialog) {
  flavor = Flavor::Development;
  Start(AccountKind::New);
  // Development builds pause the start-up until the tester goes on, and ask the connection mode.
  auto goOn = [] {
    if (!PreloadManager::HasInstance()) return;
    PreloadManager::Instance()->OnClick_DebugContinue();
    if (PreloadManager::Instance()->ModeButtonsShown()) PreloadManager::Instance()->OnClick_PlayOnline();
  };
  ASSERT_TRUE(RunUntil([&] { return goOn(), FtueRootShown(); }));
  PreloadManager::Instance()->Debug_SkipFtue(std::nullopt);
  // The skip unlocks the car with the blueprints it won, then restarts the game into the menu.
  ASSERT_TRUE(RunUntil([&] { return goOn(), MenuUsable() || !TopDialogTitle().empty(); }));
  EXPECT_EQ(TopDialogTitle(), "");
  EXPECT_EQ(Calls("v1/api/car/unlock"), 1);
  EXPECT_EQ(Settings::FtueStateName(), EnumText(FtueState::X_Complete));
  const auto* identity = TryGetCache<PlayerIdentity>();
  ASSERT_NE(identity, nullptr);
  EXPECT_NE(identity->FindCarState(identity->selectedCarID), nullptr);
}

TEST_F(StartUpTest, ADevelopmentBuildAsksTheConnectionModeOnceARunAndAProductionBuildNever) {
  flavor = Flavor::Development;
  Start(AccountKind::New);
  auto goOn = [] {
    if (PreloadManager::HasInstance()) PreloadManager::Instance()->OnClick_DebugContinue();
  };
  ASSERT_TRUE(RunUntil([&] { return goOn(), PreloadManager::HasInstance() && PreloadManager::Instance()->ModeButtonsShown(); }));
  auto& connection = *ConnectionManager::Instance();
  EXPECT_FALSE(connection.IsModeSelected());
  EXPECT_FALSE(FtueRootShown());
  // The error-case switch shows with the buttons; it stores its preference and always reads off.
  auto toggle = PreloadManager::Instance()->Owner().FindDeep("ErrorCases");
  ASSERT_TRUE(toggle && toggle->ActiveInHierarchy());
  PreloadManager::Instance()->OnToggle_ToggleErrorCases(true);
  EXPECT_TRUE(ConnectionManager::StoredForceErrorCases());
  EXPECT_FALSE(ConnectionManager::Debug_ForceErrorCases());
  PreloadManager::Instance()->OnClick_PlayOnline();
  ASSERT_TRUE(RunUntil([&] { return FtueRootShown(); }));
  EXPECT_TRUE(ConnectionManager::Instance()->IsModeSelected());
  EXPECT_FALSE(ConnectionManager::Instance()->ForceOffline());
  EXPECT_FALSE(PreloadManager::Instance()->ModeButtonsShown());
  // A reload makes a new connection, which keeps the run's choice: no question the second time.
  auto before = ConnectionManager::Instance();
  SessionHelpers::ReloadGame();
  bool askedAgain = false;
  ASSERT_TRUE(RunUntil([&] {
    goOn();
    askedAgain = askedAgain || (PreloadManager::HasInstance() && PreloadManager::Instance()->ModeButtonsShown());
    return ConnectionManager::HasInstance() && ConnectionManager::Instance() != before && FtueRootShown();
  }));
  EXPECT_FALSE(askedAgain);
  EXPECT_FALSE(ConnectionManager::Instance()->ForceOffline());

  // Production: the sequence chooses "online" itself, and the phone's frame-time telemetry starts
  // (the desktop plays an Android phone) with the quality the first run picked.
  PinGraphicsDriver();
  game.reset();
  flavor = Flavor::Production;
  Start(AccountKind::New);
  ASSERT_TRUE(RunUntil([&] { return FtueRootShown(); }));
  EXPECT_TRUE(ConnectionManager::Instance()->IsModeSelected());
  EXPECT_FALSE(PreloadManager::Instance()->ModeButtonsShown());
  const auto& starts = game->PerformanceTuner().Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].fidelity, "Medium");
  ASSERT_NE(PreloadManager::PerformanceTelemetry(), nullptr);
  EXPECT_TRUE(PreloadManager::PerformanceTelemetry()->Started());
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

TEST_F(StartUpTest, AReloadDuringSlowMotionStartsTheNextRunAtNormalTimeWithoutTheBoxesThatWaited) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  Time::SetScale(0.1f);
  Time::SetFixedDelta(1.0f / 450);
  // A loot box still waiting for its turn belongs to the account the reload leaves.
  std::vector<ResourceValue> contents{ResourceValue::Create(ResourceType::SoftCurrency, "10")};
  auto box = DataLootbox::Create_DataLootBox("lootbox_blue", 1, contents, "b");
  RewardsPopup::QueuedBoxes().push_back({.lootbox = ResourceValue::Create(ResourceType::LootboxOpen, json::ToJson(box))});
  SessionHelpers::ReloadGame();
  EXPECT_FLOAT_EQ(Time::Scale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDelta(), SessionHelpers::DEFAULT_FIXED_STEP);
  EXPECT_TRUE(RewardsPopup::QueuedBoxes().empty());
  EXPECT_TRUE(RunUntil([&] { return MenuUsable(); }));
  RunUntil([] { return false; }, 2);
  EXPECT_NE(PageManager::TopmostPageId(), PageIds::Popup::LOOTBOX);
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

TEST_F(StartUpTest, ASkippedFirstTimeFlowUnlocksTheFirstCarItWonEnoughBlueprintsFor) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  auto blueprints = [](const char* car, int32_t count) {
    auto pair = IdValue<int32_t>::Create(car, count);
    return ResourceValue::Create(ResourceType::Blueprint, json::ToJson(pair));
  };
  DataLootbox box{.visualizationId = "crate", .contents = {blueprints("VESPER_SCOUT", 10)}, .tier = 1, .lootBoxId = "b"};
  RewardWrapper rewards;
  // A car the data does not know, then too few for a first rank (10), then a crate that holds enough.
  rewards.rewards = {blueprints("NOT_A_CAR", 50), blueprints("KESTREL_DUNE", 3),
                     ResourceValue::Create(ResourceType::LootboxOpen, json::ToJson(box))};
  EXPECT_EQ(PreloadManager::UnlockableBlueprintCar(rewards), "VESPER_SCOUT");
  rewards.rewards.pop_back();
  EXPECT_EQ(PreloadManager::UnlockableBlueprintCar(rewards), std::nullopt);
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

// The dialogs a game hands on between its scenes end with it: the next game in the process opens
// without the last one's notice.
TEST_F(StartUpTest, ANoticeUpWhenTheGameEndsNeverReachesTheNextGame) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  ASSERT_TRUE(ConnectionManager::Instance()->ShowNotice("NETWORK_ERROR_TITLE", "NETWORK_ERROR_TITLE", "GENERAL_OK",
                                                        [] {}, false));
  ASSERT_TRUE(RunUntil([] { return PageManager::TopmostPageId() == "POPUP_CONFIRMATION"; }));
  PinGraphicsDriver();
  game.reset();

  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  RunUntil([] { return false; }, 2);
  EXPECT_NE(PageManager::TopmostPageId(), "POPUP_CONFIRMATION");
  EXPECT_EQ(PageManager::Instance()->PendingDialogs(), 0u);
}

TEST_F(StartUpTest, TheMenuSceneShowsAgainAtTheOrbitsCloseViewUnderASkyThatFollowsTheCamera) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  CloseEventPromo();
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

// Each page in the design's phone shape, in a taller one, where wide rows and long texts run short, and
// in landscape, where a page has little height.
class EveryMenuPage : public StartUpTest, public ::testing::WithParamInterface<Vec2i> {};

TEST_P(EveryMenuPage, OpensAndDraws) {
  auto size = GetParam();
  Start(AccountKind::Veteran, {}, size);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  CloseEventPromo();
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
    // Every control a finger could reach lies wholly in the window.
    for (auto& shown : game->Ui().ShownGraphics()) {
      if (!shown.hittable || !shown.graphic->Owner().Get<ui::Selectable>()) continue;
      auto r = shown.screen;
      EXPECT_TRUE(r.min.x >= -1 && r.min.y >= -1 && r.max.x <= size.x + 1 && r.max.y <= size.y + 1)
          << shown.graphic->Owner().Name() << " reaches out of the window: " << r.min.x << " " << r.min.y << " to "
          << r.max.x << " " << r.max.y;
    }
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

INSTANTIATE_TEST_SUITE_P(PhoneShapes, EveryMenuPage, ::testing::Values(Vec2i{540, 960}, Vec2i{720, 1560}, Vec2i{960, 540}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace dravik::testing

namespace dravik::testing {
namespace {

class StoreOpener final : public UrlOpener {
 public:
  bool Open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

class StorePageTest : public WorldTest {
 protected:
  ~StorePageTest() override { PlatformHelper::Initialize(LaunchOptions{}); }
  void RunAs(Flavor flavor, MobilePlatform platform) {
    LaunchOptions options;
    options.flavor = flavor;
    options.platform = platform;
    PlatformHelper::Initialize(options);
    host->OpenStorePage();
  }
  Ref<GameOnlineHost> host = Object::Create("Online")->Add<GameOnlineHost>();
  StoreOpener opener;
};

TEST_F(StorePageTest, ARequiredUpdateOpensTheStorePageOfThePlatformTheGameRunsAs) {
  host->OpenStorePage();  // nothing to open yet: nothing happens
  host->SetStore(&opener, {.android = "market://details?id=a", .ios = "itms-apps://app/id1", .editor = ""});
  RunAs(Flavor::Production, MobilePlatform::Android);
  RunAs(Flavor::Production, MobilePlatform::Ios);
  RunAs(Flavor::Editor, MobilePlatform::Android);  // no address for the editor: nothing
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"market://details?id=a", "itms-apps://app/id1"}));
}

}  // namespace
}  // namespace dravik::testing
