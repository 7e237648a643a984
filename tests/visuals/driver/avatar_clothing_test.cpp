/*
 * Checks how AvatarClothing merges what an avatar names with the pieces of an initial set. Item
 * builds a small wardrobe by hand, and Fitted reduces the result to one id per slot so that whole
 * outfits compare at once. The same avatar is resolved with and without initial sets, which
 * separates its own pieces from the filled ones.
 */
#include <gtest/gtest.h>

#include <map>

#include "visuals/driver/avatar_clothing.h"

namespace dravik {
namespace {

// The paths are built from item.id because id has already been moved from.
DataClothingItem Item(std::string id, std::string slot) {
  DataClothingItem item;
  item.id = std::move(id);
  item.attachSlot = slot;
  item.clothingAssemblies = {{slot, "parts/" + item.id, "parts/" + item.id}};
  return item;
}

std::map<TargetType, std::string> Fitted(const AvatarSet::Items& items) {
  std::map<TargetType, std::string> ids;
  for (auto& [slot, item] : items) ids[slot] = item->ID();
  return ids;
}

// The pieces an avatar leaves out come from the first initial set; what it wears stays; items fit
// their own slot; unknown ids fit nothing.
TEST(AvatarClothing, RequiredPiecesComeFromTheFirstInitialSet) {
  DataClothing wardrobe;
  for (auto [id, slot] : {std::pair{"helmet_a", "HELMET"}, {"jacket_a", "JACKET"}, {"shirt_a", "SHIRT"},
                          {"pants_a", "PANTS"}, {"gloves_a", "GLOVES"}, {"boots_a", "BOOTS"}, {"gloves_b", "GLOVES"},
                          {"helmet_b", "HELMET"}, {"head_a", "HEAD"}})
    wardrobe.clothes.push_back(Item(id, slot));
  wardrobe.sets = {{"starter", {"helmet_a", "jacket_a", "shirt_a", "pants_a", "gloves_a", "boots_a"}},
                   {"other", {"gloves_b"}}};
  DataAvatarState avatar;
  // Each entry is a different case: a known helmet beats the starter's, the head is in no set, the
  // boots id is unknown, and JACKET names pants. A slot that is named counts as taken even if
  // nothing fits it, so neither boots_a nor jacket_a is filled in.
  avatar.clothing = {{"HELMET", "helmet_b"}, {"HEAD", "head_a"}, {"BOOTS", "no_such_boots"}, {"JACKET", "pants_a"}};

  // Gloves are missing from the avatar and come from "starter" as gloves_a; gloves_b in "other" is
  // not used.
  auto fitted = Fitted(AvatarClothing(wardrobe, avatar, {"starter", "other"}));
  EXPECT_EQ(fitted, (std::map<TargetType, std::string>{{TargetType::Helmet, "helmet_b"},
                                                        {TargetType::Pants, "pants_a"},
                                                        {TargetType::Gloves, "gloves_a"},
                                                        {TargetType::Head, "head_a"},
                                                        {TargetType::Shirt, "shirt_a"}}))
      << "boots named but unknown stay empty; the pants named under JACKET fit as pants";

  // Without an initial set the avatar wears only its own.
  EXPECT_EQ(Fitted(AvatarClothing(wardrobe, avatar)),
            (std::map<TargetType, std::string>{{TargetType::Helmet, "helmet_b"}, {TargetType::Pants, "pants_a"},
                                               {TargetType::Head, "head_a"}}));
}

}  // namespace
}  // namespace dravik
