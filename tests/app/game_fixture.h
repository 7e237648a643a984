// The whole game in this process against its local server, on the built sample content and a virtual
// clock that, as in scripted play, stands still while an exchange is in flight. A fresh data folder
// for each test; the player accepts the consent dialog whenever it shows.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "app/game_host.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "server/local_server.h"

namespace dravik::testing {

// The GL driver keeps one-time allocations in modules that it unloads with the game's window, which
// the leak check would then report; pinning the driver's modules keeps them in view.
inline void PinGraphicsDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("dri") != std::string_view::npos || name.find("gallium") != std::string_view::npos ||
            name.find("mesa") != std::string_view::npos || name.find("EGL") != std::string_view::npos)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

class GameTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    data = std::filesystem::temp_directory_path() /
           fmt::format("dravik_game_{}_{}", ::getpid(), ::testing::UnitTest::GetInstance()->random_seed() + runs++);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
  }
  void TearDown() override {
    PinGraphicsDriver();
    game.reset();
    std::filesystem::remove_all(data);
  }

  void Start(AccountKind account, const std::function<void()>& beforeFirstScene = {}) {
    LaunchOptions options;
    options.dataDir = data;
    options.account = account;
    game = std::make_unique<GameHost>(options, GameHostSetup{.virtualClock = &clock, .drawOnDemand = true});
    if (beforeFirstScene) beforeFirstScene();
    game->OpenFirstScene();
  }

  // A fresh data folder is asked for consent once the data is in: the player accepts.
  void AnswerConsent() {
    auto& scenes = game->GetWorld().Scenes();
    std::vector<Ref<Object>> roots = scenes.Persistent().RootObjects();
    for (auto* scene : scenes.Loaded())
      for (auto& r : scene->RootObjects()) roots.push_back(r);
    for (auto& root : roots)
      if (auto accept = root->FindDeep("ConsentAccept", false); accept && accept->ActiveInHierarchy())
        if (auto button = accept->Get<ui::Button>()) return button->Press();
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
  }
  bool InScene(std::string_view name) const { return game->GetWorld().Scenes().ActiveName() == name; }
  bool MenuUsable() const {
    return InScene(SessionHelpers::MAIN_MENU_SCENE) && MainTabs::Initialized() && MainTabs::ActivePage() &&
           SessionHelpers::HasFaded();
  }
  int Calls(std::string_view path) const {
    auto seen = game->Server()->Seen();
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](auto& s) { return s.path == path; }));
  }

  static inline int runs = 0;
  std::filesystem::path data;
  ManualClock clock;
  std::unique_ptr<GameHost> game;
};

}  // namespace dravik::testing
