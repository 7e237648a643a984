// The licence on the server: every mission of the current level listed, missions moved on by races
// and car upgrades, claims that pay once and only when earned, and the level claim that moves on
// (or, at the last level, marks it claimed).
#include <gtest/gtest.h>

#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

class ServerLicence : public ::testing::Test {
 protected:
  void Start(const ServerOptions& options, AccountKind kind) {
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    player.port = server.Port();
    player.deviceToken = server.CreateAccount(kind);
    ASSERT_EQ(player.LogIn().status, 200);
  }
  Reply ClaimMission(const std::string& id) { return player.Send("/v1/api/license/mission?claimId=" + id); }
  Reply ClaimLevel(const std::string& id) { return player.Send("/v1/api/license/level?claimId=" + id); }
  Reply Race(const std::string& mode, int position, const std::string& missionData = "{}") {
    EXPECT_EQ(player.Send("/v1/api/race/start?carId=DRAVIK_BASIC&trackId=TRACK_QUARRY&gameMode=" + mode).status, 200);
    return player.Send("/v1/api/race/submit",
                       R"({"trackId":"TRACK_QUARRY","missionData":)" + missionData +
                           R"(,"playerData":{"racePosition":)" + std::to_string(position) + R"(,"raceTime":61000}})");
  }
  static const Json* Licence(const Json& answer) {
    auto* state = answer.Find("licenseState");
    return state ? state : answer.Find("licenseStateEndpointless");
  }
  static std::string Level(const Json& state) {
    auto* level = state.Find("currentLevel");
    return level && level->GetString() ? *level->GetString() : "";
  }
  // A mission's entry as "progress/claimed", "-" when it is not listed.
  static std::string Mission(const Json& state, const std::string& id) {
    auto* missions = state.Find("missionProgress");
    auto* entry = missions ? missions->Find(id) : nullptr;
    if (!entry) return "-";
    return std::to_string(*entry->Find("progress")->GetInt()) + (*entry->Find("claimed")->GetBool() ? "/claimed" : "");
  }
  static size_t Listed(const Json& state) {
    auto* missions = state.Find("missionProgress");
    return missions && missions->Members() ? missions->Members()->size() : 0;
  }
  Json Own() { return *player.State().Find("licenseState"); }

  LocalServer server;
  Player player{0};
};

TEST_F(ServerLicence, ANewPlayerWinsTheQualifierAndClaimsItsMissionOnce) {
  Start(SampleGameOptions(FreshFolder("licence_new")), AccountKind::New);
  auto state = Own();
  EXPECT_EQ(Level(state), "level_0");
  EXPECT_EQ(Listed(state), 2u) << "every mission of the level is listed";
  EXPECT_EQ(Mission(state, "level_0_mission_1"), "0");

  // Neither an unfinished mission nor the level can be claimed, and a refusal changes nothing.
  EXPECT_EQ(ClaimMission("level_0_mission_1").Header("x-status"), "not_allowed");
  EXPECT_EQ(ClaimLevel("level_0").Header("x-status"), "not_allowed");
  EXPECT_EQ(ClaimMission("level_1_mission_1").Header("x-status"), "not_allowed") << "not the current level";
  EXPECT_EQ(ClaimMission("").status, 400);

  // The first-time flow's races count for nothing; a lost league race neither.
  Race("FTUE", 1);
  Race("PVP", 2);
  EXPECT_EQ(Mission(Own(), "level_0_mission_1"), "0");
  auto won = Race("PVP", 1);
  ASSERT_EQ(won.status, 200) << won.body;
  EXPECT_EQ(Mission(*Licence(won.json), "level_0_mission_1"), "1");

  int64_t coins = player.Resource("SOFT_CURRENCY");
  auto claim = ClaimMission("level_0_mission_1");
  ASSERT_EQ(claim.Header("x-status"), "") << claim.body;
  EXPECT_EQ(Mission(*Licence(claim.json), "level_0_mission_1"), "1/claimed");
  auto* rewards = claim.json.Find("rewards");
  ASSERT_TRUE(rewards && rewards->Find("rewards")) << claim.body;
  EXPECT_EQ(*(*rewards->Find("rewards")->Items())[0].Find("value")->GetString(), "300");
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), coins + 300);
  ASSERT_TRUE(claim.json.Find("inventory")) << "the holdings travel whole";

  EXPECT_EQ(ClaimMission("level_0_mission_1").Header("x-status"), "not_allowed");
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), coins + 300) << "paid once";
  EXPECT_EQ(ClaimLevel("level_0").Header("x-status"), "not_allowed") << "a mission is left";
}

