/*
 * Rolls lootboxes from a small configuration, opens them inside a reward list and grants what they
 * held to a player. Both tests use the same box, whose slots each yield one drop chosen by weight.
 * The first rolls it under many seeds and checks ranges, items and weights. The second follows one
 * box through opening, reading back and granting, and compares the player's totals with the
 * contents read.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"

namespace dravik::server {
namespace {

DataLootboxConfig Box() {
  DataLootboxConfig box;
  box.id = "crate";
  box.visualizationId = "lootbox_blue";
  box.tier = 3;
  box.slots.push_back({{{ResourceType::SoftCurrency, 150, 400, 1, {}}}});
  // The weights are 3, 1 and 0: blueprints should come up about three times in four, hard currency
  // once in four, and fuel never.
  box.slots.push_back({{{ResourceType::Blueprint, 1, 3, 3, {"CAR_A", "CAR_B"}},
                        {ResourceType::HardCurrency, 5, 15, 1, {}},
                        {ResourceType::Fuel, 1, 1, 0, {}}}});
  return box;
}

TEST(LootboxRoll, EveryDrawStaysWithinItsSlotsRangesAndItems) {
  auto box = Box();
  std::set<std::string> seenTypes, seenCars;
  std::set<int64_t> soft;
  // Fixed seeds make the run repeatable. The check on both ends of the soft currency range depends
  // on them: with 251 possible values, 400 even draws miss a given end about one time in five, so
  // a change in how numbers are drawn can fail it while the ranges still hold.
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    Random random(seed);
    auto rolled = RollLootbox(box, random);
    EXPECT_EQ(rolled.visualizationId, "lootbox_blue");
    EXPECT_EQ(rolled.tier, 3);
    EXPECT_EQ(rolled.lootBoxId, "crate");
    ASSERT_EQ(rolled.contents.size(), 2u);
    auto& first = rolled.contents[0];
    ASSERT_EQ(first.ID(), ResourceType::SoftCurrency);
    EXPECT_GE(first.ValueAsInteger(), 150);
    EXPECT_LE(first.ValueAsInteger(), 400);
    soft.insert(first.ValueAsInteger());
    auto& second = rolled.contents[1];
    seenTypes.insert(second.id);
    if (second.ID() == ResourceType::Blueprint) {
      // A blueprint's value is JSON with a car id and a count, not a plain integer like a
      // currency's.
      auto item = json::Parse<IdValue<int32_t>>(second.value);
      ASSERT_TRUE(item) << second.value;
      EXPECT_TRUE(item->id == "CAR_A" || item->id == "CAR_B") << item->id;
      EXPECT_GE(item->value, 1);
      EXPECT_LE(item->value, 3);
      seenCars.insert(item->id);
    } else {
      ASSERT_EQ(second.ID(), ResourceType::HardCurrency) << "a drop of weight 0 is never drawn";
      EXPECT_GE(second.ValueAsInteger(), 5);
      EXPECT_LE(second.ValueAsInteger(), 15);
    }
  }
  // Both ends of a range come up, and every drop of weight is drawn.
  EXPECT_TRUE(soft.contains(150) && soft.contains(400));
  EXPECT_EQ(seenTypes, (std::set<std::string>{"BLUEPRINT", "HARD_CURRENCY"}));
  EXPECT_EQ(seenCars.size(), 2u);
}

TEST(LootboxRoll, ClosedBoxesOpenInPlaceAndTheirContentsAreGiven) {
  StaticDataBlob data;
  data.lootboxes.push_back(Box());
  Random random(7);
  std::vector<ResourceValue> rewards{ResourceValue::Create(ResourceType::SoftCurrency, "100"),
                                     ResourceValue::Create(ResourceType::LootboxClosed, "crate"),
                                     ResourceValue::Create(ResourceType::LootboxClosed, "no_such_box")};
  // Results keep the positions of the rewards, so each entry can be compared with its own source.
  auto opened = OpenLootboxes(rewards, data, &random);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], rewards[0]);
  ASSERT_EQ(opened[1].ID(), ResourceType::LootboxOpen);
  EXPECT_EQ(opened[2], rewards[2]) << "an unknown box stays closed";
  // Without a random source nothing is opened and the list comes back as it was.
  EXPECT_EQ(OpenLootboxes(rewards, data, nullptr), rewards);

  auto box = ReadOpenedLootbox(opened[1]);
  ASSERT_TRUE(box);
  PlayerIdentity player;
  player.selectedCarID = "CAR_A";
  GrantRewards(player, opened);
  // Expected totals are built from the box as rolled, so the test does not depend on what seed 7
  // draws. Soft currency starts at 100 for the plain reward beside the box.
  int64_t soft = 100, hard = 0;
  std::map<std::string, int32_t> blueprints;
  for (auto& c : box->contents) {
    if (c.ID() == ResourceType::SoftCurrency) soft += c.ValueAsInteger();
    if (c.ID() == ResourceType::HardCurrency) hard += c.ValueAsInteger();
    if (c.ID() == ResourceType::Blueprint) {
      auto item = json::Parse<IdValue<int32_t>>(c.value);
      blueprints[item->id] += item->value;
    }
  }
  EXPECT_EQ(player.GetResourceCount(ResourceType::SoftCurrency), soft);
  EXPECT_EQ(player.GetResourceCount(ResourceType::HardCurrency), hard);
  for (auto& [car, count] : blueprints) EXPECT_EQ(player.GetCarBlueprints(car), count);
  // A box value that does not read gives nothing.
  EXPECT_FALSE(GrantReward(player, ResourceValue::Create(ResourceType::LootboxOpen, "{broken")));
}

}  // namespace
}  // namespace dravik::server
