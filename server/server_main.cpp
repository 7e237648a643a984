// dravik-server: the local game server alone, for several players, on loopback unless told otherwise.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "server/local_server.h"

namespace {

constexpr const char* USAGE =
    "usage: dravik-server [--port N] [--data DIR] [--signing-key HEX] [--host ADDRESS] [--room-port N]\n"
    "                     [--room-delay MS] [--room-jitter MS] [--room-loss PERCENT] [--new-accounts KIND]\n"
    "  --port N           port to listen on; 0 picks a free one (default 0)\n"
    "  --data DIR         data folder with the accounts and server_settings.json\n"
    "                     (default $XDG_DATA_HOME/dravik/server)\n"
    "  --signing-key HEX  the 128-digit request-signing key (default: \"signingKey\" in the settings file)\n"
    "  --host ADDRESS     address to listen on (default 127.0.0.1)\n"
    "  --room-port N      UDP port of the room service for live races; 0 picks a free one (default 7780)\n"
    "  --room-delay MS    delay the room service adds to what it sends (default 0)\n"
    "  --room-jitter MS   random extra delay of up to MS (default 0)\n"
    "  --room-loss PERCENT  share of the room service's messages lost (default 0)\n"
    "  --new-accounts KIND  new: a game that signs up starts as a first-time player (default);\n"
    "                     veteran: as a player well into the game\n";

// The handler may interrupt any instruction, so it does nothing but set this flag, and the loop at
// the end of main does the real shutdown. sig_atomic_t is a type a handler may write, and volatile
// makes the loop read it anew each time.
volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) { stopRequested = 1; }

// An empty variable counts as unset, or the path would start at the file system root. With only
// HOME=/home/ana this gives /home/ana/.local/share/dravik/server; with neither variable, a folder
// relative to the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dravik/server";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dravik/server";
  return "dravik-server-data";
}

// Hands back the exit status for main to return, so a bad option or a failed start ends with 2,
// while --help ends with 0.
int Fail(const std::string& message) {
  std::fprintf(stderr, "dravik-server: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  dravik::server::ServerOptions options;
  options.dataDir = DefaultDataDir();
  options.roomPort = dravik::server::rooms::DEFAULT_ROOM_PORT;
  // Options apply in order: a repeated one ends with its last value, and the first bad one ends
  // the run before the server starts.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Moves i past the value, so the loop doesn't read it as an option. The next argument is taken
    // whatever it looks like, which lets "-5" reach the range checks; null means the line ended.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (arg == "--port") {
      const char* v = value();
      char* end = nullptr;
      long port = v ? std::strtol(v, &end, 10) : -1;
      // The null test must come first, since end is still null when there was no value. "80x"
      // stops at the x and is refused, and a number too big for long is clamped by strtol and then
      // fails the range test.
      if (!v || *end != '\0' || port < 0 || port > 65535) return Fail("--port needs a number from 0 to 65535");
      options.port = static_cast<int>(port);
    } else if (arg == "--data") {
      const char* v = value();
      if (!v) return Fail("--data needs a folder");
      options.dataDir = v;
    } else if (arg == "--signing-key") {
      const char* v = value();
      if (!v) return Fail("--signing-key needs 128 hexadecimal digits");
      options.signingKeyHex = v;
    } else if (arg == "--room-port") {
      const char* v = value();
      char* end = nullptr;
      long port = v ? std::strtol(v, &end, 10) : -1;
      if (!v || *end != '\0' || port < 0 || port > 65535) return Fail("--room-port needs a number from 0 to 65535");
      options.roomPort = static_cast<int>(port);
    } else if (arg == "--room-delay" || arg == "--room-jitter" || arg == "--room-loss") {
      const char* v = value();
      char* end = nullptr;
      double amount = v ? std::strtod(v, &end) : -1;
      double most = arg == "--room-loss" ? 100 : 10000;
      // Written as a negated range because strtod accepts "nan": NaN fails both comparisons and is
      // refused here, while a test for amount < 0 || amount > most would let it through.
      if (!v || *end != '\0' || !(amount >= 0 && amount <= most))
        return Fail(std::string(arg) + " needs a number from 0 to " + (arg == "--room-loss" ? "100" : "10000"));
      // Delays are kept in milliseconds as given, but loss is a share from 0 to 1, so 5 percent is
      // stored as 0.05.
      if (arg == "--room-delay") options.roomFaults.delayMs = amount;
      else if (arg == "--room-jitter") options.roomFaults.jitterMs = amount;
      else options.roomFaults.loss = amount / 100;
    } else if (arg == "--new-accounts") {
      const char* v = value();
      // A missing value becomes empty text, which matches neither kind and gets the same message
      // as a wrong one.
      std::string_view kind = v ? v : "";
      if (kind != "new" && kind != "veteran") return Fail("--new-accounts needs new or veteran");
      options.signUpKind = kind == "veteran" ? dravik::server::AccountKind::Veteran : dravik::server::AccountKind::New;
    } else if (arg == "--host") {
      const char* v = value();
      if (!v) return Fail("--host needs an address");
      options.host = v;
    } else {
      return Fail("unknown option " + std::string(arg) + " (see --help)");
    }
  }

  dravik::server::LocalServer server;
  std::string error;
  if (!server.Start(options, &error)) return Fail(error);
  // Installed only once the server runs; a signal during start-up still has its default action and
  // ends the process.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("dravik-server listening on %s\n", server.BaseUrl().c_str());
  // Asked of the server, not taken from the options, because port 0 lets it pick one.
  std::printf("port %d\n", server.Port());
  std::printf("room service on udp port %d\n", server.RoomPort());
  // Output to a pipe or file is buffered in full, so without the flush a program waiting for the
  // port would see nothing while the loop below sleeps.
  std::fflush(stdout);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
