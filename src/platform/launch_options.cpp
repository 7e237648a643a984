/*
 * Turns the command line into LaunchOptions, or into a message and exit code for the caller to
 * print and return. CLI11 first checks what it can on its own (known names, port range); the code
 * after it converts names to enums and checks what spans options or needs parsing. The data folder
 * is touched last, so asking for help or giving a bad option creates nothing on disk.
 */
#include "platform/launch_options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace dravik {

std::filesystem::path DefaultDataDir() {
  // An empty variable counts as unset: an empty XDG_DATA_HOME falls through to HOME, and an empty
  // HOME to the current folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "dravik";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "dravik";
  return std::filesystem::current_path() / "dravik-data";
}

std::optional<std::string> CheckDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  // A folder that already exists is no error. The error_code overload turns a failure into a
  // returned message instead of an exception.
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot use data folder " + dir.string() + ": " + ec.message();
  if (!std::filesystem::is_directory(dir, ec)) return "cannot use data folder " + dir.string() + ": not a folder";
  auto probe = dir / ".write-check";
  {
    // The stream has its own block so that the probe file is closed before it is removed.
    std::ofstream out(probe);
    if (!(out << "ok")) return "cannot use data folder " + dir.string() + ": it is not writable";
  }
  std::filesystem::remove(probe, ec);
  return std::nullopt;
}

std::variant<LaunchOptions, LaunchExit> ParseLaunchOptions(int argc, char** argv, const std::string& program,
                                                           const std::string& description,
                                                           const std::string& extraName,
                                                           const std::string& extraHelp) {
  LaunchOptions options;
  options.dataDir = DefaultDataDir();
  CLI::App app(description, program);
  // CLI11 keeps references to these variables and writes them during parse, so they must outlive
  // that call. An absent option leaves its variable alone, which is how the initial values serve
  // as defaults.
  std::string data, server, size, extra;
  app.add_option("--data", data, "Folder for the game's data (default: $XDG_DATA_HOME/dravik)");
  app.add_option("--server", server, "Address of a game server to use instead of the built-in one");
  int roomPort = 0;
  auto* roomPortOption =
      app.add_option("--room-port", roomPort, "UDP port of the room service on --server's host (default 7780)")
          ->check(CLI::Range(1, 65535));
  app.add_option("--size", size, "Window size WxH (default 540x960)");
  std::string account = "new", flavor = "production", platform = "android";
  app.add_option("--account", account, "new: a first-time player; veteran: a player well into the game")
      ->check(CLI::IsMember({"new", "veteran"}));
  app.add_option("--flavor", flavor, "Build flavour: production, development or editor")
      ->check(CLI::IsMember({"production", "development", "editor"}));
  app.add_option("--platform", platform, "Phone platform to behave as: android or ios")
      ->check(CLI::IsMember({"android", "ios"}));
  app.add_option("--seed", options.seed, "Seed of the random source");
  std::string ageSignals = "none";
  std::vector<std::string> ageNames(AgeSignalsAnswerNames().begin(), AgeSignalsAnswerNames().end());
  app.add_option("--age-signals", ageSignals,
                 "What the phone's age check answers: none (no age rules apply), adult, teen, child, unknown, "
                 "error, error-once or transport")
      ->check(CLI::IsMember(ageNames));
  if (!extraName.empty()) app.add_option(extraName, extra, extraHelp)->required();
  // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would end
  // with code 2 instead of 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return LaunchExit{app.help(), 0};
  } catch (const CLI::ParseError& e) {
    return LaunchExit{program + ": " + e.what(), 2};
  }
  options.account = account == "veteran" ? AccountKind::Veteran : AccountKind::New;
  options.flavor = flavor == "development" ? Flavor::Development
                   : flavor == "editor"    ? Flavor::Editor
                                           : Flavor::Production;
  options.platform = platform == "ios" ? MobilePlatform::Ios : MobilePlatform::Android;
  options.ageSignals = ParseAgeSignalsAnswer(ageSignals).value_or(AgeSignalsAnswer::None);
  if (!data.empty()) options.dataDir = data;
  if (!server.empty()) {
    if (server.rfind("http://", 0) != 0 && server.rfind("https://", 0) != 0)
      return LaunchExit{program + ": --server must be an http:// or https:// address", 2};
    options.serverUrl = server;
  }
  // Asks whether the option was given rather than looking at the number, so that options.roomPort
  // stays empty without it. The 1 to 65535 check above makes the narrowing to uint16_t lossless.
  if (roomPortOption->count() > 0) {
    if (!options.serverUrl) return LaunchExit{program + ": --room-port goes with --server", 2};
    options.roomPort = static_cast<uint16_t>(roomPort);
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0;
    // "540x960" fills w = 540, x = 'x' and h = 960, three conversions. "540 x 960" stops after
    // two, since %c takes the space and %d then meets the x, and is refused. Each side must lie
    // within 64 to 8192.
    if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
        w > 8192 || h > 8192)
      return LaunchExit{program + ": --size must look like 540x960", 2};
    options.windowSize = {w, h};
  }
  if (!extra.empty()) options.positional.push_back(extra);
  // Runs after --data has replaced the default, so the default folder is not created when another
  // one was asked for.
  if (auto problem = CheckDataDir(options.dataDir)) return LaunchExit{program + ": " + *problem, 2};
  return options;
}

}  // namespace dravik
