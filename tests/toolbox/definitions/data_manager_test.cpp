/*
 * Loads the definition tables from text and checks what comes out of them, in two stages.
 * LoadTexts refuses a table that is malformed in itself, while ValidateDatabases looks at tables
 * that did load and reports ids that are missing or do not match the references passed in. The
 * fixture creates one DataManager component, and the tests then read through static getters, which
 * give null when no manager exists. The last test covers shop tile templates, which are registered
 * from code and not read from a table.
 */
#include <gtest/gtest.h>

#include "support/sample_tables.h"
#include "support/world_fixture.h"
#include "toolbox/definitions/data_manager.h"

namespace dravik {
namespace {

class DataManagerTest : public testing::WorldTest {
 protected:
  DataManagerTest() { manager = Object::Create("Data")->Add<DataManager>(); }
  Ref<DataManager> manager;
};

TEST_F(DataManagerTest, SampleTablesLoadAndValidateAgainstTheSampleGame) {
  // The message after << is evaluated only when the assertion fails, so the second load happens
  // just to fetch the error text.
  ASSERT_TRUE(manager->LoadTexts(testing::SampleTables())) << manager->LoadTexts(testing::SampleTables()).Error();
  DefinitionReferences refs;
  refs.carIds = {"CINDER_WRAITH", "DRAVIK_BASIC",  "GRANITE_MONARCH", "KESTREL_DUNE",
                 "MARROW_CRAWLER", "ORRIN_RAPTOR", "TALLOW_HAULER",   "VESPER_SCOUT"};
  refs.mentorIds = {"MENTOR_1", "MENTOR_2", "MENTOR_10"};
  refs.visualizationIds = {"lootbox_blue", "lootbox_gold"};
  auto report = DataManager::ValidateDatabases(refs);
  EXPECT_TRUE(report.Ok()) << report.errors.front();

  auto npcs = DataManager::NpcDatabase();
  ASSERT_NE(npcs, nullptr);
  EXPECT_EQ(npcs->GetCarId("OPPONENT_1"), "KESTREL_DUNE");
  EXPECT_EQ(npcs->GetItem("MENTOR_1")->failDialogs.size(), 2u);
  EXPECT_EQ(DataManager::PurchasesImageDatabase()->FindColor("nope"), Color::White());
  // An unknown id gets the fallback sprite, but the empty id in the next check gets none, so the
  // two cases must stay apart.
  EXPECT_EQ(DataManager::TeamProfileDatabase()->FindSprite("unknown"), "ui/team/icon_wheel");  // the fallback
  EXPECT_EQ(DataManager::TeamProfileDatabase()->FindSprite(""), std::nullopt);
  EXPECT_EQ(DataManager::NotificationDatabase()->Find("FuelFilled")->title, "NOTIFICATION_FUEL_TITLE");

  // Unknown ids answer at once with none.
  int calls = 0;
  // A callback without a picture adds 1 and one with a picture would add 10. The total of 2
  // therefore means that both lookups called back exactly once, each with none.
  EXPECT_EQ(npcs->GetVisuals("NOBODY", ImageSize::Large, [&](const PictureAsset& p) { calls += p ? 10 : 1; }),
            std::nullopt);
  DataManager::CarImageDatabase()->GetImageAddressable("NO_CAR", [&](const PictureAsset& p) { calls += p ? 10 : 1; });
  EXPECT_EQ(calls, 2);
}

TEST_F(DataManagerTest, FaultsNameTheTableTheRowAndTheCulprit) {
  struct Case {
    const char* table;
    std::string text;
    std::string expected;  // part of the error
  };
  std::string npcHeader =
      "id,name,carId,iconId,badgeId,gender,skinTone,clothing,imageLarge,imageSmall,successDialogs,failDialogs\n";
  std::string mentors = "MENTOR_1,N,,,,MALE,,,,,,\nMENTOR_2,N,,,,MALE,,,,,,\nMENTOR_10,N,,,,MALE,,,,,,\n";
  std::vector<Case> parseCases{
      {DataManager::NPC_TABLE, npcHeader + mentors + "MENTOR_2,Again,,,,MALE,,,,,,\n",
       "npc_database line 5: the id \"MENTOR_2\" appears twice"},
      {DataManager::NPC_TABLE, "id,name\nMENTOR_1,N\n", "npc_database line 2, column \"carId\": the column is missing"},
      {DataManager::NPC_TABLE, npcHeader + "MENTOR_1,,,,,MALE,,,,,,\n", "column \"name\": a value is required"},
      {DataManager::NPC_TABLE, npcHeader + "MENTOR_1,N,,,\n", "npc_database line 2: 5 cells for 12 columns"},
      {DataManager::LOOTBOX_VISUALS_TABLE,
       "id,icon,diffuseTexture,boxModel,localizationTag,nameColor,glowColor,sizeModifier\nbox,i,,,T,orange,,1\n",
       "column \"nameColor\": \"orange\" is not a colour"},
      {DataManager::NOTIFICATION_TABLE, "id,\"unclosed\n", "notification_database"},
  };
  for (auto& c : parseCases) {
    // Start from the full sample set each time, so that the replaced table is the only one at
    // fault.
    auto texts = testing::SampleTables();
    texts[c.table] = c.text;
    auto result = manager->LoadTexts(texts);
    ASSERT_FALSE(result) << c.expected;
    EXPECT_NE(result.Error().find(c.expected), std::string::npos) << result.Error();
  }

  // Tables that parse but do not hold together.
  struct Broken {
    const char* table;
    std::string text;
    std::string expected;
  };
  std::vector<Broken> checkCases{
      {DataManager::NPC_TABLE, npcHeader + "MENTOR_1,N,,,,MALE,,,,,,\nMENTOR_2,N,,,,MALE,,,,,,\nOPPONENT_1,N,KESTREL_DUNE,,,MALE,,,,,,\n",
       "the character \"MENTOR_10\" is missing"},
      {DataManager::NPC_TABLE, npcHeader + mentors + "OPPONENT_1,N,GHOST_CAR,,,MALE,,,,,,\n",
       "npc_database \"OPPONENT_1\": the car \"GHOST_CAR\" is not in the static data"},
      {DataManager::NPC_TABLE, npcHeader + mentors + "OPPONENT_1,N,KESTREL_DUNE,,,,,,,,,\n",
       "\"OPPONENT_1\": a racer needs a gender"},
      {DataManager::CAR_IMAGE_TABLE, "id,image\nKESTREL_DUNE,ui/cars/kestrel_dune\n",
       "car_image_database: the car \"DRAVIK_BASIC\" has no picture"},
      {DataManager::LOCALE_ICON_TABLE, "id,sprite\nLOCALE_DE,ui/flags/de\n", "\"LOCALE_ZZ\" is missing"},
  };
  // Only two cars are known here, so GHOST_CAR is unknown while KESTREL_DUNE is accepted.
  DefinitionReferences refs;
  refs.carIds = {"DRAVIK_BASIC", "KESTREL_DUNE"};
  for (auto& c : checkCases) {
    auto texts = testing::SampleTables();
    texts[c.table] = c.text;
    // The sample pictures give way to a table for exactly the two cars in refs, except in the case
    // that tests the picture table itself. The std::string makes this a comparison of contents;
    // two const char pointers would be compared by address.
    texts[DataManager::CAR_IMAGE_TABLE] =
        c.table == std::string(DataManager::CAR_IMAGE_TABLE) ? c.text
                                                             : "id,image\nDRAVIK_BASIC,a\nKESTREL_DUNE,b\n";
    // These tables must load: each row is well formed, and the fault shows only in validation.
    ASSERT_TRUE(manager->LoadTexts(texts)) << manager->LoadTexts(texts).Error();
    auto report = DataManager::ValidateDatabases(refs);
    bool found = false;
    // One broken table may lead to several errors, so the expected text is looked for in all of
    // them and not just in the first.
    for (auto& e : report.errors) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.expected << "\n got: " << (report.errors.empty() ? "no error" : report.errors.front());
  }

  // Art that is not there yet is a warning, not a refusal.
  refs.addressExists = [](std::string_view) { return false; };
  ASSERT_TRUE(manager->LoadTexts(testing::SampleTables()));
  // OPPONENT_1 in the sample tables still names a car, yet no error is expected: an empty list of
  // car ids does not make every car unknown.
  refs.carIds.clear();
  auto report = DataManager::ValidateDatabases(refs);
  EXPECT_TRUE(report.Ok());
  EXPECT_FALSE(report.warnings.empty());
}

// Plain TEST instead of the fixture, because the fixture's constructor would create the manager
// whose absence is tested here.
TEST(DataManagerAbsent, GettersGiveNoneAndValidationSaysWhy) {
  EXPECT_EQ(DataManager::NpcDatabase(), nullptr);
  EXPECT_EQ(DataManager::NotificationDatabase(), nullptr);
  auto report = DataManager::ValidateDatabases();
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("no data manager"), std::string::npos);
}

}  // namespace
}  // namespace dravik

