/*
 * Turns one row of the NPC table into a VisualOverride, resolving clothing ids to slots through
 * the wardrobe and passing them with skin tone, gender and the caller's random source to the
 * avatar generator.
 */
#include "data/identity/npc_visuals.h"

#include "toolbox/localization/localization_helper.h"

namespace dravik {

VisualOverride GetVisualOverride(const DatabaseNPC& npc, const DataClothing& wardrobe, Random& random) {
  std::map<TargetType, std::string> clothing;
  for (auto& id : npc.clothing) {
    auto item = wardrobe.GetItem(id);
    // Keyed by slot, so when two ids share a slot the later one in the list wins.
    if (item && item->AttachSlot() != TargetType::Undefined) clothing[item->AttachSlot()] = id;
  }
  std::optional<Gender> gender;
  if (auto parsed = ParseEnum<Gender>(npc.gender); parsed != Gender::Undefined) gender = parsed;

  VisualOverride result;
  result.playerName = LocalizationHelper::Initialized() ? LocalizationHelper::Find(npc.name) : npc.name;
  result.carId = npc.carId;
  result.customizations = std::vector<CustomizationValue>{};
  result.avatarState = DataAvatarState::GenerateNonAvatarData(clothing, ColorFromString(npc.skinTone), gender, random);
  result.playerIcon = DataPlayerIcon::Create(npc.iconId, npc.badgeId);
  return result;
}

}  // namespace dravik
