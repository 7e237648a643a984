// The garage's batch of changes: applied in order at the static data's prices, each entry earning its
// garage points, and refused whole, changing nothing, when one entry asks for what the player cannot
// afford, has not unlocked or does not own.
#include <gtest/gtest.h>

#include <fstream>

#include "data/static/static_data_blob.h"
#include "server/server_fixture.h"
#include "toolbox/json_fields.h"

namespace dravik::server::testing {
namespace {

// The test data's starter car with three ranks capped at levels 0, 2 and 4, stat steps of 100 a level
// (the last one beyond any purse),
// one rare and one epic part slot on its engine, and paints to choose from.
std::filesystem::path GarageData(const std::filesystem::path& folder) {
  auto base = std::filesystem::path(DRAVIK_SOURCE_DIR) / "tests/data/fixtures/static_data.json";
  std::ifstream in(base);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto blob = json::Parse<StaticDataBlob>(text, false);
  EXPECT_TRUE(blob);
  auto& car = blob->configData.front();
  car.stats.statUpgradeStepsAtRank = {0, 2, 4};
  car.blueprintTokensAtRank = {10, 20};
  for (auto& stat : car.stats.stats) {
    stat.steps.clear();
    for (int level = 0; level <= 4; ++level) stat.steps.push_back({level < 4 ? level * 100 : 1000000, 2});
    stat.dataImportParts.clear();
  }
  car.stats.stats.front().dataImportParts = {{Rarity::Rare, 50, 1, 3}, {Rarity::Epic, 80, 2, 4}};
  auto& points = blob->garage.tiers["D"].rarity["UNCOMMON"];
  points.upgradePointGains = {4, 4, 4, 4};
  points.starUpPointGains = {0, 30};
  points.importPartPointGains = {{Rarity::Rare, 2}, {Rarity::Epic, 3}};
  blob->garage.levelPointRequirements = {10, 40, 80};
  auto& items = blob->carCustomizations.items;
  items["PAINT_DEFAULT"] = {.type = "PAINT", .isDefault = true};
  items["PAINT_MATTE"] = {.type = "PAINT", .data = "cars/paints/matte"};
  items["DECAL_FLAMES"] = {.type = "DECAL", .data = "cars/decals/flames"};
  items["DECAL_STRIPES"] = {.type = "DECAL", .data = "cars/decals/stripes"};  // the veteran's locked one
  items["COLOR_LIME"] = {.type = "COLOR", .data = "#39FF14"};
  items["PAINT_COLOR_OTHER_SAND"] = {.type = "PAINT_COLOR", .data = "#C2B280", .carId = "OTHER"};
  auto path = folder / "garage_static_data.json";
  std::ofstream(path) << json::ToJson(*blob);
  return path;
}

class ServerCarUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    auto folder = FreshFolder("garage");
    auto options = TestOptions(folder / "server");
    options.staticDataFile = GarageData(folder);
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    player.port = server.Port();
    player.deviceToken = server.CreateAccount(AccountKind::Veteran);
    ASSERT_EQ(player.LogIn().status, 200);
  }
  Reply Modify(const std::string& entries) { return player.Send("/v1/api/car/upgrade", "[" + entries + "]"); }
  static std::string Upgrade(const char* stat, int toLevel) {
    return fmt::format(R"({{"upgrade":{{"carId":"DRAVIK_BASIC","stat":"{}","toLevel":{}}}}})", stat, toLevel);
  }
  static std::string StarUp(int toLevel) {
    return fmt::format(R"({{"starUp":{{"carId":"DRAVIK_BASIC","toLevel":{}}}}})", toLevel);
  }
  static std::string Install(const char* rarity, const char* tier = "D") {
    return fmt::format(
        R"({{"installImportPart":{{"carId":"DRAVIK_BASIC","rarity":"{}","stat":"ENGINE","tier":"{}"}}}})", rarity,
        tier);
  }
  static std::string Paint(const char* car, const char* id, const char* type) {
    return fmt::format(R"({{"customization":{{"carId":"{}","customizationId":"{}","typeId":"{}"}}}})", car, id,
                       type);
  }
  // The car's state as the server keeps it.
  Json Car() {
    auto state = player.State();
    for (auto& car : *state.Find("unlockedCars")->Items())
      if (*car.Find("id")->GetString() == "DRAVIK_BASIC") return car;
    return {};
  }
  static int64_t Level(const Json& car, const char* stat) {
    for (auto& s : *car.Find("stats")->Items())
      if (*s.Find("id")->GetString() == stat) return *s.Find("value")->GetInt();
    return -1;
  }
  static std::string Current(const Json& car, const char* type) {
    if (auto* list = car.Find("currentCustomizations"); list && list->Items())
      for (auto& c : *list->Items())
        if (*c.Find("id")->GetString() == type) return *c.Find("value")->GetString();
    return {};
  }
  Json Garage() { return *player.State().Find("garageState"); }
  int64_t Parts(const char* rarity) {
    auto state = player.State();
    if (auto* parts = state.Find("availableImportParts"); parts && parts->Items())
      for (auto& p : *parts->Items())
        if (*p.Find("rarity")->GetString() == rarity && *p.Find("stat")->GetString() == "ENGINE")
          return *p.Find("partsCount")->GetInt();
    return 0;
  }
  LocalServer server;
  Player player{0};
};

