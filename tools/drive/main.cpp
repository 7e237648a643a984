// dravik-drive [--real-time] [--local-hour H] SCRIPT: plays the whole game by a script, off screen and
// on a virtual clock, with the options of the game. Exits non-zero, naming the line, when a step fails.
// --real-time steps the frames at wall time, also while the game waits on the network, for scripts
// that meet other games in a live room, whose clock is the room service's. --local-hour sets the
// device's local hour at the start (the menus' weather of the hour: 23 for night).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/game_host.h"
#include "tools/common/tool_main.h"
#include "tools/drive/player.h"
#include "tools/drive/script.h"

static int Main(int argc, char** argv) {
  using namespace dravik;
  // --real-time and --local-hour are the player's own; the rest are the game's.
  bool realTime = false;
  std::optional<int> localHour;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--real-time") == 0) {
      realTime = true;
    } else if (i > 0 && std::strcmp(argv[i], "--local-hour") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long hour = std::strtol(argv[++i], &end, 10);
      if (!end || *end != '\0' || hour < 0 || hour > 23) {
        std::fputs("dravik-drive: --local-hour takes an hour from 0 to 23\n", stderr);
        return 2;
      }
      localHour = static_cast<int>(hour);
    } else {
      args.push_back(argv[i]);
    }
  }
  auto parsed = ParseLaunchOptions(static_cast<int>(args.size()), args.data(), "dravik-drive",
                                   "Plays Dravik by a script, off screen, on a virtual clock "
                                   "(--real-time: at the pace of the wall clock; --local-hour H: the "
                                   "device's clock starts at that hour)",
                                   "SCRIPT", "The script to play (see tests/play/)");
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
  ManualClock clock;
  if (localHour) {
    // The virtual day starts at the wall clock's own hour of its start; the offset moves it.
    int startHour = static_cast<int>(std::fmod(clock.UtcNow(), 86400.0) / 3600);
    clock.SetLocalOffset((*localHour - startHour) * 3600);
  }
  drive::Player player(
      [&] {
        auto game = std::make_unique<GameHost>(
            options, GameHostSetup{.virtualClock = &clock, .drawOnDemand = true, .liveRooms = realTime});
        game->OpenFirstScene();
        return game;
      },
      clock, options.seed, realTime);
  return player.Run(*script);
}

int main(int argc, char** argv) { return dravik::tools::RunToolMain("dravik-drive", Main, argc, argv); }
