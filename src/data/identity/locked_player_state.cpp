/*
 * Gathers a racer's name, icon, avatar and locked car into one value, and reads or writes that
 * value as a binary record. Everything about the car is left to LockedCarState, whose bytes sit
 * between the icon and the avatar. The copying factories change only the car part, so the driver
 * stays the source's. Reading checks for failure between sections and applies the optional rename
 * last.
 */
#include "data/identity/locked_player_state.h"

#include "data/player/player_identity.h"

namespace dravik {

std::optional<LockedPlayerState> LockedPlayerState::Create_FromIdentity(const StaticDataBlob& blob,
                                                                        const PlayerIdentity& identity,
                                                                        std::string_view youText) {
  // A player state without a car would reach the race start; refuse it here instead.
  auto car = LockedCarState::Create_FromIdentity(blob, identity);
  if (!car) return std::nullopt;
  LockedPlayerState state;
  state.publicId = identity.publicId;
  state.playerName = identity.PlayerName(youText);
  state.playerIcon = identity.playerIcon;
  state.lockedCarState = std::move(*car);
  state.avatarState = identity.avatarState;
  return state;
}

// The publicId stays empty, and Room_Deserialize hands that empty id to the rename callback when
// such a record is read.
LockedPlayerState LockedPlayerState::Create_Dynamic(std::string name, DataPlayerIcon icon, DataAvatarState avatarState,
                                                    LockedCarState carState) {
  LockedPlayerState state;
  state.playerName = std::move(name);
  state.playerIcon = std::move(icon);
  state.avatarState = std::move(avatarState);
  state.lockedCarState = std::move(carState);
  return state;
}

LockedPlayerState LockedPlayerState::Create_CopyWithReplacedStats(const LockedPlayerState& source,
                                                                  const ReplacedStats& values) {
  LockedPlayerState state = source;
  state.lockedCarState = LockedCarState::Create_CopyWithReplacedStats(source.lockedCarState, values);
  return state;
}

LockedPlayerState LockedPlayerState::Create_CopyWithCustomCar(const LockedPlayerState& source,
                                                              LockedCarState carState) {
  LockedPlayerState state = source;
  state.lockedCarState = std::move(carState);
  return state;
}

// The car has neither a stat list nor a customization list, so its stats read as 0.
LockedPlayerState LockedPlayerState::Create_VisualOnly(std::string carId, DataAvatarState avatarState) {
  LockedPlayerState state;
  state.playerIcon = DataPlayerIcon::Dummy();
  state.lockedCarState = LockedCarState::Create_DummyFromCarId(std::move(carId));
  state.avatarState = std::move(avatarState);
  return state;
}

// No length is written for the car part, so a change to its format moves all the avatar fields.
// Both Room_Deserialize methods must follow in step.
void LockedPlayerState::Room_Serialize(BinaryWriter& writer) const {
  writer.WriteString(publicId);
  writer.WriteString(playerName);
  writer.WriteString(playerIcon.iconId);
  writer.WriteString(playerIcon.badgeId);
  lockedCarState.Room_Serialize(writer);
  writer.WriteString(avatarState.gender);
  writer.WriteString(avatarState.skinTone);
  writer.WriteInt32(static_cast<int32_t>(avatarState.clothing.size()));
  for (auto& [slot, item] : avatarState.clothing) {
    writer.WriteString(slot);
    writer.WriteString(item);
  }
}

std::optional<LockedPlayerState> LockedPlayerState::Room_Deserialize(BinaryReader& reader, int32_t version,
                                                                     const Rename& rename) {
  LockedPlayerState state;
  state.publicId = reader.ReadString();
  state.playerName = reader.ReadString();
  state.playerIcon.iconId = reader.ReadString();
  state.playerIcon.badgeId = reader.ReadString();
  if (!reader.Ok()) return std::nullopt;
  auto car = LockedCarState::Room_Deserialize(reader, version);
  if (!car) return std::nullopt;
  state.lockedCarState = std::move(*car);
  state.avatarState.gender = reader.ReadString();
  state.avatarState.skinTone = reader.ReadString();
  // A clothing entry is two strings, each at least a length byte, hence the minimum of 2.
  auto clothingCount = ReadEntryCount(reader, 2);
  if (!clothingCount) return std::nullopt;
  for (int32_t i = 0; i < *clothingCount && reader.Ok(); ++i) {
    // The slot needs its own statement. In an assignment the right side is evaluated first, so
    // reading both strings in one line would take the item's text as the slot. A repeated slot
    // keeps the last item.
    std::string slot = reader.ReadString();
    state.avatarState.clothing[slot] = reader.ReadString();
  }
  if (!reader.Ok()) return std::nullopt;
  // Renaming waits until the whole record has been read, so the callback is not run for a broken
  // one. It can replace only the name; publicId stays as read. An empty callback, the default,
  // keeps the name too.
  if (rename)
    if (auto name = rename(state.publicId, state.playerName)) state.playerName = std::move(*name);
  return state;
}

}  // namespace dravik
