// The whole game in this process against its local server, on the built sample content and a virtual
// clock that, as in scripted play, stands still while an exchange is in flight. A fresh data folder
// for each test; the player accepts the consent dialog whenever it shows.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "analytics/consent/consent_management_helper.h"
#include "app/game_host.h"
#include "app/off_screen_play.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "race/session/game_session.h"
#include "server/local_server.h"
#include "toolbox/debug/script_hooks.h"

namespace dravik::testing {

class GameTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    data = std::filesystem::temp_directory_path() /
           fmt::format("dravik_game_{}_{}", ::getpid(), ::testing::UnitTest::GetInstance()->random_seed() + runs++);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The consent answer of a run lives with the process; each test is a fresh start.
    ConsentManagementHelper::ResetForTests();
  }
  void TearDown() override {
    PinGraphicsDriver();
    game.reset();
    std::filesystem::remove_all(data);
  }

  void Start(AccountKind account, const std::function<void()>& beforeFirstScene = {}, Vec2i windowSize = {540, 960}) {
    LaunchOptions options;
    options.dataDir = data;
    options.account = account;
    options.windowSize = windowSize;
    options.ageSignals = ageSignals;
    options.flavor = flavor;
    game = std::make_unique<GameHost>(options, GameHostSetup{.virtualClock = &clock, .drawOnDemand = true});
    if (beforeFirstScene) beforeFirstScene();
    game->OpenFirstScene();
  }

  // A fresh data folder is asked for consent once the data is in: the player accepts, or refuses
  // when the test says so.
  void AnswerConsent() {
    if (refuseConsent)
      RefuseConsent(*game);
    else
      AcceptConsent(*game);
  }

  void Frame() {
    AnswerConsent();
    while (game->Http().InFlight() > 0) {
      game->Http().Poll(0.02);
      game->App().RunFrame();
    }
    clock.Advance(FRAME);
    game->App().RunFrame();
  }
  // Runs frames until the condition holds, for at most the game seconds.
  bool RunUntil(const std::function<bool()>& done, float seconds = 60) {
    for (float t = 0; t < seconds; t += FRAME) {
      if (done()) return true;
      Frame();
    }
    return done();
  }  // A finger on the screen, X and Y from 0 to 1, as the window's input feeds it.
  void Touch(InputEventKind kind, Vec2 at) {
    auto& input = Input::Get();
    input.Feed({.kind = kind, .position = at * Vec2(input.ScreenSize()), .time = game->GetWorld().Clock().Now()});
  }
  // From the grid to the line: a tap starts the countdown, then the scripted driver's finger steers.
  void DriveToTheLine() {
    auto inState = [](GameSession::State state) {
      return GameSession::HasInstance() && GameSession::Instance()->SessionState() == state;
    };
    ASSERT_TRUE(RunUntil([&] { return inState(GameSession::State::WaitToStart) && SessionHelpers::HasFaded(); }));
    Touch(InputEventKind::FingerDown, Vec2(0.5f));
    Frame();
    Touch(InputEventKind::FingerUp, Vec2(0.5f));
    ASSERT_TRUE(RunUntil([] { return script::GetRaceDriver() && script::GetRaceDriver()->RaceStarted(); }, 20));
    bool down = false;
    Vec2 at(0.5f);
    bool finished = RunUntil(
        [&] {
          auto race = script::GetRaceDriver();
          if (!race || race->RaceFinished()) return true;
          if (auto want = race->Finger()) {
            at = Vec2(std::clamp(want->x, 0.0f, 1.0f), std::clamp(want->y, 0.0f, 1.0f));
            Touch(down ? InputEventKind::FingerMove : InputEventKind::FingerDown, at);
            down = true;
          } else if (down) {
            Touch(InputEventKind::FingerUp, at);
            down = false;
          }
          return false;
        },
        600);
    if (down) Touch(InputEventKind::FingerUp, at);
    ASSERT_TRUE(finished) << "the race did not finish";
  }

  bool InScene(std::string_view name) const { return game->GetWorld().Scenes().ActiveName() == name; }
  bool MenuUsable() const {
    return InScene(SessionHelpers::MAIN_MENU_SCENE) && MainTabs::Initialized() && MainTabs::ActivePage() &&
           SessionHelpers::HasFaded();
  }
  // A fresh veteran meets the promo of the server's running event once on the menu: waits for it and
  // closes it; false when none came within the seconds.
  bool CloseEventPromo(float seconds = 10) {
    auto promoOnTop = [] { return PageManager::TopmostPageId() == PageIds::Overlay::DYNAMIC_POPUP; };
    if (!RunUntil(promoOnTop, seconds)) return false;
    PageManager::Require().ClosePage(*PageManager::Require().TopmostPage());
    return true;
  }
  int Calls(std::string_view path) const {
    auto seen = game->Server()->Seen();
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](auto& s) { return s.path == path; }));
  }

  bool refuseConsent = false;
  static inline int runs = 0;
  std::filesystem::path data;
  ManualClock clock;
  AgeSignalsAnswer ageSignals = AgeSignalsAnswer::None;  // what the phone's age check answers
  Flavor flavor = Flavor::Production;
  std::unique_ptr<GameHost> game;
};

}  // namespace dravik::testing
