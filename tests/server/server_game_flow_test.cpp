// The calls a new player meets first, and the veteran profile the game can start with.
#include <gtest/gtest.h>

#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

// Plays a new player's first calls, and a veteran's, against a real server, and checks status,
// x-status and JSON of the answers. SetUp starts the server on an emptied folder; a test then
// signs up or takes a token from CreateAccount, and logs in before any other call, because the
// login stores the session and the sequence number. A move the game's rules forbid is answered
// with an x-status of not_allowed, an unknown state name or a reward index out of range with
// status 400. What a call changed is mostly read back through a separate State() call.
class ServerGameFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start(TestOptions(FreshFolder("flow")), &error)) << error;
    // The port is known only after Start, so the client is built with port 0 and gets the real one
    // here, before its first call. If Start fails, the assertion above leaves SetUp and the test
    // body does not run.
    player.port = server.Port();
  }
  bool HasFlag(const Json& state, const std::string& flag) {
    // A missing list reads as "flag not set", the same as a list without the flag.
    if (auto* flags = state.Find("flags"); flags && flags->Items())
      for (auto& f : *flags->Items())
        if (*f.GetString() == flag) return true;
    return false;
  }
  // The items of a list member; answers leave empty lists out.
  static size_t Count(const Json* list) { return list ? list->Size() : 0; }
  LocalServer server;
  Player player{0};
};

// The first car is picked by its place among the offered ones; a pick of none changes nothing, so the
// player can still pick.
TEST_F(ServerGameFlow, TheFirstCarPickedIsTheOneGranted) {
  // The fixture's own server runs on the test data, so this test starts a second one on the sample
  // data, which offers two cars. The folder names differ, so the two share no accounts.
  LocalServer sample;
  std::string error;
  ASSERT_TRUE(sample.Start(SampleGameOptions(FreshFolder("first_car")), &error)) << error;
  // Hides the fixture's player, whose port belongs to the other server.
  Player player{sample.Port()};
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);
  // With two cars on offer the valid places are 0 and 1; these are the nearest values on either
  // side.
  for (const char* none : {"-1", "2"}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(player.Send(std::string("/v1/api/ftue/update?ftueState=C_2_UNLOCK_CAR&rewardIndex=") + none).status, 400);
  }
  auto before = player.State();
  EXPECT_EQ(*before.Find("ftueState")->GetString(), "A_TUTORIAL_TRACK_1");
  EXPECT_EQ(Count(before.Find("blueprints")), 0u);

  auto pick = player.Send("/v1/api/ftue/update?ftueState=C_2_UNLOCK_CAR&rewardIndex=1");
  ASSERT_EQ(pick.status, 200) << pick.body;
  auto* rewards = pick.json.Find("rewards")->Find("rewards");
  ASSERT_EQ(Count(rewards), 1u);
  EXPECT_NE((*rewards->Items())[0].Find("value")->GetString()->find("KESTREL_DUNE"), std::string::npos);
  // The blueprints given were for KESTREL_DUNE, so the starter car stays out of reach although
  // nothing is owned yet.
  EXPECT_EQ(player.Send("/v1/api/car/unlock?carId=DRAVIK_BASIC").Header("x-status"), "not_allowed");
  ASSERT_EQ(player.Send("/v1/api/car/unlock?carId=KESTREL_DUNE").status, 200);
  EXPECT_EQ(*player.State().Find("selectedCarID")->GetString(), "KESTREL_DUNE");
}

