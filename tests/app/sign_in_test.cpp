// The busy indicator and the network line in the whole game: the indicator covers the screen while a
// sign-in and a sign-out run, and a retry dialog lifts it and its retry puts it back; the small network
// line shows while sign-up, login and a save of the player's progress are on their way.
#include <gtest/gtest.h>

#include "frontend/pages/idrun/idrun_page.h"

#include <filesystem>
#include <functional>
#include <set>

#include "app/game_fixture.h"
#include "data/enums/ftue_state.h"
#include "data/player/player_identity.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frontend/pages/idrun/idrun_page.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend/widgets/network_info_overlay.h"
#include "online/connection_manager.h"
#include "online/identity/idrun_service.h"
#include "online/server_api.h"
#include "server/local_server.h"

namespace dravik::testing {
namespace {

class SignInTest : public GameTest {
 protected:
  Ref<Object> Persistent(std::string_view name) {
    for (auto& r : game->GetWorld().Scenes().Persistent().RootObjects())
      if (r->Name() == name) return r;
    return {};
  }
  static void Press(const Ref<Object>& root, const char* name) {
    ASSERT_TRUE(root);
    auto control = root->FindDeep(name);
    ASSERT_TRUE(control) << name;
    control->Get<ui::Button>()->Press();
  }
  static Ref<Object> Top() { return PageManager::Instance()->TopmostPage()->OwnerRef(); }
  static std::string TopId() { return PageManager::Instance()->TopmostPage()->PageId(); }
  static bool StartButtonsShown() {
    return PreloadManager::HasInstance() && PreloadManager::Instance()->FtueRootShown();
  }
  static bool Busy() { return FullscreenBusyIndicator::Enabled(); }
  // The picture a player sees now, under build/shots, for a person to look at.
  void Shot(const std::string& name) {
    auto folder = std::filesystem::path(DRAVIK_TESTS_DIR).parent_path() / "build" / "shots";
    std::filesystem::create_directories(folder);
    game->App().RenderFrame();
    EXPECT_TRUE(WritePng(folder / name, game->App().GetRenderer().Capture()));
  }
};

TEST_F(SignInTest, SigningInAndOutHoldsTheBusyIndicatorUntilEachEnds) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  ASSERT_TRUE(PageManager::Require().Push("SETTINGS_OVERLAY"));
  auto settings = Top();
  auto accountName = settings->FindDeep("Account")->FindDeep("UserName");
  ASSERT_TRUE(accountName);
  EXPECT_FALSE(accountName->ActiveSelf());
  // In the menus the camera's own blurred backdrop lies under the page; the page adds none.
  auto page = PageManager::Require().Push("Idrun_LOGIN", "SettingsMenu");
  ASSERT_TRUE(page);
  EXPECT_FALSE(dynamic_cast<IdrunPage&>(*page).BackgroundShown());
  EXPECT_FALSE(Busy());
  Press(Top(), "IdrunLogin");
  EXPECT_TRUE(Busy());
  // The service's form draws above the indicator; leaving it gives the screen back.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Persistent("LoginBrowser")); }));
  EXPECT_TRUE(Busy());
  Press(Persistent("LoginBrowser"), "IdrunWebCancel");
  ASSERT_TRUE(RunUntil([&] { return !Busy(); }, 5));
  EXPECT_FALSE(IdrunService::LoggedIn());
  EXPECT_EQ(PageManager::Require().TopmostPage()->PageId(), "Idrun_LOGIN");