namespace dravik {
namespace {

TEST_F(DataManagerTest, ShopTileTemplatesAreFoundByIdAndOutliveATableReload) {
  auto prefabs = DataManager::ShopPrefabDatabase();
  ASSERT_TRUE(prefabs);
  // Makes a builder that adds a child with the given name, so the name of the built node later
  // tells which registration was used.
  auto tile = [](const std::string& name) { return [name](ui::Node parent) { return parent.Child(name); }; };
  EXPECT_TRUE(prefabs->Register("offer_small", tile("Old")));
  EXPECT_TRUE(prefabs->Register("offer_small", tile("Small")));  // a rebuilt screen registers again
  EXPECT_TRUE(prefabs->Register("offer_wide", tile("Wide")));
  EXPECT_FALSE(prefabs->Register("", tile("Nameless")));
  EXPECT_FALSE(prefabs->Register("offer_empty", nullptr));
  EXPECT_EQ(prefabs->FindPrefab("offer_missing"), nullptr);
  EXPECT_EQ(prefabs->FindPrefab("offer_empty"), nullptr);

  // The reload replaces table data only; the templates registered above have no table to come back
  // from and must be kept.
  ASSERT_TRUE(manager->LoadTexts(testing::SampleTables()));
  auto build = DataManager::ShopPrefabDatabase()->FindPrefab("offer_small");
  ASSERT_TRUE(build);
  auto parent = ui::Node::Root("Column");
  // Small and not Old: registering an id again replaces its earlier builder.
  EXPECT_EQ((*build)(parent).Obj()->Name(), "Small");
  // offer_small counts once despite its two registrations, offer_wide is the second, and the two
  // refused ones left no entry.
  EXPECT_EQ(DataManager::ShopPrefabDatabase()->Count(), 2u);
}

}  // namespace
}  // namespace dravik
