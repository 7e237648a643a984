/*
 * Answers questions about the player's account from its lists and applies local changes to them.
 * Lookups are linear and return a neutral result when nothing matches: zero, null, an empty
 * record, or true for adverts. The Refresh_ methods mostly store absolute values and add missing
 * entries; only Refresh_AddResource takes a difference.
 */
#include "data/player/player_identity.h"

#include <algorithm>

#include "data/static/car_config.h"

namespace dravik {

// Gives youText for as long as the tutorial state is before C_1_SelectCar, and the stored name
// from that state on.
std::string PlayerIdentity::PlayerName(std::string_view youText) const {
  if (GetFtueState() < FtueState::C_1_SelectCar) return std::string(youText);
  return playerName;
}

bool PlayerIdentity::HasFlag(FeatureFlag flag) const {
  // Held in a local so that begin and end come from the same container.
  auto all = Flags();
  return std::find(all.begin(), all.end(), flag) != all.end();
}

int64_t PlayerIdentity::GetResourceCount(ResourceType type) const {
  for (auto& r : inventory)
    if (r.ID() == type) return r.ValueAsInteger();
  return 0;
}

const DataCarState* PlayerIdentity::FindCarState(std::string_view carId) const {
  for (auto& c : unlockedCars)
    if (c.id == carId) return &c;
  return nullptr;
}

// For a car the player doesn't own, the copy has just its id and no stat entries, unlike
// GetCarStateOrDummy, which lists the configured stats at level 0.
DataCarState PlayerIdentity::GetCarState(std::string_view carId) const {
  if (auto* c = FindCarState(carId)) return *c;
  DataCarState empty;
  empty.id = std::string(carId);
  return empty;
}

DataCarState PlayerIdentity::GetCarStateOrDummy(const DataCarConfig& config) const {
  if (auto* c = FindCarState(config.id)) return *c;
  return DataCarState::Create_DummyMinState(config);
}

int32_t PlayerIdentity::GetCarBlueprints(std::string_view carId) const {
  for (auto& b : blueprints)
    if (b.id == carId) return b.value;
  return 0;
}

int32_t PlayerIdentity::GetAvailableImportPartsCount(Rarity rarity, CarTier tier, StatId stat) const {
  // The count of 0 is a filler: this part exists only to be compared through IsMatch.
  auto wanted = DataImportPart::Refresh_Create(rarity, tier, stat, 0);
  for (auto& p : availableImportParts)
    if (p.IsMatch(wanted)) return p.partsCount;
  return 0;
}

// An unknown mentor gives a default record, whose id is empty rather than mentorId.
DataMentorState PlayerIdentity::GetMentorState(std::string_view mentorId) const {
  for (auto& m : mentorStates)
    if (m.id == mentorId) return m;
  return {};
}

// The pointer refers into eventStates; a Refresh_EventState that appends can invalidate it.
const DataEventPlayerState* PlayerIdentity::GetEventState(std::string_view eventId) const {
  for (auto& e : eventStates)
    if (e.id == eventId) return &e;
  return nullptr;
}

// A placement the list doesn't mention counts as available.
bool PlayerIdentity::IsAdAvailable(std::string_view placement) const {
  for (auto& a : adStates)
    if (a.placement == placement) return a.available;
  return true;
}

int32_t PlayerIdentity::GetCarBlueprintsTotalCount() const {
  int32_t total = 0;
  for (auto& b : blueprints) total += b.value;
  return total;
}

int32_t PlayerIdentity::GetAvailableImportPartsTotalCount() const {
  int32_t total = 0;
  for (auto& p : availableImportParts) total += p.partsCount;
  return total;
}

int32_t PlayerIdentity::GetMentorTokensTotalCount() const {
  int32_t total = 0;
  for (auto& m : mentorStates) total += m.tokens;
  return total;
}

// Writable counterpart of FindCarState, null for a car that isn't unlocked.
DataCarState* PlayerIdentity::GetCarStateToRefresh(std::string_view carId) {
  for (auto& c : unlockedCars)
    if (c.id == carId) return &c;
  return nullptr;
}

// Amounts are stored as text, so the value is parsed, changed and written back: "250" with delta
// -100 becomes "150". Nothing is clamped at zero, and a missing resource starts at delta itself.
void PlayerIdentity::Refresh_AddResource(ResourceType type, int64_t delta) {
  for (auto& r : inventory)
    if (r.ID() == type) {
      r.value = std::to_string(r.ValueAsInteger() + delta);
      return;
    }
  inventory.push_back(ResourceValue::Create(type, std::to_string(delta)));
}

// Does nothing for a car the player doesn't own; no car entry is created.
void PlayerIdentity::Refresh_CarUpgrade(std::string_view carId, StatId stat, int32_t level) {
  if (auto* car = GetCarStateToRefresh(carId)) car->Refresh_StatLevel(stat, level);
}

// Replaces the count of the matching part with the new total; an unmatched part is appended whole.
void PlayerIdentity::Refresh_ImportPartsAvailable(const DataImportPart& part) {
  for (auto& p : availableImportParts)
    if (p.IsMatch(part)) {
      p.partsCount = part.partsCount;
      return;
    }
  availableImportParts.push_back(part);
}

void PlayerIdentity::Refresh_Blueprints(std::string_view carId, int32_t count) {
  for (auto& b : blueprints)
    if (b.id == carId) {
      b.value = count;
      return;
    }
  blueprints.push_back(IdValue<int32_t>::Create(std::string(carId), count));
}

// Merges instead of replacing: an absent gender or skin tone keeps the old value, and slots
// missing from clothing keep their item, so this call can't empty a slot by leaving it out.
void PlayerIdentity::Refresh_AvatarState(std::optional<Gender> gender, std::optional<Color> skinTone,
                                         const std::map<TargetType, std::string>& clothing) {
  if (gender) avatarState.gender = EnumText(*gender);
  if (skinTone) avatarState.skinTone = ColorToRrggbb(*skinTone);
  for (auto& [slot, key] : SwapToStringKeys(clothing)) avatarState.clothing[slot] = key;
}

void PlayerIdentity::Refresh_EventState(const DataEventPlayerState& state) {
  for (auto& e : eventStates)
    if (e.id == state.id) {
      e = state;
      return;
    }
  eventStates.push_back(state);
}

}  // namespace dravik
