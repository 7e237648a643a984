// What a race result tells the result screen beyond the rewards: a league race's victory points, and
// an event race's standing in its phase with the car's durability.
#include <gtest/gtest.h>

#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

class ServerRaceResult : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The shipped data, with its event list beside it.
    auto options = TestOptions(FreshFolder("race_result"));
    options.staticDataFile = std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data/static_data.json";
    ASSERT_TRUE(server.Start(options, &error)) << error;
    player.port = server.Port();
    player.deviceToken = server.CreateAccount(AccountKind::Veteran);
    ASSERT_EQ(player.LogIn().status, 200);
  }
  Reply Race(const std::string& query, const std::string& result) {
    EXPECT_EQ(player.Send("/v1/api/race/start?" + query).status, 200);
    return player.Send("/v1/api/race/submit", result);
  }
  static int64_t Int(const Json& j, std::initializer_list<const char*> path) {
    const Json* at = &j;
    for (auto* step : path) {
      at = at ? at->Find(step) : nullptr;
    }
    return at && at->GetInt() ? *at->GetInt() : -999;
  }
  LocalServer server;
  Player player{0};
};

// The starter car is tier D and uncommon: second place is worth 35, no rarity bonus, a point a star.
TEST_F(ServerRaceResult, ALeagueRaceIsWorthItsPlacementCarAndStars) {
  auto result = Race("carId=DRAVIK_BASIC&trackId=TRACK_QUARRY&gameMode=PVP",
                     R"({"trackId":"TRACK_QUARRY","missionData":{"STARS":12},"playerData":{"racePosition":2,"raceTime":61000}})");
  ASSERT_EQ(result.status, 200) << result.body;
  const Json* points = result.json.Find("victoryPoints");
  ASSERT_TRUE(points) << result.body;
  EXPECT_EQ(Int(*points, {"basePoints"}), 35);
  EXPECT_EQ(Int(*points, {"bonusPoints"}), 0);
  EXPECT_EQ(Int(*points, {"starPoints"}), 12);
  EXPECT_EQ(Int(*points, {"totalPoints"}), 47);

  auto unplaced = Race("carId=DRAVIK_BASIC&trackId=TRACK_QUARRY&gameMode=PVP",
                       R"({"trackId":"TRACK_QUARRY","playerData":{"racePosition":-1,"raceTime":-1}})");
  ASSERT_EQ(unplaced.status, 200);
  EXPECT_FALSE(unplaced.json.Find("victoryPoints")) << "no placement, no points";
}

// The durability event: a clean first race sets the best time and keeps the car whole; a slower one
// with two crashes keeps the best, says so, and costs two points.
TEST_F(ServerRaceResult, AnEventRaceKeepsTheBestTimeItsTierAndTheCarsDurability) {
  const std::string start = "carId=DRAVIK_BASIC&trackId=track_Arctic&gameMode=EVENT&gameModeParameter=frostline_map_phase_1";
  auto first = Race(start, R"({"trackId":"track_Arctic","missionData":{"CRASHES":0},)"
                           R"("playerData":{"racePosition":1,"raceTime":58000}})");
  ASSERT_EQ(first.status, 200) << first.body;
  const Json* state = first.json.Find("eventState");
  ASSERT_TRUE(state) << first.body;
  EXPECT_EQ(*state->Find("id")->GetString(), "FROSTLINE_MAP");
  EXPECT_TRUE(*state->Find("newBestTime")->GetBool());
  ASSERT_TRUE(state->Find("phases") && state->Find("phases")->Size() == 1u);
  const Json& phase = (*state->Find("phases")->Items())[0];
  EXPECT_EQ(Int(phase, {"bestTimeMillis"}), 58000);
  EXPECT_GT(Int(phase, {"percentile"}), 0);
  EXPECT_EQ(*state->Find("customData")->Find("durability")->GetString(), "5");
  EXPECT_NE(first.json.Find("customEventData")->Find("durability_change")->GetString()->find("\"EVENT_DURABILITY_CRASHES\":0"),
            std::string::npos);

  auto second = Race(start, R"({"trackId":"track_Arctic","missionData":{"CRASHES":2},)"
                            R"("playerData":{"racePosition":3,"raceTime":70000}})");
  ASSERT_EQ(second.status, 200) << second.body;
  state = second.json.Find("eventState");
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->Find("newBestTime") && *state->Find("newBestTime")->GetBool());
  EXPECT_EQ(Int((*state->Find("phases")->Items())[0], {"bestTimeMillis"}), 58000);
  EXPECT_EQ(*state->Find("customData")->Find("durability")->GetString(), "3");
  EXPECT_NE(second.json.Find("customEventData")->Find("durability_change")->GetString()->find("-2"), std::string::npos);
}

}  // namespace
}  // namespace dravik::server::testing
