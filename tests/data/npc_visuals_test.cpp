/*
 * Checks how a database character turns into the look of a racer: localized name, car, icon and a
 * dressed driver. Rival and Wardrobe supply the input, and their item ids have to match for a
 * piece to be worn. The text table is shared between tests, so the first one clears it for the
 * second.
 */
#include <gtest/gtest.h>

#include "data/identity/npc_visuals.h"
#include "engine/core/random.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

DataClothing Wardrobe() {
  DataClothing wardrobe;
  for (auto [id, slot] : {std::pair{"HELMET_FULL", "HELMET"}, {"JACKET_RACING", "JACKET"}, {"BOOTS_TRAIL", "BOOTS"}}) {
    DataClothingItem item;
    item.id = id;
    item.attachSlot = slot;
    wardrobe.clothes.push_back(item);
  }
  return wardrobe;
}

DatabaseNPC Rival() {
  DatabaseNPC npc;
  npc.id = "NPC_FROST";
  npc.name = "NPC_FROST_NAME";
  npc.carId = "ORRIN_RAPTOR";
  npc.iconId = "ICON_SNOW";
  npc.badgeId = "BADGE_PRO";
  npc.gender = "FEMALE";
  npc.skinTone = "F1C27D";
  // BOOTS_TRAIL is in the wardrobe but not worn here, and the scarf is worn but not in the
  // wardrobe; neither may show up.
  npc.clothing = {"HELMET_FULL", "JACKET_RACING", "SCARF_UNKNOWN"};
  return npc;
}

TEST(NpcVisuals, OverrideCarriesTheCharactersCarNameIconAndDriver) {
  LocalizationHelper::LoadTable(Language::English, "NPC_FROST_NAME,Frost\n");
  Random random(7);
  auto look = GetVisualOverride(Rival(), Wardrobe(), random);
  // The name is already resolved inside the override, so the table can go before the checks.
  LocalizationHelper::Clear();

  EXPECT_EQ(look.playerName, "Frost");
  EXPECT_EQ(look.carId, "ORRIN_RAPTOR");
  ASSERT_TRUE(look.customizations);
  EXPECT_TRUE(look.customizations->empty());
  EXPECT_EQ(look.playerIcon, DataPlayerIcon::Create("ICON_SNOW", "BADGE_PRO"));
  ASSERT_TRUE(look.avatarState);
  EXPECT_EQ(look.avatarState->GetGender(), Gender::Female);
  EXPECT_EQ(look.avatarState->skinTone, "F1C27D");
  // The unknown item is left off rather than bound to no slot.
  EXPECT_EQ(look.avatarState->clothing,
            (std::map<std::string, std::string>{{"HELMET", "HELMET_FULL"}, {"JACKET", "JACKET_RACING"}}));
}

TEST(NpcVisuals, AMissingGenderStillGivesADriverAndTheNameFallsBackToItsKey) {
  auto npc = Rival();
  npc.gender = "";
  // The check accepts any gender but Undefined, so it does not hang on the seed.
  Random random(3);
  auto look = GetVisualOverride(npc, Wardrobe(), random);
  EXPECT_EQ(look.playerName, "NPC_FROST_NAME");  // no text table loaded
  EXPECT_NE(look.avatarState->GetGender(), Gender::Undefined);
}

}  // namespace
}  // namespace dravik
