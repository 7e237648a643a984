// The car upgrade page's opening for a returning player, off screen on the real clocks:
//   upgrade_open_ms: from the page's push on the selected car (what a car card's tap does) until its
//   first full frame with the Power page open, the software rasteriser's draw included.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/game_host.h"
#include "app/off_screen_play.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "garage/upgrade/car_upgrade_page.h"
#include "online/connection_manager.h"
#include "tools/bench/bench.h"
#include "tools/bench/game_checks.h"

namespace dravik::bench {
namespace {

constexpr double GIVE_UP_SECONDS = 30;

double OpenUpgradePage(const std::filesystem::path& data) {
  using Clock = std::chrono::steady_clock;
  LaunchOptions options;
  options.dataDir = data;
  options.account = AccountKind::Veteran;
  GameHost game(options);
  game.OpenFirstScene();
  auto began = Clock::now();
  auto late = [&] { return std::chrono::duration<double>(Clock::now() - began).count() > GIVE_UP_SECONDS; };
  while (!MenuUsable(game)) {
    AcceptConsent(game);
    if (late() || !game.App().RunFrame()) return -1;
  }
  // A few frames for the menu to settle, as a player's first look at it takes.
  for (int i = 0; i < 10; ++i) game.App().RunFrame();
  auto* identity = TryGetCache<PlayerIdentity>();
  if (!identity || !PageManager::HasInstance()) return -1;
  auto start = Clock::now();
  auto page = PageManager::Instance()->Push(PageIds::Overlay::CAR_UPGRADE, identity->selectedCarID).As<CarUpgradePage>();
  if (!page) return -1;
  while (page->ActiveTab() != CarStatsUpgradeView::TAB_TAG)
    if (late() || !game.App().RunFrame()) return -1;
  game.App().RunFrame();  // the first frame drawn with the page ready
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Run(Recorder& r) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto data = std::filesystem::temp_directory_path() / ("dravik_bench_upgrade_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  r.Figure("upgrade_open_ms", OpenUpgradePage(data), "ms");
  std::filesystem::remove_all(data);
}

// Run by "dravik-bench menus" with the other menus' figures.
const Registration REGISTRATION("menus_upgrade", Run);

}  // namespace
}  // namespace dravik::bench
