/*
 * Reads the game data from the content directory beside the tests and runs CheckSampleGame on it,
 * first as it stands and then with deliberate mistakes put in one at a time. ReadSample returns
 * the data by value, so a test can change its records without touching another's. The checker
 * reports errors and warnings as lists of lines, which Joined turns into one string to search,
 * compare or print. The tests read the content tree and not a fixture, so the record counts and
 * ids expected here must follow changes to that content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <fstream>
#include <sstream>

#include "data/player/progress_states.h"
#include "engine/io/csv.h"
#include "data/store/sample_game.h"

namespace dravik {
namespace {

const std::filesystem::path SAMPLE = std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/data";

// ASSERT_TRUE would return without a value and cannot be used in a function that returns one, so a
// failed read is recorded with the reader's message and an empty SampleGame is handed on.
SampleGame ReadSample() {
  std::string error;
  auto game = SampleGame::Read(SAMPLE, &error);
  EXPECT_TRUE(game) << error;
  return game ? std::move(*game) : SampleGame{};
}

// Every line gets a trailing newline, so an empty list gives an empty string and an exact
// comparison must include the final "\n".
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (auto& l : lines) all += l + "\n";
  return all;
}

TEST(SampleGame, ParsesStrictlyAndEveryIdResolves) {
  auto game = ReadSample();
  EXPECT_EQ(game.blob.configData.size(), 8u);
  EXPECT_EQ(game.events.events.size(), 4u);
  // Every text key it names has an English text.
  std::ifstream in(SAMPLE / "../texts/en.csv");
  std::stringstream csv;
  csv << in.rdbuf();
  auto rows = ParseCsv(csv.str());
  ASSERT_TRUE(rows) << rows.Error();
  std::set<std::string> english;
  // Only the first column, the key, is collected: the check is about a key being present, not
  // about what its text says.
  for (auto& row : *rows) english.insert(row.at(0));
  auto check = CheckSampleGame(game, &english, nullptr, false);
  EXPECT_TRUE(check.errors.empty()) << Joined(check.errors);

  // The rules the first-time flow leans on, read through the records.
  auto& b = game.blob;
  auto* starter = b.GetDataWithID<DataCarConfig>("DRAVIK_BASIC");
  ASSERT_NE(starter, nullptr);
  DataGarageState garage;
  // The points of the starter car's first stat upgrade, added to an empty garage, must be enough
  // for garage level 1. The levelPointRequirements case in the next test breaks this same rule by
  // raising the first requirement to 1000.
  garage.UpdateState(b.garage, b.garage.GetDataRarityGaragePoints(starter->GetTier(), starter->GetRarity())
                                   ->GetPointsGainAtLevel(1));
  EXPECT_EQ(garage.garageLevel, 1);
  EXPECT_EQ(b.license.levels[0].missions[1].RedirectPage(), "GARAGE");
  EXPECT_FALSE(SampleAddresses(game).empty());
}

TEST(SampleGame, BrokenSamplesNameTheCulprit) {
  struct Case {
    const char* culprit;
    std::function<void(SampleGame&)> breakIt;
  };
  const Case cases[] = {
      {"unknown track \"track_Moon\" in career mission E1_M1",
       [](SampleGame& g) { g.blob.careerData[0].missions[0].trackId = "track_Moon"; }},
      {"unknown car \"NO_CAR\" in sharedConfig.ftueCarSelection",
       [](SampleGame& g) { g.blob.sharedConfig.ftueCarSelection[1] = "NO_CAR"; }},
      {"unknown car \"GHOST\" in shop offer TOKEN_RAPTOR",
       [](SampleGame& g) {
         // The contents value is JSON text held in a string, so the bad car id has to be written
         // as text and is found only if the checker parses that string.
         for (auto& block : g.shop.blocks)
           for (auto& item : block.items)
             if (item.id == "TOKEN_RAPTOR") item.contents[0].value = R"({"id": "GHOST", "value": 5})";
       }},
      {"no clothing \"JACKET_NONE\"",
       [](SampleGame& g) {
         // The item is renamed, not removed, so the list keeps its length and only the lookup by
         // id can notice.
         for (auto& c : g.blob.clothing.clothes)
           if (c.id == "JACKET_NONE") c.id = "JACKET_BARE";
       }},
      {"no mentor \"MENTOR_10\"",
       [](SampleGame& g) { std::erase_if(g.blob.mentorData, [](auto& m) { return m.mentorId == "MENTOR_10"; }); }},
      {"shop block \"hard-1\" has a '-'",
       [](SampleGame& g) {
         for (auto& block : g.shop.blocks)
           if (block.id == "hard") block.id = "hard-1";
       }},
      {"car DRAVIK_BASIC has no carAssemblies entry", [](SampleGame& g) { g.blob.carAssemblies.erase(g.blob.carAssemblies.begin()); }},
      {"starter car DRAVIK_BASIC: the first stat upgrade must reach the first garage level",
       [](SampleGame& g) { g.blob.garage.levelPointRequirements[0] = 1000; }},
      {"blueprintTokensAtRank needs one entry less",
       [](SampleGame& g) { g.blob.configData[2].blueprintTokensAtRank.push_back(160); }},
      {"quality \"PC_Ultra\" is not served",
       [](SampleGame& g) { g.blob.baseGameplayValues.devicePresets.iOSModels["iPhone14,2"].quality = "PC_Ultra"; }},
      {"the last licence level must have no missions",
       [](SampleGame& g) { g.blob.license.levels.back().missions = g.blob.license.levels[0].missions; }},
  };
  auto sample = ReadSample();
  for (auto& c : cases) {
    // A fresh copy per case keeps one mistake from showing up in the next. The culprit is searched
    // as part of the joined errors, so further errors caused by the same mistake do no harm.
    auto game = sample;
    c.breakIt(game);
    auto errors = Joined(CheckSampleGame(game, nullptr, nullptr, false).errors);
    EXPECT_NE(errors.find(c.culprit), std::string::npos) << c.culprit << "\n got: " << errors;
  }
}

TEST(SampleGame, TextsAndArtAreChecked) {
  auto game = ReadSample();
  std::set<std::string> keys = SampleTextKeys(game);
  EXPECT_TRUE(keys.contains("CAR_NAME_DRAVIK_BASIC"));
  EXPECT_TRUE(keys.contains("EVENT_WRAITH_HUNT_NAME"));
  keys.erase("TRACK_NAME_DESERT");
  // With a single known address, other art the sample names counts as unresolved, which gives the
  // warnings something to report.
  std::set<std::string> art{"cars/parts/wheel"};
  auto check = CheckSampleGame(game, &keys, &art, false);
  // The exact comparison shows that the erased key is the only error, so unresolved art stays
  // among the warnings until the last argument is true.
  EXPECT_EQ(Joined(check.errors), "text key TRACK_NAME_DESERT is not in the English table\n");
  EXPECT_NE(Joined(check.warnings).find("address \"cars/dravik_basic/body\" does not resolve"), std::string::npos);
  EXPECT_EQ(Joined(check.warnings).find("\"cars/parts/wheel\""), std::string::npos);
  EXPECT_FALSE(CheckSampleGame(game, &keys, &art, true).errors.empty());  // with art required
}

}  // namespace
}  // namespace dravik
