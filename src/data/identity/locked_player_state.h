// A racer's driver and car as they were when the race was set up, shared (never deep-copied) by the
// session, the ghost list and the room records. Its binary form is part of ghost files and room data.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/common/player_icon.h"
#include "data/identity/locked_car_state.h"
#include "data/player/avatar_state.h"

namespace dravik {

class LockedPlayerState {
 public:
  // Given the public id and name just read, a new name when that identity must not be shown; none to keep it.
  using Rename = std::function<std::optional<std::string>(const std::string& publicId, const std::string& name)>;

  LockedPlayerState() = default;

  // The identity's driver and selected car; none when the car cannot be locked (missing from the data).
  // youText is the localised "you" shown before the player has chosen a name.
  static std::optional<LockedPlayerState> Create_FromIdentity(const StaticDataBlob& blob,
                                                              const PlayerIdentity& identity,
                                                              std::string_view youText);
  // A generated racer: no public id.
  static LockedPlayerState Create_Dynamic(std::string name, DataPlayerIcon icon, DataAvatarState avatarState,
                                          LockedCarState carState);
  static LockedPlayerState Create_CopyWithReplacedStats(const LockedPlayerState& source, const ReplacedStats& values);
  static LockedPlayerState Create_CopyWithCustomCar(const LockedPlayerState& source, LockedCarState carState);
  // No id, no name, the dummy icon, only the car id.
  static LockedPlayerState Create_VisualOnly(std::string carId, DataAvatarState avatarState);

  const std::string& PublicId() const { return publicId; }
  const std::string& PlayerName() const { return playerName; }
  const DataPlayerIcon& PlayerIcon() const { return playerIcon; }
  const LockedCarState& CarState() const { return lockedCarState; }
  const DataAvatarState& AvatarState() const { return avatarState; }

  void Room_Serialize(BinaryWriter& writer) const;
  // None when the bytes are short, malformed or hold a count beyond what remains.
  static std::optional<LockedPlayerState> Room_Deserialize(BinaryReader& reader, int32_t version,
                                                           const Rename& rename = nullptr);

  bool operator==(const LockedPlayerState&) const = default;

 private:
  std::string publicId;
  std::string playerName;
  DataPlayerIcon playerIcon;
  LockedCarState lockedCarState;
  DataAvatarState avatarState;
};

}  // namespace dravik