TEST_F(ServerGameFlow, TheFirstTimeFlowUnlocksTheChosenCarOnce) {
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);
  // The tutorial race runs in the starter car the player does not own yet, without ghosts.
  EXPECT_EQ(player.Send("/v1/api/race/start?carId=DRAVIK_BASIC&trackId=TUTORIAL_TRACK&gameMode=FTUE").status, 200);
  auto ghosts = player.Send("/v1/api/race/ghosts?carId=DRAVIK_BASIC&gameMode=FTUE&trackId=TUTORIAL_TRACK");
  EXPECT_EQ(Count(ghosts.json.Find("ghostUrls")), 0u);
  EXPECT_EQ(player.Send("/v1/api/race/start?carId=OTHER&trackId=TRACK_QUARRY&gameMode=PVP").Header("x-status"),
            "not_allowed");

  auto step = player.Send("/v1/api/ftue/update?ftueState=C_2_UNLOCK_CAR&rewardIndex=0");
  ASSERT_EQ(step.status, 200) << step.body;
  EXPECT_EQ(Count(step.json.Find("rewards")->Find("rewards")), 1u);
  // The step is already reached, so the repeat gives 0 rewards where the first call gave 1, even
  // with another index.
  auto repeat = player.Send("/v1/api/ftue/update?ftueState=C_2_UNLOCK_CAR&rewardIndex=1");
  EXPECT_EQ(Count(repeat.json.Find("rewards")->Find("rewards")), 0u);
  // A step back leaves the state where it is.
  auto back = player.Send("/v1/api/ftue/update?ftueState=B_CHARACTER_SELECT&rewardIndex=0");
  EXPECT_EQ(*back.json.Find("ftueState")->GetString(), "C_2_UNLOCK_CAR");
  // An unknown state is an error, unlike the step back above, which is answered with the state the
  // player is in.
  EXPECT_EQ(player.Send("/v1/api/ftue/update?ftueState=NOPE").status, 400);

  auto unlock = player.Send("/v1/api/car/unlock?carId=DRAVIK_BASIC");
  ASSERT_EQ(unlock.status, 200) << unlock.body;
  auto state = player.State();
  EXPECT_EQ(*state.Find("selectedCarID")->GetString(), "DRAVIK_BASIC");
  EXPECT_EQ(state.Find("unlockedCars")->Size(), 1u);
  EXPECT_EQ(player.Send("/v1/api/car/unlock?carId=DRAVIK_BASIC").Header("x-status"), "not_allowed");

  // Flags open as the flow moves on; validation answers the same state.
  EXPECT_TRUE(HasFlag(state, "FTUE_PVP"));
  player.Send("/v1/api/ftue/update?ftueState=G_CAR_UPGRADE&rewardIndex=0");
  auto validated = player.Send("/v1/api/ftue/validate");
  EXPECT_TRUE(HasFlag(validated.json, "GARAGE"));
  EXPECT_TRUE(HasFlag(validated.json, "PROFILE"));
  // A flag can close again: FTUE_PVP was set at C_2_UNLOCK_CAR and is gone at G_CAR_UPGRADE.
  EXPECT_FALSE(HasFlag(validated.json, "FTUE_PVP"));
  EXPECT_EQ(*validated.json.Find("ftueState")->GetString(), "G_CAR_UPGRADE");
}

TEST_F(ServerGameFlow, TheDevelopmentSkipStopsAtTheRequestedStepAndLeavesTheUnlockToTheClient) {
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);
  // A row of the skip list stops at its own step.
  auto row = player.Send("/v1/api/ftue/skip",
                         R"({"finalState":"B_CHARACTER_SELECT","states":["A_TUTORIAL_TRACK_1","A_TUTORIAL_TRACK_2",)"
                         R"("B_CHARACTER_SELECT"]})");
  ASSERT_EQ(row.status, 200) << row.body;
  EXPECT_EQ(*row.json.Find("ftueState")->GetString(), "B_CHARACTER_SELECT");
  EXPECT_FALSE(HasFlag(row.json, "SHOP"));
  EXPECT_EQ(Count(player.State().Find("unlockedCars")), 0u);

  // Skipping past the car unlock gives its blueprints but not the car: the client unlocks it with them.
  auto all = player.Send("/v1/api/ftue/skip");
  // Without a body the skip runs to the end of the flow. The row above stopped before the unlock
  // step, so that step's single reward is still due here.
  ASSERT_EQ(all.status, 200) << all.body;
  EXPECT_EQ(*all.json.Find("ftueState")->GetString(), "X_COMPLETE");
  EXPECT_TRUE(HasFlag(all.json, "SHOP"));
  EXPECT_EQ(Count(all.json.Find("rewards")->Find("rewards")), 1u);
  EXPECT_EQ(Count(player.State().Find("unlockedCars")), 0u);
  ASSERT_EQ(player.Send("/v1/api/car/unlock?carId=DRAVIK_BASIC").status, 200);
  EXPECT_EQ(*player.State().Find("selectedCarID")->GetString(), "DRAVIK_BASIC");

  EXPECT_EQ(player.Send("/v1/api/ftue/skip", R"({"finalState":"NOPE"})").status, 400);
}

TEST_F(ServerGameFlow, ASkipWithNothingToUnlockWithGivesTheStarterCar) {
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);
  // The blueprints were given at the unlock step, but the car was never unlocked.
  ASSERT_EQ(player.Send("/v1/api/ftue/update?ftueState=C_2_UNLOCK_CAR&rewardIndex=0").status, 200);
  // The unlock step was paid by the update, so passing it again gives 0 rewards. The skip in the
  // test before gave 1 and left the player without a car; here the starter car is selected with no
  // unlock call.
  auto skip = player.Send("/v1/api/ftue/skip", R"({"finalState":"X_COMPLETE","states":["C_2_UNLOCK_CAR"]})");
  ASSERT_EQ(skip.status, 200) << skip.body;
  EXPECT_EQ(Count(skip.json.Find("rewards")->Find("rewards")), 0u);
  EXPECT_EQ(*player.State().Find("selectedCarID")->GetString(), "DRAVIK_BASIC");
}

