// The game's entry point.
#include <cstdio>
#include <variant>

#include "platform/launch_options.h"

int main(int argc, char** argv) {
  auto parsed = dravik::ParseLaunchOptions(argc, argv, "dravik", "Dravik: off-road racing for touch screens");
  if (auto* exit = std::get_if<dravik::LaunchExit>(&parsed)) {
    std::fputs((exit->message + "\n").c_str(), exit->code == 0 ? stdout : stderr);
    return exit->code;
  }
  return 0;
}
