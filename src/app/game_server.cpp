#include "app/game_server.h"

#include "app/start_up.h"
#include "engine/core/log.h"
#include "online/device_cookie.h"
#include "server/local_server.h"
#include "toolbox/core/logs.h"

namespace dravik {

GameServerConnection::GameServerConnection() = default;
GameServerConnection::~GameServerConnection() {
  if (local) local->Stop();
}
GameServerConnection::GameServerConnection(GameServerConnection&&) noexcept = default;
GameServerConnection& GameServerConnection::operator=(GameServerConnection&&) noexcept = default;

GameServerConnection ConnectGameServer(const LaunchOptions& options) {
  std::string error;
  // One random key per data folder, kept beside the game's data; a remote server must be given the same.
  auto key = api::LoadOrCreateSigningKey(options.dataDir, &error);
  if (!key) throw StartUpError("signing key: " + error);

  GameServerConnection connection;
  connection.deployment.signingKey = *key;
  if (options.serverUrl) {
    connection.deployment.serverAddress = *options.serverUrl;
    if (connection.deployment.serverAddress.back() != '/') connection.deployment.serverAddress += '/';
    return connection;
  }

  server::ServerOptions serverOptions;
  serverOptions.dataDir = options.dataDir / "server";
  serverOptions.signingKeyHex = key->Hex();
  serverOptions.contentDir = ContentDir();
  connection.local = std::make_unique<server::LocalServer>();
  if (!connection.local->Start(serverOptions, &error)) throw StartUpError("the local game server: " + error);
  connection.deployment.serverAddress = connection.local->BaseUrl();
  Log::Info(Logs::NETWORK, "local game server on {}", connection.deployment.serverAddress);
  return connection;
}

void PrepareAccount(const LaunchOptions& options, GameServerConnection& connection) {
  if (options.account != AccountKind::Veteran || !DeviceCookie::DeviceLinkToken().empty()) return;
  if (!connection.local) {
    Log::Warning(Logs::NETWORK, "--account veteran needs the local server; signing up as a new player");
    return;
  }
  if (!DeviceCookie::SetDeviceLinkToken(connection.local->CreateAccount(server::AccountKind::Veteran)))
    throw StartUpError("cannot store the veteran account's login in the encrypted store");
}

}  // namespace dravik
