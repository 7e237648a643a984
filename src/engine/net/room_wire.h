// The room relay's wire format, shared by the service and its clients: one message per datagram, a
// type byte and then its fields, little-endian, texts and byte strings behind 7-bit counts. Every
// reader is bounded: counts and lengths are checked against what remains and against the limits
// below, and anything malformed, oversized or followed by stray bytes reads as nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/io/bytes.h"
#include "engine/net/room_values.h"

namespace dravik::rooms::wire {

inline constexpr uint16_t PROTOCOL_VERSION = 1;

// Channels: control, properties and events go reliably and in order; view streams unreliably,
// sequenced (a late one is dropped).
inline constexpr uint8_t RELIABLE_CHANNEL = 0;
inline constexpr uint8_t STREAM_CHANNEL = 1;
inline constexpr uint8_t CHANNEL_COUNT = 2;

inline constexpr size_t MAX_MESSAGE_BYTES = 16 * 1024;
inline constexpr size_t MAX_NAME_BYTES = 128;    // keys, room and lobby names, nicknames, versions, regions
inline constexpr size_t MAX_TEXT_BYTES = 2048;   // a text value
inline constexpr size_t MAX_BLOB_BYTES = 4096;   // a blob value
inline constexpr size_t MAX_TOKEN_BYTES = 2048;
inline constexpr size_t MAX_FILTER_BYTES = 512;
inline constexpr size_t MAX_MESSAGE_TEXT_BYTES = 256;  // a refusal's or failure's message
inline constexpr size_t MAX_PROPERTIES = 64;     // entries of one table in one message
inline constexpr size_t MAX_PAYLOAD_VALUES = 32;
inline constexpr size_t MAX_PLAYERS = 16;
inline constexpr size_t MAX_STREAM_BYTES = 1024;

struct WireOptions {
  int32_t maxPlayers = 4;
  bool cleanupCacheOnLeave = true;
  RoomProperties customProperties;
  std::vector<std::string> lobbyProperties;
  bool operator==(const WireOptions&) const = default;
};

struct WirePlayer {
  int32_t actorNumber = 0;
  std::string nickName;
  RoomProperties properties;
  bool operator==(const WirePlayer&) const = default;
};

// Client to service.
struct Hello {
  uint16_t version = PROTOCOL_VERSION;
  std::string appVersion;
  std::string region;
  std::string token;
  bool operator==(const Hello&) const = default;
};
struct Ping {
  uint32_t clientMs = 0;
  bool operator==(const Ping&) const = default;
};
// Joins a room (a random one of the lobby passing `filter`, or the named one), creating it with
// `options` when none fits. The player enters with `nickName` and the properties set so far.
struct JoinRoom {
  bool random = true;
  std::string roomName;  // named joins only
  std::string lobby;
  bool filteredLobby = false;
  std::string filter;  // random joins only
  WireOptions options;
  std::string nickName;
  RoomProperties playerProperties;
  bool operator==(const JoinRoom&) const = default;
};
struct LeaveRoom {
  bool operator==(const LeaveRoom&) const = default;
};
struct SetPlayerProperties {
  RoomProperties changes;
  bool operator==(const SetPlayerProperties&) const = default;
};
struct SetRoomProperties {
  RoomProperties changes;
  bool operator==(const SetRoomProperties&) const = default;
};
struct SetRoomOpen {
  bool open = true;
  bool operator==(const SetRoomOpen&) const = default;
};
struct RaiseEvent {
  uint8_t code = 0;
  bool toAll = false;  // else to the others
  bool addToCache = false;
  std::vector<RoomValue> payload;
  bool operator==(const RaiseEvent&) const = default;
};
struct SendStream {
  int32_t viewId = 0;
  uint32_t sentMs = 0;  // the sender's estimate of the service clock
  Bytes bytes;
  bool operator==(const SendStream&) const = default;
};

using ClientMessage = std::variant<Hello, Ping, JoinRoom, LeaveRoom, SetPlayerProperties, SetRoomProperties,
                                   SetRoomOpen, RaiseEvent, SendStream>;

// Service to client.
struct Welcome {
  uint32_t serverMs = 0;
  bool operator==(const Welcome&) const = default;
};
struct Refused {
  uint8_t cause = 0;  // a DisconnectCause of the client's interface
  std::string message;
  bool operator==(const Refused&) const = default;
};
struct Pong {
  uint32_t clientMs = 0;
  uint32_t serverMs = 0;
  bool operator==(const Pong&) const = default;
};
struct Joined {
  std::string name;
  int32_t maxPlayers = 0;
  bool open = true;
  int32_t masterActor = 0;
  int32_t localActor = 0;
  RoomProperties properties;
  std::vector<WirePlayer> players;
  bool operator==(const Joined&) const = default;
};
enum class JoinKind : uint8_t { Create, Random, Named };
struct JoinFailed {
  JoinKind kind = JoinKind::Random;
  int16_t code = 0;
  std::string message;
  bool operator==(const JoinFailed&) const = default;
};
struct Left {
  bool operator==(const Left&) const = default;
};
struct PlayerEntered {
  WirePlayer player;
  bool operator==(const PlayerEntered&) const = default;
};
struct PlayerLeft {
  int32_t actorNumber = 0;
  bool operator==(const PlayerLeft&) const = default;
};
struct PlayerPropertiesChanged {
  int32_t target = 0;
  int32_t sender = 0;
  RoomProperties changes;
  bool operator==(const PlayerPropertiesChanged&) const = default;
};
struct RoomPropertiesChanged {
  int32_t sender = 0;
  RoomProperties changes;
  bool operator==(const RoomPropertiesChanged&) const = default;
};
struct RoomOpenChanged {
  bool open = true;
  bool operator==(const RoomOpenChanged&) const = default;
};
struct MasterSwitched {
  int32_t actorNumber = 0;
  bool operator==(const MasterSwitched&) const = default;
};
struct Event {
  uint8_t code = 0;
  int32_t sender = 0;
  std::vector<RoomValue> payload;
  bool operator==(const Event&) const = default;
};
struct Stream {
  int32_t viewId = 0;
  int32_t owner = 0;
  uint32_t sentMs = 0;
  Bytes bytes;
  bool operator==(const Stream&) const = default;
};
struct ViewOwnerChanged {
  int32_t viewId = 0;
  int32_t owner = 0;
  bool operator==(const ViewOwnerChanged&) const = default;
};

using ServiceMessage = std::variant<Welcome, Refused, Pong, Joined, JoinFailed, Left, PlayerEntered, PlayerLeft,
                                    PlayerPropertiesChanged, RoomPropertiesChanged, RoomOpenChanged, MasterSwitched,
                                    Event, Stream, ViewOwnerChanged>;

Bytes Encode(const ClientMessage& message);
Bytes Encode(const ServiceMessage& message);
// None for anything that is not exactly one well-formed message within the limits; *error says why.
std::optional<ClientMessage> ReadClientMessage(ByteView bytes, std::string* error = nullptr);
std::optional<ServiceMessage> ReadServiceMessage(ByteView bytes, std::string* error = nullptr);

// The encoded size of a value, as the service counts what a peer makes it hold.
size_t EncodedSize(const RoomValue& value);

}  // namespace dravik::rooms::wire
