// What the game's clients tell each other through a room besides the per-step car states: who starts
// where and which bots join (the level start), how a player is shown while matching, which racers
// exist in each client's race, and how a racer finished. Each has a one-byte payload type and a
// little-endian binary form; a reader refuses short, malformed or over-long input as a whole.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/common/player_icon.h"
#include "data/identity/locked_player_state.h"
#include "data/player/avatar_state.h"
#include "engine/io/binary.h"
#include "engine/io/bytes.h"
#include "race/session/race_room.h"

namespace dravik {

struct PlayerIdentity;
class Random;
class SessionGhost;

// A room player's grid slot, 1-based.
// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
struct RoomData_Player {
  int32_t startingPosition = 0;

  void Serialize(BinaryWriter& writer) const { writer.WriteInt32(startingPosition); }
  static RoomData_Player Deserialize(BinaryReader& reader) { return {reader.ReadInt32()}; }
  bool operator==(const RoomData_Player&) const = default;
};

// How a player (or a bot the master adds) is shown on the matching screen.
// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
struct RoomData_PlayerInfo {
  static constexpr uint8_t TYPE_CODE = 25;

  std::string playerName;
  DataPlayerIcon playerIcon;
  std::optional<int32_t> rank;  // the active car's hidden rank; none for bots
  DataAvatarState avatarState;

  RoomData_PlayerInfo() = default;
  // The local player: name, icon, the active car's hidden rank, avatar.
  explicit RoomData_PlayerInfo(const PlayerIdentity& identity);
  // A ghost taking a seat: its override's looks first, then its recorded driver's, then the dummies.
  explicit RoomData_PlayerInfo(const SessionGhost& ghost);

  void Serialize(BinaryWriter& writer) const;
  // A read info always has a rank. None (with the reader failed) on short or malformed bytes.
  static std::optional<RoomData_PlayerInfo> Deserialize(BinaryReader& reader);
  bool operator==(const RoomData_PlayerInfo&) const = default;
};

// The level start: the track, every room player's slot, and the bots the master adds.
// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
struct RoomData_Matchmake {
  static constexpr uint8_t TYPE_CODE = 5;
  static constexpr int32_t MAX_POSITIONS = 4;

  std::string levelName;
  std::vector<std::pair<int32_t, RoomData_Player>> playerDatas;  // by actor number, in the room's order
  std::vector<RoomData_PlayerInfo> botDatas;

  // Every room player (actor numbers in the room's order) gets a random free slot of 1..4; then every
  // ghost whose mapped slot is still free becomes a bot entry, in list order.
  static RoomData_Matchmake Create_Master(std::string levelName, const std::vector<int32_t>& actorNumbers,
                                          const std::vector<std::shared_ptr<const SessionGhost>>& ghosts,
                                          Random& random);
  // No players and no bots: a race without a room.
  static RoomData_Matchmake Create_Dummy(std::string levelName);

  const RoomData_Player* FindPlayer(int32_t actorNumber) const;
  void RemoveData(int32_t actorNumber);
  // The seats as the session manager takes them.
  RoomMatch ToRoomMatch() const;

  void Serialize(BinaryWriter& writer) const;
  // A second entry for one actor fails the read.
  static std::optional<RoomData_Matchmake> Deserialize(BinaryReader& reader);
  bool operator==(const RoomData_Matchmake&) const = default;
};

// A racer's finish, written by the client that drives it.
// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
struct RoomData_Result {
  static constexpr uint8_t TYPE_CODE = 20;

  std::string playerId;
  int32_t stars = 0;
  float raceTime = 0;  // s; travels in 16.16 fixed point

  void Serialize(BinaryWriter& writer) const;
  static std::optional<RoomData_Result> Deserialize(BinaryReader& reader);
  bool operator==(const RoomData_Result&) const = default;
};

// A racer that exists in the sender's race, with the view that carries its car states.
// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
struct RoomData_Visualization {
  static constexpr uint8_t TYPE_CODE = 15;
  // The racer's state is always in the layout of this version, with no name-clash list.
  static constexpr int32_t PLAYER_STATE_VERSION = 7;

  std::string playerId;
  bool isAI = false;  // a bot or ghost driven by the sender
  int32_t startPosition = 0;
  int32_t roomViewId = 0;
  int32_t ownerNumber = 0;  // the sender's actor number
  LockedPlayerState playerState;

  void Serialize(BinaryWriter& writer) const;
  static std::optional<RoomData_Visualization> Deserialize(BinaryReader& reader);
  bool operator==(const RoomData_Visualization&) const = default;
};

// The payload's exact binary form, and the record read from its start (trailing bytes are ignored).
template <class T>
Bytes Room_Serialize(const T& record) {
  BinaryWriter writer;
  record.Serialize(writer);
  return writer.Take();
}

template <class T>
std::optional<T> Room_Deserialize(ByteView bytes) {
  BinaryReader reader(bytes);
  auto record = T::Deserialize(reader);
  if (!record || !reader.Ok()) return std::nullopt;
  return record;
}

}  // namespace dravik
