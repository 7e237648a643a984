/*
 * Parses a small JSON fixture into a StaticDataBlob and checks its lookups, its price and progress
 * tables, its parse errors and the store that hands it out. ParseSample gives the lookup tests a
 * parsed blob, while the mistake and store tests start from the raw text because they alter it or
 * take its checksum. The expected numbers come from the fixture, so a change there usually needs
 * one here. The store must accept a document before its random pickers return anything but
 * dummies.
 */
#include <gtest/gtest.h>

#include "data/player/progress_states.h"
#include "data/static/static_data_blob.h"
#include "data/store/server_static_data.h"
#include "engine/core/random.h"
#include "data/fixture.h"

namespace dravik {
namespace {

// The flag true asks for the strict parse. After a failure the error is recorded and an empty blob
// is returned.
StaticDataBlob ParseSample() {
  std::string error;
  auto blob = json::Parse<StaticDataBlob>(test::ReadFixture("static_data.json"), true, &error);
  EXPECT_TRUE(blob) << error;
  return blob.value_or(StaticDataBlob{});
}

TEST(StaticData, SampleParsesStrictlyAndWritesBackItsWireForm) {
  auto text = test::ReadFixture("static_data.json");
  auto blob = ParseSample();
  // Member order, optional members and omitted empty lists are exactly those of the fixture.
  auto written = Json::Parse(json::ToJson(blob));
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, *Json::Parse(text)) << json::ToJson(blob, true);
}

TEST(StaticData, LooksUpRecordsById) {
  auto blob = ParseSample();
  auto* car = blob.GetDataWithID<DataCarConfig>("DRAVIK_BASIC");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->GetTier(), CarTier::D);
  EXPECT_EQ(car->GetRarity(), Rarity::Uncommon);
  EXPECT_EQ(blob.GetDataWithID<DataCarConfig>("NO_SUCH_CAR"), nullptr);
  ASSERT_NE(blob.GetDataWithID<DataCarAssembly>("DRAVIK_BASIC"), nullptr);
  EXPECT_EQ(blob.GetDataWithID<DataCarAssembly>("DRAVIK_BASIC")->AssemblyPoints()[1].AttachTarget(),
            TargetType::WheelLF);
  EXPECT_NE(blob.GetDataWithID<DataMentor>("MENTOR_1"), nullptr);
  EXPECT_NE(blob.GetDataWithID<DataTrack>("TRACK_QUARRY"), nullptr);
  EXPECT_EQ(blob.GetLeagueIndex("GRAVEL"), 1);
  // An unknown league gives index 0, so the result alone does not tell a missing league from the
  // one at index 0.
  EXPECT_EQ(blob.GetLeagueIndex("MISSING"), 0);
  EXPECT_EQ(blob.GetLeagueDifference("DIRT", "GRAVEL"), 1);

  auto set = blob.clothing.GetSetItems("SET_STARTER");
  EXPECT_EQ(set[TargetType::Helmet], "HELMET_OPEN");
  EXPECT_EQ(blob.clothing.GetItem("JACKET_NONE")->ExcludeSlots(), std::vector<TargetType>{TargetType::Shirt});
  EXPECT_EQ(blob.carCustomizations.GetFilteredIds("DRAVIK_BASIC", CustomizationType::PaintColor, true),
            std::vector<std::string>{"PAINT_COLOR_DRAVIK_BASIC_DEFAULT"});
  EXPECT_EQ(blob.garage.GetDataRarityGaragePoints(CarTier::D, Rarity::Uncommon)->GetPointsGainAtLevel(1), 10);
  // A tier and rarity pair without a row gives null, so a caller must check the pointer before
  // asking for points at a level.
  EXPECT_EQ(blob.garage.GetDataRarityGaragePoints(CarTier::C, Rarity::Uncommon), nullptr);
  EXPECT_EQ(blob.victoryPoints.GetPoints(CarTier::D, Rarity::Uncommon, 2), 30);  // 20 x 1.5
  EXPECT_EQ(blob.victoryPoints.GetPoints(CarTier::D, Rarity::Epic), 0);
  auto& m2 = blob.license.levels[0].missions[1];
  EXPECT_EQ(m2.RedirectPage(), "GARAGE");
  EXPECT_EQ(m2.RedirectParams(), "UPGRADE");
  EXPECT_EQ(blob.baseGameplayValues.devicePresets.GetAndroidPreset("mali - g78")->quality, "High");
  EXPECT_FALSE(blob.baseGameplayValues.devicePresets.GetiOSPreset("iPhone15,1"));
}

