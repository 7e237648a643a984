// The game's entry point: the options, the window, and the first scene.
#include <cstdio>
#include <variant>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "platform/launch_options.h"

int main(int argc, char** argv) {
  auto parsed = dravik::ParseLaunchOptions(argc, argv, "dravik", "Dravik: off-road racing for touch screens");
  // Parsing gives either options or a request to exit. A message with code 0 goes to the standard
  // output, any other to the error stream.
  if (auto* exit = std::get_if<dravik::LaunchExit>(&parsed)) {
    std::fputs((exit->message + "\n").c_str(), exit->code == 0 ? stdout : stderr);
    return exit->code;
  }
  try {
    // Built inside the try block, so a failed window start is reported below, and the game is
    // destroyed before main returns.
    dravik::GameHost game(std::get<dravik::LaunchOptions>(parsed));
    game.OpenFirstScene();
    return game.App().Run();
  } catch (const dravik::HostError& e) {
    std::fprintf(stderr, "dravik: %s\n", e.what());
    return 1;
  }
}
