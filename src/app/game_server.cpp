/*
 * Settles which game server this run talks to and gathers its address, signing key and room
 * endpoint in one GameServerConnection. ConnectGameServer either starts a server inside the
 * process or takes the given address, and the presence of the local server then tells the rest
 * which case applies. PrepareAccount relies on that to create an account, and RoomSettings adds
 * the session token to the room endpoint.
 */
#include "app/game_server.h"

#include "app/start_up.h"
#include "engine/core/log.h"
#include "online/device_cookie.h"
#include "server/local_server.h"
#include "server/rooms/room_relay.h"
#include "toolbox/core/logs.h"

namespace dravik {

GameServerConnection::GameServerConnection() = default;
GameServerConnection::~GameServerConnection() {
  // After a move the source holds no local server, so destroying it stops nothing; only the final
  // owner does.
  if (local) local->Stop();
}
GameServerConnection::GameServerConnection(GameServerConnection&&) noexcept = default;
GameServerConnection& GameServerConnection::operator=(GameServerConnection&&) noexcept = default;

namespace {

// "http://host:port/path" -> "host".
std::string UrlHost(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of(":/", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

rooms::RoomConnectSettings RoomSettings(const GameServerConnection& connection, const std::string& sessionToken) {
  rooms::RoomConnectSettings settings;
  settings.host = connection.roomHost;
  settings.port = connection.roomPort;
  settings.accessToken = sessionToken;
  return settings;
}

GameServerConnection ConnectGameServer(const LaunchOptions& options) {
  std::string error;
  // One random key per data folder, kept beside the game's data; a remote server must be given the same.
  auto key = api::LoadOrCreateSigningKey(options.dataDir, &error);
  if (!key) throw StartUpError("signing key: " + error);

  GameServerConnection connection;
  // Set before the branch, so a remote and a local server both leave with the same data folder's
  // key.
  connection.deployment.signingKey = *key;
  if (options.serverUrl) {
    connection.deployment.serverAddress = *options.serverUrl;
    if (connection.deployment.serverAddress.back() != '/') connection.deployment.serverAddress += '/';
    connection.roomHost = UrlHost(connection.deployment.serverAddress);
    connection.roomPort = options.roomPort.value_or(server::rooms::DEFAULT_ROOM_PORT);
    // The local server stays null here, which is how PrepareAccount knows it cannot create
    // accounts itself.
    return connection;
  }

  server::ServerOptions serverOptions;
  serverOptions.dataDir = options.dataDir / "server";
  serverOptions.signingKeyHex = key->Hex();
  serverOptions.contentDir = ContentDir();
  connection.local = std::make_unique<server::LocalServer>();
  if (!connection.local->Start(serverOptions, &error)) throw StartUpError("the local game server: " + error);
  // The address and the room port are asked of the server only once it has started.
  connection.deployment.serverAddress = connection.local->BaseUrl();
  connection.roomHost = serverOptions.host;
  connection.roomPort = static_cast<uint16_t>(connection.local->RoomPort());
  Log::Info(Logs::NETWORK, "local game server on {}", connection.deployment.serverAddress);
  return connection;
}

void PrepareAccount(const LaunchOptions& options, GameServerConnection& connection) {
  // A stored device link means this data folder already has an account, so later runs with the
  // same option do not create another one.
  if (options.account != AccountKind::Veteran || !DeviceCookie::DeviceLinkToken().empty()) return;
  if (!connection.local) {
    Log::Warning(Logs::NETWORK, "--account veteran needs the local server; with --server, the server decides "
                                 "(dravik-server --new-accounts veteran)");
    return;
  }
  std::string token = connection.local->CreateAccount(server::AccountKind::Veteran);
  if (token.empty()) throw StartUpError("the local game server could not create the veteran account");
  // The login reads its account from this store, so a token that cannot be saved ends the
  // start-up.
  if (!DeviceCookie::SetDeviceLinkToken(token))
    throw StartUpError("cannot store the veteran account's login in the encrypted store");
}

}  // namespace dravik