  // Signed in: held through the form and the linking login, given back for the success notice.
  Press(Top(), "IdrunLogin");
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Persistent("LoginBrowser")); }));
  Persistent("LoginBrowser")->FindDeep("AccountName")->Get<ui::InputField>()->SetText("mara");
  Press(Persistent("LoginBrowser"), "IdrunWebSignIn");
  EXPECT_TRUE(Busy());
  ASSERT_TRUE(RunUntil([&] { return IdrunService::LoggedIn() && TopId() != "Idrun_LOGIN" && !Busy(); }));
  EXPECT_EQ(PageManager::Require().TopmostPage()->PageId(), "POPUP_CONFIRMATION");
  Press(Top(), "Second");
  // The settings beneath name the account now.
  EXPECT_EQ(TopId(), "SETTINGS_OVERLAY");
  EXPECT_TRUE(accountName->ActiveSelf());
  EXPECT_EQ(accountName->Get<ui::Text>()->GetText(), "Signed in as mara");

  // Out again: held from the warning's yes until the identity service answers.
  ASSERT_TRUE(PageManager::Require().Push("Idrun_LOGIN", "SettingsMenu"));
  Press(Top(), "IdrunLogout");
  Press(Top(), "First");
  EXPECT_TRUE(Busy());
  // One frame lays the screen out as the player sees it while the sign-out is on its way.
  clock.Advance(FRAME);
  game->App().RunFrame();
  if (Busy()) Shot("busy_sign_out.png");
  ASSERT_TRUE(RunUntil([&] { return !IdrunService::LoggedIn() && !Busy(); }));
  EXPECT_EQ(PageManager::Require().TopmostPage()->PageId(), "POPUP_CONFIRMATION");
}

TEST_F(SignInTest, ARetryDialogLiftsTheBusyIndicatorAndItsRetryPutsItBack) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  // A screen holds the indicator around a call that the server refuses once.
  game->Server()->Faults().Add({.kind = server::Fault::Kind::HttpStatus, .path = "v1/api/race/matchmaking", .code = 400});
  const auto* identity = TryGetCache<PlayerIdentity>();
  ASSERT_NE(identity, nullptr);
  FullscreenBusyIndicator::SetEnabled(true);
  bool answered = false;
  ServerAPI::API_GetMatchmakingParams(
      {.carId = identity->selectedCarID, .gameMode = GameMode::PvP},
      Success<answer::MatchmakingParams>([&](const answer::MatchmakingParams&) {
        answered = true;
        FullscreenBusyIndicator::SetEnabled(false);
      }),
      {});
  ASSERT_TRUE(RunUntil([&] { return TopId() == "POPUP_CONFIRMATION"; }));
  EXPECT_FALSE(Busy());  // the dialog must be answerable
  Press(Top(), "Second");  // try again
  EXPECT_TRUE(Busy());
  ASSERT_TRUE(RunUntil([&] { return answered; }));
  EXPECT_FALSE(Busy());
}

TEST_F(SignInTest, TheNetworkLineShowsWhileSignUpLoginAndAProgressSaveAreOnTheirWay) {
  Start(AccountKind::New);
  std::set<std::string> seen;
  // Frame by frame, as a player would see it, with the exchanges answered between frames.
  auto watch = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      AnswerConsent();
      clock.Advance(FRAME);
      game->App().RunFrame();
      if (NetworkInfoOverlay::HasInstance() && NetworkInfoOverlay::Instance()->Showing())
        if (seen.insert(NetworkInfoOverlay::Instance()->Tag()).second && seen.size() == 1) Shot("network_info.png");
      game->Http().Poll(0.02);
    }
  };
  watch([] { return StartButtonsShown(); });
  EXPECT_TRUE(seen.count("NETWORK_INFO_OVERLAY_SIGN_UP"));
  EXPECT_TRUE(seen.count("NETWORK_INFO_OVERLAY_LOGIN"));
  // Nothing is on its way once the start buttons show: the line has gone.
  ASSERT_TRUE(NetworkInfoOverlay::HasInstance());
  EXPECT_FALSE(NetworkInfoOverlay::Instance()->Showing());

  // The first-time flow's step is saved with the same line as the player's own changes.
  bool saved = false;
  ServerAPI::API_MoveToFtueState({FtueState::A_TutorialTrack_1, 0},
                                 Success<answer::FtueUpdateState>([&](const answer::FtueUpdateState&) { saved = true; }));
  watch([&] { return saved; });
  EXPECT_TRUE(saved);
  EXPECT_TRUE(seen.count("NETWORK_INFO_OVERLAY_UPDATE_IDENTITY"));
  EXPECT_FALSE(NetworkInfoOverlay::Instance()->Showing());
}

}  // namespace
}  // namespace dravik::testing
