/*
 * Builds, writes and reads the records that room clients exchange. Create_Master deals the seats
 * of a race, and a record's Serialize and Deserialize must handle the same fields in the same
 * order, since nothing in the bytes names a field. Reads run in batches and check the reader
 * afterwards, so a failed or inconsistent read gives nullopt rather than a half-filled record. The
 * one-byte counts are compared with the bytes left before their entries are read.
 */
#include "race/rooms/room_data.h"

#include <algorithm>

#include "data/identity/locked_car_state.h"
#include "data/player/player_identity.h"
#include "engine/core/random.h"
#include "race/session/session_ghost.h"
#include "simulation/packets/fixed_point.h"

namespace dravik {
namespace {

// A one-byte count of entries that each take at least minBytes: a count the remaining bytes cannot
// hold fails the read before anything is allocated.
std::optional<size_t> ReadByteCount(BinaryReader& reader, size_t minBytes) {
  // The count is at most 255, so the product below cannot overflow for the small entry sizes used
  // here. With minBytes 8 and 20 bytes left, a count of 2 passes (16) and a count of 3 fails (24).
  size_t count = reader.ReadUInt8();
  if (!reader.Ok()) return std::nullopt;
  if (count * minBytes > reader.Remaining()) {
    reader.ReadBytes(reader.Remaining() + 1);  // fails the reader with its position
    return std::nullopt;
  }
  return count;
}

// The smallest player info: an empty name, rank, two empty icon ids, two empty avatar texts, no clothing.
constexpr size_t MIN_PLAYER_INFO_BYTES = 1 + 4 + 2 + 2 + 4;

}  // namespace

RoomData_PlayerInfo::RoomData_PlayerInfo(const PlayerIdentity& identity)
    : playerName(identity.playerName), playerIcon(identity.playerIcon), avatarState(identity.avatarState) {
  // rank stays empty when the selected car has no state in the identity; Serialize then sends 0.
  if (const auto* car = identity.FindCarState(identity.selectedCarID)) rank = car->hiddenRank;
}

RoomData_PlayerInfo::RoomData_PlayerInfo(const SessionGhost& ghost) {
  // Name, icon and avatar fall back separately, so an override that sets only a name still shows
  // the recorded driver's icon. An empty override name counts as not set; with neither source the
  // name stays empty.
  const VisualOverride* override = ghost.GetVisualOverride();
  auto state = ghost.PlayerState();
  if (override && !override->playerName.empty()) playerName = override->playerName;
  else if (state) playerName = state->PlayerName();
  if (override && override->playerIcon) playerIcon = *override->playerIcon;
  else if (state) playerIcon = state->PlayerIcon();
  else playerIcon = DataPlayerIcon::Dummy();
  if (override && override->avatarState) avatarState = *override->avatarState;
  else if (state) avatarState = state->AvatarState();
  else avatarState = DataAvatarState::Dummy();
}

void RoomData_PlayerInfo::Serialize(BinaryWriter& writer) const {
  writer.WriteString(playerName);
  writer.WriteInt32(rank.value_or(0));
  writer.WriteString(playerIcon.iconId);
  writer.WriteString(playerIcon.badgeId);
  writer.WriteString(avatarState.gender);
  writer.WriteString(avatarState.skinTone);
  writer.WriteInt32(static_cast<int32_t>(avatarState.clothing.size()));
  for (const auto& [slot, item] : avatarState.clothing) {
    writer.WriteString(slot);
    writer.WriteString(item);
  }
}

std::optional<RoomData_PlayerInfo> RoomData_PlayerInfo::Deserialize(BinaryReader& reader) {
  RoomData_PlayerInfo info;
  info.playerName = reader.ReadString();
  info.rank = reader.ReadInt32();
  info.playerIcon.iconId = reader.ReadString();
  info.playerIcon.badgeId = reader.ReadString();
  info.avatarState.gender = reader.ReadString();
  info.avatarState.skinTone = reader.ReadString();
  if (!reader.Ok()) return std::nullopt;
  auto clothing = ReadEntryCount(reader, 2);
  if (!clothing) return std::nullopt;
  for (int32_t i = 0; i < *clothing && reader.Ok(); ++i) {
    // The slot is read in its own statement because an assignment evaluates its right side first:
    // in one expression the item would be read before the slot. A slot that occurs twice keeps its
    // last item.
    std::string slot = reader.ReadString();
    info.avatarState.clothing[slot] = reader.ReadString();
  }
  if (!reader.Ok()) return std::nullopt;
  return info;
}

RoomData_Matchmake RoomData_Matchmake::Create_Master(std::string levelName, const std::vector<int32_t>& actorNumbers,
                                                     const std::vector<std::shared_ptr<const SessionGhost>>& ghosts,
                                                     Random& random) {
  RoomData_Matchmake data;
  data.levelName = std::move(levelName);
  std::vector<int32_t> free;
  for (int32_t p = 1; p <= MAX_POSITIONS; ++p) free.push_back(p);
  for (int32_t actor : actorNumbers) {
    // An actor listed twice keeps its first seat, and actors beyond the fourth get none.
    if (free.empty() || data.FindPlayer(actor)) continue;
    // pick is an index into free, not a slot: with slots 1, 2 and 4 left, pick 2 gives slot 4, and
    // the erase keeps anyone else from getting it.
    auto pick = static_cast<size_t>(random.Range(0, static_cast<int>(free.size())));
    data.playerDatas.emplace_back(actor, RoomData_Player{free[pick]});
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  for (const auto& ghost : ghosts) {
    if (!ghost) continue;
    // A ghost whose slot is taken is left out rather than moved to another one. The bot entry
    // holds only its looks, not the slot.
    auto it = std::find(free.begin(), free.end(), ghost->MappedStartIndex());
    if (it == free.end()) continue;
    free.erase(it);
    data.botDatas.emplace_back(*ghost);
  }
  return data;
}

RoomData_Matchmake RoomData_Matchmake::Create_Dummy(std::string levelName) {
  RoomData_Matchmake data;
  data.levelName = std::move(levelName);
  return data;
}

// The result points into playerDatas, so it is valid only until that list changes.
const RoomData_Player* RoomData_Matchmake::FindPlayer(int32_t actorNumber) const {
  for (const auto& [actor, player] : playerDatas)
    if (actor == actorNumber) return &player;
  return nullptr;
}

RoomMatch RoomData_Matchmake::ToRoomMatch() const {
  RoomMatch match;
  match.levelName = levelName;
  for (const auto& [actor, player] : playerDatas) match.players.push_back({actor, player.startingPosition});
  return match;
}

void RoomData_Matchmake::RemoveData(int32_t actorNumber) {
  std::erase_if(playerDatas, [&](const auto& entry) { return entry.first == actorNumber; });
}

void RoomData_Matchmake::Serialize(BinaryWriter& writer) const {
  writer.WriteString(levelName);
  // One byte is enough for what Create_Master builds: players and bots together never exceed
  // MAX_POSITIONS.
  writer.WriteUInt8(static_cast<uint8_t>(playerDatas.size()));
  for (const auto& [actor, player] : playerDatas) {
    writer.WriteInt32(actor);
    player.Serialize(writer);
  }
  writer.WriteUInt8(static_cast<uint8_t>(botDatas.size()));
  for (const auto& bot : botDatas) bot.Serialize(writer);
}

std::optional<RoomData_Matchmake> RoomData_Matchmake::Deserialize(BinaryReader& reader) {
  RoomData_Matchmake data;
  data.levelName = reader.ReadString();
  // An entry is 8 bytes, actor number and slot. A failed levelName read also ends here, as
  // ReadByteCount checks the reader.
  auto players = ReadByteCount(reader, 8);
  if (!players) return std::nullopt;
  for (size_t i = 0; i < *players; ++i) {
    int32_t actor = reader.ReadInt32();
    auto player = RoomData_Player::Deserialize(reader);
    // Checked before FindPlayer, so that the value of a failed read is not taken for an actor
    // number.
    if (!reader.Ok()) return std::nullopt;
    if (data.FindPlayer(actor)) return std::nullopt;  // one seat per actor
    data.playerDatas.emplace_back(actor, player);
  }
  auto bots = ReadByteCount(reader, MIN_PLAYER_INFO_BYTES);
  if (!bots) return std::nullopt;
  for (size_t i = 0; i < *bots; ++i) {
    auto bot = RoomData_PlayerInfo::Deserialize(reader);
    if (!bot) return std::nullopt;
    data.botDatas.push_back(std::move(*bot));
  }
  return data;
}

void RoomData_Result::Serialize(BinaryWriter& writer) const {
  writer.WriteString(playerId);
  writer.WriteInt32(stars);
  // The fixed-point form has steps of 1/65536 s: 92.5 s travels as 6062080.
  writer.WriteInt32(Encode_Fix32(raceTime));
}

std::optional<RoomData_Result> RoomData_Result::Deserialize(BinaryReader& reader) {
  RoomData_Result result;
  result.playerId = reader.ReadString();
  result.stars = reader.ReadInt32();
  result.raceTime = Decode_Fix32(reader.ReadInt32());
  if (!reader.Ok()) return std::nullopt;
  return result;
}

void RoomData_Visualization::Serialize(BinaryWriter& writer) const {
  writer.WriteString(playerId);
  writer.WriteBool(isAI);
  writer.WriteInt32(startPosition);
  // ownerNumber goes before roomViewId, unlike the order of the fields in the struct; Deserialize
  // relies on this order.
  writer.WriteInt32(ownerNumber);
  writer.WriteInt32(roomViewId);
  playerState.Room_Serialize(writer);
}

std::optional<RoomData_Visualization> RoomData_Visualization::Deserialize(BinaryReader& reader) {
  RoomData_Visualization data;
  data.playerId = reader.ReadString();
  data.isAI = reader.ReadBool();
  data.startPosition = reader.ReadInt32();
  data.ownerNumber = reader.ReadInt32();
  data.roomViewId = reader.ReadInt32();
  if (!reader.Ok()) return std::nullopt;
  auto state = LockedPlayerState::Room_Deserialize(reader, PLAYER_STATE_VERSION);
  if (!state) return std::nullopt;
  data.playerState = std::move(*state);
  return data;
}

}  // namespace dravik