TEST_F(ServerCarUpgrade, UpgradesApplyInOrderAtTheDataPricesAndALevelReachedIsNotBoughtTwice) {
  int64_t soft = player.Resource("SOFT_CURRENCY");
  auto garage = Garage();
  ASSERT_EQ(*garage.Find("garageLevel")->GetInt(), 1);
  auto r = Modify(Upgrade("ENGINE", 1) + "," + Upgrade("ENGINE", 2) + "," + Upgrade("NITRO", 1));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.Header("x-status"), "");
  auto car = Car();
  EXPECT_EQ(Level(car, "ENGINE"), 2);
  EXPECT_EQ(Level(car, "NITRO"), 1);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft - 100 - 200 - 100);
  // Points 4 + 4 + 4 toward the 40 of level 1, once per entry.
  EXPECT_EQ(*Garage().Find("currentGarageTokens")->GetInt(), *garage.Find("currentGarageTokens")->GetInt() + 12);
  // The answer carries what changed, as the client folds it.
  ASSERT_EQ(r.json.Find("carStates")->Size(), 1u);
  EXPECT_EQ(Level((*r.json.Find("carStates")->Items())[0], "ENGINE"), 2);
  EXPECT_TRUE(r.json.Find("inventory") && r.json.Find("garageState"));

  // A resend of a level already held is done without a charge.
  ASSERT_EQ(Modify(Upgrade("ENGINE", 2)).Header("x-status"), "");
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft - 400);
}

TEST_F(ServerCarUpgrade, ARefusedEntryRefusesTheWholeBatchAndChangesNothing) {
  int64_t soft = player.Resource("SOFT_CURRENCY");
  auto tokens = *Garage().Find("currentGarageTokens")->GetInt();
  const std::pair<std::string, const char*> refused[] = {
      {Upgrade("ENGINE", 1) + "," + Upgrade("ENGINE", 2) + "," + Upgrade("ENGINE", 3), "level above the rank's cap"},
      {Upgrade("ENGINE", 2), "a level skipped"},
      {StarUp(2) + "," + StarUp(3), "past the top rank"},
      {Install("RARE") + "," + Install("RARE"), "a full slot"},
      {Install("EPIC", "C"), "a part of another class"},
      {Install("EPIC") + "," + Install("EPIC"), "a part not held"},
      {Paint("DRAVIK_BASIC", "DECAL_STRIPES", "DECAL"), "a locked decal"},
      {Paint("DRAVIK_BASIC", "PAINT_COLOR_OTHER_SAND", "PAINT_COLOR"), "another car's colour"},
      {Paint("DRAVIK_BASIC", "PAINT_MATTE", "DECAL"), "a paint as a decal"},
      {Paint("GRANITE_MONARCH", "PAINT_DEFAULT", "PAINT"), "a car not owned"},
      {Upgrade("ENGINE", 1) + R"(,{"upgrade":{"carId":"DRAVIK_BASIC","stat":"ENGINE","toLevel":2},)"
                              R"("starUp":{"carId":"DRAVIK_BASIC","toLevel":2}})",
       "two changes in one entry"},
  };
  for (auto& [batch, why] : refused) {
    auto r = Modify(batch);
    EXPECT_TRUE(r.status == 400 || r.Header("x-status") == "not_allowed") << why << ": " << r.status << r.body;
  }
  auto car = Car();
  EXPECT_EQ(Level(car, "ENGINE"), 0);
  EXPECT_EQ(*car.Find("rank")->GetInt(), 1);
  EXPECT_EQ(Current(car, "DECAL"), "");
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft);
  EXPECT_EQ(Parts("RARE"), 1);
  EXPECT_EQ(*Garage().Find("currentGarageTokens")->GetInt(), tokens);
}

