// The real-time room service, as the game sees it: a connection, lobbies in which a random room is
// joined by a filter over its properties (or created), rooms of a few players with property tables,
// events sent reliably and in order (optionally kept in the room's cache for later joiners), a master
// client, the service's millisecond clock, and per-view streams that carry car states.
//
// Everything the service reports arrives through `RoomListener`, on the main thread, from `Service()`,
// which the game calls once a frame. The service relays and knows nothing of racing: typed payloads
// (`RoomBlob`) are opaque bytes with a type code that the game's room layer encodes and decodes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/room_values.h"

namespace dravik::rooms {

struct RoomPlayer {
  int32_t actorNumber = 0;
  std::string nickName;
  RoomProperties properties;
};

struct RoomInfo {
  std::string name;
  int32_t maxPlayers = 0;
  bool open = true;
  int32_t masterActor = 0;
  std::map<int32_t, RoomPlayer> players;  // by actor number
  RoomProperties properties;
};

// Where the service runs and who asks. `accessToken` is the game server's sign-in token: the service
// admits only players whom the game server has logged in.
struct RoomConnectSettings {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  std::string appVersion;
  std::string region;
  std::string accessToken;
};

struct RoomLobby {
  std::string name;
  bool filtered = false;  // a lobby whose rooms are joined by a filter over their lobby properties
};

struct RoomOptions {
  int32_t maxPlayers = 4;
  bool cleanupCacheOnLeave = true;       // drop a leaver's cached events
  RoomProperties customProperties;       // the room's properties at creation
  std::vector<std::string> lobbyProperties;  // the keys a lobby filter may test
};

enum class EventTarget : uint8_t { All, Others };

struct EventOptions {
  EventTarget target = EventTarget::Others;
  bool addToRoomCache = false;
};

// Why a connection ended.
enum class DisconnectCause : uint8_t { None, ClientRequest, ConnectFailed, NotAdmitted, Timeout, ServerGone };

class RoomListener {
 public:
  virtual ~RoomListener() = default;

  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause) {}
  virtual void OnJoinedRoom() {}
  virtual void OnCreateRoomFailed(int16_t /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRandomFailed(int16_t /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(int16_t /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const RoomPlayer&) {}
  virtual void OnPlayerLeftRoom(const RoomPlayer&) {}
  // A property change, in the order the service applied it, to every player, the writer too.
  virtual void OnPlayerPropertiesUpdate(const RoomPlayer& /*target*/, const RoomProperties& /*changed*/,
                                        int32_t /*senderActor*/) {}
  virtual void OnRoomPropertiesUpdate(const RoomProperties& /*changed*/, int32_t /*senderActor*/) {}
  // Sent before the player-left notice of a master who leaves.
  virtual void OnMasterClientSwitched(const RoomPlayer& /*newMaster*/) {}
  virtual void OnEvent(uint8_t /*code*/, const std::vector<RoomValue>& /*payload*/, int32_t /*senderActor*/) {}
  // A view's stream: the bytes its owner sent and the service time at sending, seconds.
  virtual void OnViewStream(int32_t /*viewId*/, int32_t /*ownerActor*/, double /*sentTime*/,
                            std::span<const uint8_t> /*bytes*/) {}
  // A leaver's views pass to the master.
  virtual void OnViewOwnerChanged(int32_t /*viewId*/, int32_t /*newOwnerActor*/) {}
};

class RoomService {
 public:
  virtual ~RoomService() = default;

  // Delivers what has arrived to the listener. Called once a frame on the main thread.
  virtual void Service() = 0;
  virtual void SetListener(RoomListener* listener) = 0;

  // False when the request cannot even start (already connected, no address).
  virtual bool Connect(const RoomConnectSettings& settings) = 0;
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;
  virtual std::string Region() const = 0;

  virtual void SetNickName(const std::string& name) = 0;
  virtual std::string NickName() const = 0;

  // Joins a random open room of the lobby whose lobby properties pass `filter` (for instance
  // "C0 >= 0 AND C0 <= 10000 AND C1 = 'GENERATED'"), or creates one with `options`.
  // False when the request cannot start.
  virtual bool JoinRandomOrCreateRoom(const RoomLobby& lobby, const std::string& filter,
                                      const RoomOptions& options) = 0;
  virtual bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                                const RoomLobby& lobby) = 0;
  virtual void LeaveRoom() = 0;

  // The room joined now, or null.
  virtual const RoomInfo* CurrentRoom() const = 0;
  virtual int32_t LocalActorNumber() const = 0;
  virtual bool IsMasterClient() const = 0;
  // The service's clock, seconds; it wraps after 2^32 milliseconds.
  virtual double ServerTime() const = 0;

  // Merges the changes into the local player's (or, on the master, the room's) properties. Properties
  // set before joining a room carry into it.
  virtual void SetLocalPlayerProperties(const RoomProperties& changes) = 0;
  virtual void SetRoomProperties(const RoomProperties& changes) = 0;
  virtual void SetRoomOpen(bool open) = 0;

  virtual bool RaiseEvent(uint8_t code, const std::vector<RoomValue>& payload, const EventOptions& options) = 0;

  // Views: ids unique per actor, each with a stream sent unreliably to the other players.
  virtual int32_t AllocateViewId() = 0;
  virtual void SendViewStream(int32_t viewId, std::span<const uint8_t> bytes) = 0;
  virtual std::optional<int32_t> ViewOwner(int32_t viewId) const = 0;
};

}  // namespace dravik::rooms
