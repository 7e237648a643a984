// The start of the game for a returning player, off screen on the real clocks: from the host's first
// step (the game's process start, less the loader's) until the main menu is usable (its scene active,
// the camera's diorama in, no fade running, the home tab showing). A first run on the same data
// folder signs the veteran account up and keeps the static data, as a returning player's device has.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/game_host.h"
#include "tools/bench/bench.h"
#include "app/off_screen_play.h"
#include "tools/bench/game_checks.h"

namespace dravik::bench {
namespace {

constexpr double GIVE_UP_SECONDS = 30;

// Milliseconds from the host's construction to a usable menu; negative when it never came.
double StartOnce(const std::filesystem::path& data, bool answerConsent) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  LaunchOptions options;
  options.dataDir = data;
  options.account = AccountKind::Veteran;
  GameHost game(options);
  game.OpenFirstScene();
  while (!MenuUsable(game)) {
    if (answerConsent) AcceptConsent(game);
    std::chrono::duration<double> spent = Clock::now() - start;
    if (spent.count() > GIVE_UP_SECONDS || !game.App().RunFrame()) return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Run(Recorder& r) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto data = std::filesystem::temp_directory_path() / ("dravik_bench_startup_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  StartOnce(data, true);
  r.Figure("startup_ms", StartOnce(data, false), "ms");
  std::filesystem::remove_all(data);
}

const Registration REGISTRATION("startup", Run);

}  // namespace
}  // namespace dravik::bench
