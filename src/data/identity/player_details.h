// Who a racer is: its id, grid slot, kind (local, bot, ghost, remote) and the locked snapshot of its
// driver and car. Cars and drivers shown outside a race use display-only details.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/identity/locked_player_state.h"
#include "data/identity/visual_override.h"

namespace dravik {

class PlayerDetails {
 public:
  enum class Type : int32_t {
    Undefined = 0,  // display only
    LocalPlayer = 1,
    LocalBot = 2,
    LocalGhost = 3,
    RemotePlayer = 4,
    RemoteAI = 5,
  };

  // A LocalGhost without ghost data is stored as a LocalBot.
  PlayerDetails(std::optional<std::string> playerId, int32_t startPosition, Type type,
                std::shared_ptr<const IGhostData> ghostData, std::shared_ptr<const LockedPlayerState> state);

  static PlayerDetails Create_LocalPlayer(std::shared_ptr<const LockedPlayerState> state, int32_t startIndex);
  static PlayerDetails Create_Bot(bool isGhost, std::shared_ptr<const LockedPlayerState> state, int32_t startIndex,
                                  std::shared_ptr<const IGhostData> ghostData);
  // A racer announced by another device of the room.
  static PlayerDetails Create_Remote(std::string playerId, bool isAI, int32_t startPosition,
                                     std::shared_ptr<const LockedPlayerState> state);
  static PlayerDetails Create_VisualOnly(std::string carId, DataAvatarState avatarState);
  static PlayerDetails Create_VisualOnly(std::shared_ptr<const LockedPlayerState> state);

  // "ID_{start}_{type}_-{counter}"; the counter only grows, so no two racers of a run share an id.
  static std::string GenerateID(Type type, int32_t startIndex);
  static std::string_view TypeName(Type type);

  const std::optional<std::string>& PlayerId() const { return playerId; }
  int32_t StartPosition() const { return startPosition; }
  Type PlayerType() const { return type; }
  void ChangeType(Type newType) { type = newType; }
  const std::shared_ptr<const IGhostData>& GhostData() const { return ghostData; }

  // Looks resolve through the ghost's override; identity and stats never do.
  std::string PlayerName() const;
  std::string CarID() const;
  std::map<CustomizationType, std::string> Customizations() const;
  const DataAvatarState& AvatarState() const;
  const DataPlayerIcon& PlayerIcon() const;
  const std::string& PublicID() const { return state->PublicId(); }
  const LockedCarState& CarState() const { return state->CarState(); }
  const std::shared_ptr<const LockedPlayerState>& OriginalPlayerState() const { return state; }

  bool IsVisualOnly() const { return type == Type::Undefined; }
  bool IsLocalPlayer() const { return type == Type::LocalPlayer; }
  bool IsLocalBot() const { return type == Type::LocalBot; }
  bool IsLocalGhost() const { return type == Type::LocalGhost; }
  bool IsRemotePlayer() const { return type == Type::RemotePlayer; }
  bool IsRemoteAI() const { return type == Type::RemoteAI; }
  bool IsLocal() const { return IsLocalPlayer() || IsLocalBot() || IsLocalGhost(); }
  bool IsLocalAI() const { return IsLocalBot() || IsLocalGhost(); }
  bool IsRemote() const { return IsRemotePlayer() || IsRemoteAI(); }

  // "PLAYER-{start}_{name}[{type}]": the racer's scene object name.
  std::string ToString() const;

 private:
  const VisualOverride* Override() const { return ghostData ? ghostData->GetVisualOverride() : nullptr; }

  std::optional<std::string> playerId;
  int32_t startPosition = -1;
  Type type = Type::Undefined;
  std::shared_ptr<const IGhostData> ghostData;
  std::shared_ptr<const LockedPlayerState> state;
};

}  // namespace dravik