TEST_F(ServerCarUpgrade, ARankUpSpendsTheRanksBlueprintsAndLiftsTheCap) {
  auto r = Modify(Upgrade("ENGINE", 1) + "," + Upgrade("ENGINE", 2) + "," + StarUp(2) + "," + Upgrade("ENGINE", 3));
  ASSERT_EQ(r.Header("x-status"), "") << r.body;
  auto car = Car();
  EXPECT_EQ(*car.Find("rank")->GetInt(), 2);
  EXPECT_EQ(Level(car, "ENGINE"), 3);
  // The veteran held 25 blueprints, five more than rank 2 takes; too few are left for another.
  auto state = player.State();
  auto* blueprints = state.Find("blueprints");
  ASSERT_TRUE(blueprints && blueprints->Items());
  EXPECT_EQ(*(*blueprints->Items())[0].Find("value")->GetInt(), 5);
  // The veteran's 20 points and 4 + 4 + 30 + 4 more pass the 40 of garage level 1, the surplus kept.
  auto garage = Garage();
  EXPECT_EQ(*garage.Find("garageLevel")->GetInt(), 2);
  EXPECT_EQ(*garage.Find("currentGarageTokens")->GetInt(), 22);

  // Short of money for level 4, and of blueprints: refused, nothing spent.
  int64_t soft = player.Resource("SOFT_CURRENCY");
  EXPECT_EQ(Modify(Upgrade("ENGINE", 4)).Header("x-status"), "not_allowed");
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft);
  EXPECT_EQ(Level(Car(), "ENGINE"), 3);
}

TEST_F(ServerCarUpgrade, PartsAndPaintComeFromWhatThePlayerHolds) {
  int64_t soft = player.Resource("SOFT_CURRENCY");
  auto r = Modify(Install("RARE") + "," + Install("EPIC") + "," + Paint("DRAVIK_BASIC", "PAINT_MATTE", "PAINT") + "," +
                  Paint("DRAVIK_BASIC", "COLOR_LIME", "PAINT_COLOR") + "," +
                  Paint("DRAVIK_BASIC", "DECAL_FLAMES", "DECAL") + "," +
                  Paint("DRAVIK_BASIC", "PAINT_DEFAULT", "PAINT"));
  ASSERT_EQ(r.Header("x-status"), "") << r.body;
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft - 50 - 80);
  EXPECT_EQ(Parts("RARE"), 0);
  EXPECT_EQ(Parts("EPIC"), 0);
  auto car = Car();
  auto* installed = car.Find("installedImportParts");
  ASSERT_TRUE(installed && installed->Size() == 1u) << car.Dump();
  EXPECT_EQ((*installed->Items())[0].Find("parts")->Size(), 2u);
  // The last paint of the batch holds; a default needs no unlock; a shared colour paints the body.
  EXPECT_EQ(Current(car, "PAINT"), "PAINT_DEFAULT");
  EXPECT_EQ(Current(car, "PAINT_COLOR"), "COLOR_LIME");
  EXPECT_EQ(Current(car, "DECAL"), "DECAL_FLAMES");
}

}  // namespace
}  // namespace dravik::server::testing