TEST(StaticData, CarFiguresFollowTheirTables) {
  auto blob = ParseSample();
  auto& car = *blob.GetDataWithID<DataCarConfig>("DRAVIK_BASIC");
  // A negative rank still gets a count, 10, but rank 2 gives -1, so a caller must test for -1
  // before using the result as a number of blueprints.
  EXPECT_EQ(car.GetBlueprintsForNextRank(-3), 10);
  EXPECT_EQ(car.GetBlueprintsForNextRank(1), 20);
  EXPECT_EQ(car.GetBlueprintsForNextRank(2), -1);
  EXPECT_EQ(car.GetStatUpgradePrice(StatId::Engine, 0), 150);
  // Here the answer is 0 at level 2, where the blueprint lookup gives -1 at rank 2, so one test
  // for the end of a table will not fit both.
  EXPECT_EQ(car.GetStatUpgradePrice(StatId::Engine, 2), 0);
  // A score on a limit starts the next stretch.
  EXPECT_FLOAT_EQ(car.GetRankProgress(100), 0);
  // The stretch runs from 100 to 300, so 200 gives (200 - 100) / (300 - 100) = 0.5. A score of 300
  // gives 1 and does not drop back to 0.
  EXPECT_FLOAT_EQ(car.GetRankProgress(200), 0.5f);
  EXPECT_FLOAT_EQ(car.GetRankProgress(300), 1);
  EXPECT_EQ(car.GetRankingSprite(150), "CAR_RANK_1");
  EXPECT_EQ(car.GetRankingSprite(0, -1), std::nullopt);
  EXPECT_EQ(DataCarStats::MultiplyByDisplayValue(5), 22);
  // The 100 is added after the scaling: 28 / 4.0 gives 7, that is scaled, and only then is the 100
  // put on top.
  EXPECT_EQ(car.GetStatsCombinedMinDisplayValue(), DataCarStats::MultiplyByDisplayValue(28 / 4.0) + 100);

  // The fixture's requirements are 10 and 40. Starting with 5 tokens, 5 + 30 = 35 pays the 10 for
  // level 1 and leaves 25. The next 100 make 125, enough for the 40 of level 2. The last call
  // finds no third requirement, so the level stays at 2 however many tokens there are.
  DataGarageState garage{0, 5};
  garage.UpdateState(blob.garage, 30);  // one level at most, surplus kept
  EXPECT_EQ(garage.garageLevel, 1);
  EXPECT_EQ(garage.currentGarageTokens, 25);
  garage.UpdateState(blob.garage, 100);
  garage.UpdateState(blob.garage, 100);
  EXPECT_EQ(garage.garageLevel, 2);
}

TEST(StaticData, MistakesFailWithTheirPath) {
  struct Case {
    std::string from, to, path;
  };
  // The mistakes are a number in quotes, an unknown stat id, an id in the wrong case, a number too
  // large for a 32-bit int (4e10) and a required member left out. The path must lead to the exact
  // member, list indexes included.
  const Case cases[] = {
      {R"("maxFuel": 5)", R"("maxFuel": "5")", "configData[0].maxFuel"},
      {R"({"id": "NITRO")", R"({"id": "BOOST")", "configData[0].stats.stats[1].id"},
      {R"("statBoost": {"id": "ENGINE")", R"("statBoost": {"id": "engine")", "mentorData[0].mentorLevels[0].statBoost.id"},
      {R"("levelPointRequirements": [10, 40])", R"("levelPointRequirements": [10, 4e10])", "garage.levelPointRequirements[1]"},
      {R"("defaultCar": "DRAVIK_BASIC", )", "", "sharedConfig.defaultCar"},
  };
  auto text = test::ReadFixture("static_data.json");
  for (auto& c : cases) {
    // Only the first match is changed, which is why the expected paths point at index 0 records.
    // The assert catches a fixture that no longer holds the text, since replace would throw on
    // npos.
    auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    std::string broken = text;
    broken.replace(at, c.from.size(), c.to);
    std::string error;
    EXPECT_FALSE(json::Parse<StaticDataBlob>(broken, true, &error)) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
}

TEST(StaticData, StoreAcceptsOnlyTheVerifiedDocument) {
  auto text = test::ReadFixture("static_data.json");
  ServerStaticData store;
  Random random(7);
  // Before a document is accepted the pickers return dummies, so a caller gets a usable value even
  // with an empty store.
  EXPECT_EQ(store.GetRandomPlayerIcon(random), DataPlayerIcon::Dummy());
  EXPECT_EQ(store.GenerateRandomAvatarState(random), DataAvatarState::Dummy());

  AssetUrl url{"https://data.invalid/static.json", "static_data", ServerStaticData::Checksum(text)};
  AssetUrl wrong = url;
  // The first character is swapped for a digit it surely is not, so the checksum is wrong whatever
  // the fixture's text.
  wrong.checksum[0] = wrong.checksum[0] == '0' ? '1' : '0';
  std::string error;
  EXPECT_FALSE(store.Accept(wrong, text, &error));
  EXPECT_NE(error.find("checksum"), std::string::npos);
  EXPECT_FALSE(store.Initialized());
  std::string truncated = text.substr(0, text.size() / 2);
  // This checksum matches the truncated text, so the refusal has to come from parsing and not from
  // the comparison.
  EXPECT_FALSE(store.Accept({url.downloadUrl, url.identifier, ServerStaticData::Checksum(truncated)}, truncated));

  // The same store has refused two documents by now, so a refusal must leave it able to take a
  // good one.
  ASSERT_TRUE(store.Accept(url, text, &error)) << error;
  EXPECT_TRUE(store.Holds(url));
  EXPECT_EQ(store.Blob().configData.size(), 1u);
  auto avatar = store.GenerateRandomAvatarState(random);
  EXPECT_NE(avatar.GetGender(), Gender::Undefined);
  EXPECT_EQ(avatar.Clothing()[TargetType::Helmet], "HELMET_OPEN");
  // Rarity::Undefined matches any rarity here: the car found is Uncommon. With no car in the tier,
  // the result is a config with an empty id, not an error.
  EXPECT_EQ(store.GetRandomCarConfig(CarTier::D, Rarity::Undefined, random).id, "DRAVIK_BASIC");
  EXPECT_TRUE(store.GetRandomCarConfig(CarTier::S, Rarity::Undefined, random).id.empty());
  EXPECT_EQ(store.GetRandomPlayerIcon(random).iconId, "ICON_WHEEL");
  store.Clear();
  EXPECT_FALSE(store.Initialized());
  EXPECT_FALSE(store.Holds(url));
}

}  // namespace
}  // namespace dravik
