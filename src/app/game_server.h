// The game server the client talks to. By default a local server runs inside the game, on a free
// loopback port, with its accounts under <data>/server; it speaks plain http, as nothing it says leaves
// the machine. With --server the game uses that address instead; the client's HTTP verifies the
// certificates of https addresses. Either way both sides sign with the data folder's key.
#pragma once

#include <memory>

#include "data/api/deployment.h"
#include "platform/launch_options.h"
#include "platform/rooms/room_service.h"

namespace dravik {

namespace server {
class LocalServer;
}

struct GameServerConnection {
  GameServerConnection();
  ~GameServerConnection();
  GameServerConnection(GameServerConnection&&) noexcept;
  GameServerConnection& operator=(GameServerConnection&&) noexcept;

  api::ServerDeployment deployment;             // what the client is configured with
  std::unique_ptr<server::LocalServer> local;   // none with --server
  // The room service for live races: the local server's, or the default port on --server's host.
  std::string roomHost;
  uint16_t roomPort = 0;
};

// Where the room client connects, signed in with the game server's session token.
rooms::RoomConnectSettings RoomSettings(const GameServerConnection& connection, const std::string& sessionToken);

// Starts the local server (or takes --server's address) and the signing key; throws StartUpError with
// one line when the key, the server's folder or the content is unusable.
GameServerConnection ConnectGameServer(const LaunchOptions& options);

// With --account veteran on a data folder that never signed up: makes a veteran account on the local
// server and stores its device link where the client's login reads it. Needs the encrypted store.
void PrepareAccount(const LaunchOptions& options, GameServerConnection& connection);

}  // namespace dravik