TEST_F(ServerGameFlow, RacesSpendFuelPayOnceAndDoubleOnce) {
  // The token stands in for a sign-up: LogIn sends whatever deviceToken holds.
  player.deviceToken = server.CreateAccount(AccountKind::Veteran);
  ASSERT_EQ(player.LogIn().status, 200);
  auto state = player.State();
  EXPECT_EQ(*state.Find("ftueState")->GetString(), "X_COMPLETE");
  EXPECT_TRUE(HasFlag(state, "SHOP"));
  EXPECT_TRUE(HasFlag(state, "PVP_LEAGUE"));
  EXPECT_GE(state.Find("unlockedCars")->Size(), 1u);
  int64_t soft = player.Resource("SOFT_CURRENCY");
  EXPECT_GT(soft, 0);

  auto start = player.Send("/v1/api/race/start?carId=DRAVIK_BASIC&trackId=TRACK_QUARRY&gameMode=PVP");
  ASSERT_EQ(start.status, 200);
  // A start costs one unit of fuel: the full tank of 5, seen again after the refill below, is down
  // to 4.
  EXPECT_EQ(*start.json.Find("carState")->Find("fuel")->Find("value")->GetInt(), 4);
  auto result =
      player.Send("/v1/api/race/submit", R"({"trackId":"TRACK_QUARRY","gameMode":"PVP","ghostBinaryData":"AAEC",)"
                                         R"("playerData":{"racePosition":1,"raceTime":60000}})");
  ASSERT_EQ(result.status, 200) << result.body;
  EXPECT_TRUE(*result.json.Find("canDoubleRewards")->GetBool());
  // The first submit used up the started race, so a second one without a new start is refused.
  EXPECT_EQ(player.Send("/v1/api/race/submit", R"({"trackId":"TRACK_QUARRY","playerData":{}})").Header("x-status"),
            "not_allowed");
  EXPECT_EQ(player.Send("/v1/api/race/double").status, 200);
  EXPECT_EQ(player.Send("/v1/api/race/double").Header("x-status"), "not_allowed");
  // The 300 covers the race's pay and its one doubling together; a payout for either refused call
  // would push the balance past it.
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft + 300);

  // Another player finds the ghost by its absolute address.
  Player other(server.Port());
  ASSERT_TRUE(other.SignUp());
  ASSERT_EQ(other.LogIn().status, 200);
  auto ghosts = other.Send("/v1/api/race/ghosts?carId=DRAVIK_BASIC&gameMode=PVP&trackId=TRACK_QUARRY");
  ASSERT_EQ(Count(ghosts.json.Find("ghostUrls")), 1u);
  std::string url = *(*ghosts.json.Find("ghostUrls")->Items())[0].GetString();
  // Get wants a path that starts with a slash, and the base address ends with one. Cutting one
  // character less than its length keeps that slash: a base of 22 characters is cut at 21.
  auto bytes = other.Get(url.substr(server.BaseUrl().size() - 1));
  ASSERT_EQ(bytes.status, 200);
  // The length has to be given, since the first byte is zero and a plain literal would make an
  // empty string.
  EXPECT_EQ(bytes.body, std::string("\x00\x01\x02", 3));

  // Fuel: the tank is refilled for hard currency, refused when full.
  auto fuel = player.Send("/v2/api/store/fuel", R"({"carId":"DRAVIK_BASIC","watchAd":false})");
  ASSERT_EQ(fuel.status, 200) << fuel.body;
  EXPECT_EQ(*fuel.json.Find("carState")->Find("fuel")->Find("value")->GetInt(), 5);
  // The refill brought the tank back to 5, so even the ad variant is refused.
  EXPECT_EQ(player.Send("/v2/api/store/fuel", R"({"carId":"DRAVIK_BASIC","watchAd":true})").Header("x-status"),
            "not_allowed");
}

TEST_F(ServerGameFlow, TheMenuReadsAnswerWithTimersAhead) {
  player.deviceToken = server.CreateAccount(AccountKind::Veteran);
  ASSERT_EQ(player.LogIn().status, 200);
  // Sets the server's clock to a known value, so that the expiry times below can be compared with
  // the same number.
  server.Clock().Set(1'700'000'000);
  auto team = player.Send("/v1/api/team");
  EXPECT_EQ(team.status, 200);
  EXPECT_EQ(team.json.Find("teamsTrack"), nullptr);  // no team yet
  auto store = player.Send("/v1/api/store");
  ASSERT_EQ(store.status, 200);
  EXPECT_TRUE(store.json.Find("shopContent"));
  EXPECT_EQ(player.Send("/v1/api/event").status, 200);
  auto season = player.Send("/v1/api/season");
  ASSERT_EQ(season.status, 200);
  EXPECT_GT(*season.json.Find("seasonState")->Find("missionsExpireAt")->GetInt(), 1'700'000'000);
  auto league = player.Send("/v1/api/league/leaderboard");
  ASSERT_EQ(league.status, 200);
  EXPECT_GT(*league.json.Find("endsAt")->GetInt(), 1'700'000'000);
  EXPECT_EQ(*league.json.Find("playerRow")->Find("playerName")->GetString(), "Veteran");
  EXPECT_EQ(player.Send("/v1/api/message/new").status, 200);
  // Has to come last: the deletion ends the session and the account, so both the next token call
  // and a new login with the old device token get 401.
  EXPECT_EQ(player.Send("/v1/api/gdpr/delete").status, 200);
  EXPECT_EQ(player.Send("/v1/api/player/get").status, 401);
  EXPECT_EQ(player.LogIn().status, 401);
}

}  // namespace
}  // namespace dravik::server::testing
