/*
 * Builds racer identities and answers how a racer looks. The factories choose id, kind and grid
 * slot and pass through one constructor, which settles missing data, so the accessors can read the
 * locked state without a null check. Looks are then resolved on each call: the ghost's override
 * comes first if it supplies the value, otherwise the locked state answers.
 */
#include "data/identity/player_details.h"

#include <fmt/format.h>

namespace dravik {
namespace {

int32_t idCounter = 0;  // process-wide, never reset

}  // namespace

// Members are initialised in declaration order, type before ghostData. The test on ghost therefore
// has to run before the pointer is moved away; declaring ghostData first would turn each
// LocalGhost into a LocalBot. A null locked state is replaced by a default one.
PlayerDetails::PlayerDetails(std::optional<std::string> id, int32_t start, Type racerType,
                             std::shared_ptr<const IGhostData> ghost, std::shared_ptr<const LockedPlayerState> locked)
    : playerId(std::move(id)),
      startPosition(start),
      type(racerType == Type::LocalGhost && !ghost ? Type::LocalBot : racerType),
      ghostData(std::move(ghost)),
      state(locked ? std::move(locked) : std::make_shared<const LockedPlayerState>()) {}

PlayerDetails PlayerDetails::Create_LocalPlayer(std::shared_ptr<const LockedPlayerState> state, int32_t startIndex) {
  return {GenerateID(Type::LocalPlayer, startIndex), startIndex, Type::LocalPlayer, nullptr, std::move(state)};
}

PlayerDetails PlayerDetails::Create_Bot(bool isGhost, std::shared_ptr<const LockedPlayerState> state,
                                        int32_t startIndex, std::shared_ptr<const IGhostData> ghostData) {
  Type type = isGhost ? Type::LocalGhost : Type::LocalBot;
  // The id is built from the requested kind, before the constructor applies its own rule for
  // ghosts without data.
  return {GenerateID(type, startIndex), startIndex, type, std::move(ghostData), std::move(state)};
}

PlayerDetails PlayerDetails::Create_Remote(std::string playerId, bool isAI, int32_t startPosition,
                                           std::shared_ptr<const LockedPlayerState> state) {
  return {std::move(playerId), startPosition, isAI ? Type::RemoteAI : Type::RemotePlayer, nullptr, std::move(state)};
}

PlayerDetails PlayerDetails::Create_VisualOnly(std::string carId, DataAvatarState avatarState) {
  return Create_VisualOnly(
      std::make_shared<const LockedPlayerState>(LockedPlayerState::Create_VisualOnly(std::move(carId), std::move(avatarState))));
}

PlayerDetails PlayerDetails::Create_VisualOnly(std::shared_ptr<const LockedPlayerState> state) {
  // Display-only details have no id and slot -1, and leave the id counter alone.
  return {std::nullopt, -1, Type::Undefined, nullptr, std::move(state)};
}

std::string_view PlayerDetails::TypeName(Type type) {
  switch (type) {
    case Type::Undefined: return "Undefined";
    case Type::LocalPlayer: return "LocalPlayer";
    case Type::LocalBot: return "LocalBot";
    case Type::LocalGhost: return "LocalGhost";
    case Type::RemotePlayer: return "RemotePlayer";
    case Type::RemoteAI: return "RemoteAI";
  }
  return "Undefined";
}

// With the counter at 7, a LocalBot in slot 2 gets "ID_2_LocalBot_-7" and the next id ends in 8.
std::string PlayerDetails::GenerateID(Type type, int32_t startIndex) {
  return fmt::format("ID_{}_{}_-{}", startIndex, TypeName(type), idCounter++);
}

std::string PlayerDetails::PlayerName() const {
  if (auto* o = Override(); o && !o->playerName.empty()) return o->playerName;
  return state->PlayerName();
}

std::string PlayerDetails::CarID() const {
  if (auto* o = Override(); o && !o->carId.empty()) return o->carId;
  return state->CarState().CarId();
}

// Tests carId rather than the list, matching CarID(): once the override swaps the car, the
// recorded customisations belong to a different car and are dropped, even if the override brings
// none.
std::map<CustomizationType, std::string> PlayerDetails::Customizations() const {
  if (auto* o = Override(); o && !o->carId.empty())
    return o->customizations ? CustomizationValue::MapValues(*o->customizations)
                             : std::map<CustomizationType, std::string>{};
  return state->CarState().GetCurrentCustomizationsMapped();
}

const DataAvatarState& PlayerDetails::AvatarState() const {
  if (auto* o = Override(); o && o->avatarState) return *o->avatarState;
  return state->AvatarState();
}

const DataPlayerIcon& PlayerDetails::PlayerIcon() const {
  if (auto* o = Override(); o && o->playerIcon) return *o->playerIcon;
  return state->PlayerIcon();
}

// Uses the recorded name, so a ghost's override doesn't show up here.
std::string PlayerDetails::ToString() const {
  return fmt::format("PLAYER-{}_{}[{}]", startPosition, state->PlayerName(), TypeName(type));
}

}  // namespace dravik