TEST_F(ServerLicence, UpgradesAndRacesMoveTheVeteransMissionsAndTheLevelClaimMovesOn) {
  Start(SampleGameOptions(FreshFolder("licence_veteran")), AccountKind::Veteran);
  auto state = Own();
  ASSERT_EQ(Level(state), "level_1");
  EXPECT_EQ(Mission(state, "level_1_mission_1"), "3");
  EXPECT_EQ(Mission(state, "level_1_mission_2"), "5");
  EXPECT_EQ(Mission(state, "level_1_mission_3"), "0");

  // A rank bought in the garage's batch: its answer carries the moved licence beside it.
  auto rank = player.Send("/v1/api/car/upgrade", R"([{"starUp":{"carId":"DRAVIK_BASIC","toLevel":2}}])");
  ASSERT_EQ(rank.Header("x-status"), "") << rank.body;
  ASSERT_TRUE(rank.json.Find("licenseStateEndpointless")) << rank.body;
  EXPECT_EQ(Mission(*rank.json.Find("licenseStateEndpointless"), "level_1_mission_3"), "1");
  // A rank already reached is no purchase: nothing moves, and no licence travels.
  auto again = player.Send("/v1/api/car/upgrade", R"([{"starUp":{"carId":"DRAVIK_BASIC","toLevel":2}}])");
  EXPECT_FALSE(again.json.Find("licenseStateEndpointless")) << again.body;

  // A race's perfect corners count, up to the target and no further.
  auto race = Race("PVP", 3, R"({"PERFECT_CORNERS":7})");
  EXPECT_EQ(Mission(*Licence(race.json), "level_1_mission_2"), "10");

  for (auto* id : {"level_1_mission_1", "level_1_mission_2", "level_1_mission_3"})
    ASSERT_EQ(ClaimMission(id).Header("x-status"), "") << id;
  int64_t gems = player.Resource("HARD_CURRENCY");
  EXPECT_EQ(ClaimLevel("level_0").Header("x-status"), "not_allowed") << "a level behind";
  auto level = ClaimLevel("level_1");
  ASSERT_EQ(level.Header("x-status"), "") << level.body;
  EXPECT_GE(player.Resource("HARD_CURRENCY"), gems + 40) << "and the crate opened beside it";
  // The next level, every mission listed; the first league is reached already.
  auto& next = *Licence(level.json);
  EXPECT_EQ(Level(next), "level_2");
  EXPECT_EQ(Listed(next), 3u);
  EXPECT_EQ(Mission(next, "level_2_mission_1"), "0");
  EXPECT_EQ(Mission(next, "level_2_mission_2"), "0");
  EXPECT_FALSE(next.Find("claimed")->GetBool().value_or(true));
  EXPECT_EQ(ClaimLevel("level_1").Header("x-status"), "not_allowed") << "claimed once";
}

TEST_F(ServerLicence, TheLastLevelIsClaimedOnceAndStays) {
  // The test data's veteran stands at its last level, which has no missions.
  Start(TestOptions(FreshFolder("licence_last")), AccountKind::Veteran);
  ASSERT_EQ(Level(Own()), "level_1");
  auto claim = ClaimLevel("level_1");
  ASSERT_EQ(claim.Header("x-status"), "") << claim.body;
  EXPECT_EQ(Level(*Licence(claim.json)), "level_1");
  EXPECT_TRUE(Licence(claim.json)->Find("claimed")->GetBool().value_or(false));
  int64_t gems = player.Resource("HARD_CURRENCY");
  EXPECT_EQ(ClaimLevel("level_1").Header("x-status"), "not_allowed");
  EXPECT_EQ(player.Resource("HARD_CURRENCY"), gems);
}

}  // namespace
}  // namespace dravik::server::testing
