// The local game server: the game's API over HTTP on loopback, accounts in SQLite under the data
// folder. The game starts one inside its own process; dravik-server runs one alone. Tests move its
// clock, inject faults and read what it was sent through this class; none of that is on the wire.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/calls/analytics_sinks.h"
#include "server/core/fault_plan.h"
#include "server/core/server_clock.h"
#include "server/rooms/room_relay.h"

namespace dravik::server {

enum class AccountKind {
  New,      // at the first step of the first-time flow
  Veteran,  // past the first-time flow, every feature open, several cars and some money
};

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::filesystem::path dataDir;
  // Deployment values; an empty one is read from "server_settings.json" in the data folder
  // (members "signingKey", "staticData", "texts").
  std::string signingKeyHex;             // 128 hex digits
  std::filesystem::path staticDataFile;  // default: <content>/data/static_data.json
  std::filesystem::path textsFolder;     // default: <content>/texts
  std::filesystem::path contentDir;      // default: the "content" folder beside the program's folder
  size_t maxBodyBytes = 1u << 20;
  int64_t sessionSeconds = 24 * 3600;
  // Seeds the server's random source (loot-box rolls); 0 draws a seed at start.
  uint64_t randomSeed = 0;
  // The room service beside the API, on the same host: its UDP port (0: any free one) and the
  // trouble it adds to what it sends; none at all when `rooms` is false.
  bool rooms = true;
  int roomPort = 0;
  rooms::RelayFaults roomFaults;
  // What a game that signs up is given: a first-time player, or (for trying features on a shared
  // server) one well into the game.
  AccountKind signUpKind = AccountKind::New;
};

// The settings file's name inside the data folder.
inline constexpr const char* SETTINGS_FILE = "server_settings.json";


// One request as the server saw it, without any token.
struct SeenRequest {
  std::string method;
  std::string path;  // without query
  int queryPairs = 0;
  bool bearer = false;
  std::optional<int64_t> sequence;
  std::optional<int> attempt;
  int status = 0;  // the HTTP status answered; 0 for a dropped connection
  std::string xStatus;
  bool replayed = false;
  // The request's first 4 KiB of body (the game's calls carry no token in their bodies).
  std::string body;
  // The query of an analytics post or of a game API call (the login's is kept out: it carries a token).
  std::string query;
};

class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Opens the data folder and content and starts listening on a background thread. False with one
  // line in *error when an option, the folder, the key or the content is unusable.
  bool Start(ServerOptions options, std::string* error);
  void Stop();
  bool Running() const;
  int Port() const;
  // "http://127.0.0.1:<port>/"
  std::string BaseUrl() const;
  // The room service's UDP port; 0 without one.
  int RoomPort() const;
  // Whether a session token is one the server handed out at login and still honours.
  bool IsSignedIn(std::string_view sessionToken);

  // A fresh account of that kind; returns its device-link token, for the game's stored login. Empty when
  // the server has not started or its store could not write the account.
  std::string CreateAccount(AccountKind kind);

  ServerClock& Clock();
  FaultPlan& Faults();
  // What the server was sent, oldest first (the latest thousand).
  std::vector<SeenRequest> Seen() const;
  // What the analytics services' stand-ins sent, oldest first (the latest two thousand records).
  std::vector<SdkRecord> SdkRecords() const;
  void ClearSeen();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

// Fills what the options leave empty from the settings file and the defaults, and checks the key
// and the data folder. False with one line in *error.
bool ResolveOptions(ServerOptions& options, std::string* error);

}  // namespace dravik::server
