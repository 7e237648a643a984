// How the game was launched: on a phone the store and the OS decide these; on the desktop they come
// from the command line. Every program of the game (the game itself, the script player, the benches)
// reads the same options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "platform/age_signals.h"

namespace dravik {

enum class Flavor { Production, Development, Editor };
enum class MobilePlatform { Android, Ios };
enum class AccountKind { New, Veteran };

struct LaunchOptions {
  std::filesystem::path dataDir;  // $XDG_DATA_HOME/dravik by default
  std::optional<std::string> serverUrl;  // none: start the local server inside the game
  std::optional<uint16_t> roomPort;      // the room service's UDP port on --server's host; none: the default
  Vec2i windowSize{540, 960};
  AccountKind account = AccountKind::New;
  Flavor flavor = Flavor::Production;
  MobilePlatform platform = MobilePlatform::Android;
  uint64_t seed = 1;
  AgeSignalsAnswer ageSignals = AgeSignalsAnswer::None;  // what the age-signals stand-in answers
  std::vector<std::string> positional;  // what a program takes besides the options (a script's path)
};

// Either the options, or what to print and the exit code (0 for --help).
struct LaunchExit {
  std::string message;
  int code = 0;
};

// Parses the common options. extraName/extraHelp describe one positional argument, if the program takes one.
std::variant<LaunchOptions, LaunchExit> ParseLaunchOptions(int argc, char** argv, const std::string& program,
                                                           const std::string& description,
                                                           const std::string& extraName = {},
                                                           const std::string& extraHelp = {});

// The default data folder: $XDG_DATA_HOME/dravik, else ~/.local/share/dravik.
std::filesystem::path DefaultDataDir();

// Creates the folder if needed and checks that files can be written there; an error message if not.
std::optional<std::string> CheckDataDir(const std::filesystem::path& dir);

}  // namespace dravik
