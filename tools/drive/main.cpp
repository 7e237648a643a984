// dravik-drive SCRIPT: plays the whole game by a script, off screen and on a virtual clock, with the
// options of the game. Exits non-zero, naming the line, when a step fails.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "app/game_host.h"
#include "tools/drive/player.h"
#include "tools/drive/script.h"

int main(int argc, char** argv) {
  using namespace dravik;
  auto parsed = ParseLaunchOptions(argc, argv, "dravik-drive",
                                   "Plays Dravik by a script, off screen, on a virtual clock", "SCRIPT",
                                   "The script to play (see tests/play/)");
  if (auto* exit = std::get_if<LaunchExit>(&parsed)) {
    auto text = exit->message + "\n";
    if (exit->code == 0) text += std::string("\n") + drive::COMMANDS_HELP;
    std::fputs(text.c_str(), exit->code == 0 ? stdout : stderr);
    return exit->code;
  }
  auto& options = std::get<LaunchOptions>(parsed);
  std::string error;
  auto script = drive::ReadScript(options.positional.at(0), error);
  if (!script) {
    std::fprintf(stderr, "dravik-drive: %s\n", error.c_str());
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  try {
    ManualClock clock;
    drive::Player player(
        [&] {
          auto game = std::make_unique<GameHost>(options, GameHostSetup{.virtualClock = &clock, .drawOnDemand = true});
          game->OpenFirstScene();
          return game;
        },
        clock, options.seed);
    return player.Run(*script);
  } catch (const HostError& e) {
    std::fprintf(stderr, "dravik-drive: %s\n", e.what());
    return 1;
  }
}
