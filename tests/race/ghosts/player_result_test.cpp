// What each racer sends with the race result: placement and time when scored, and the boosts and
// samples of human racers only.
#include <gtest/gtest.h>

#include "data/static/car_config.h"
#include "race/ghosts/player_result.h"

namespace dravik::testing {
namespace {

// The same boosts and samples go into MakePlayerResult for four kinds of racer, so an empty list
// in a result shows that the function dropped them, not that there were none. The second half
// sends a car with custom stats, with and without the player's own record of it, to show which
// fields come from the locked car and which from the record.
TEST(PlayerResult, ScoredRacersSendPlaceAndTimeAndOnlyHumansTheirDriving) {
  auto state = std::make_shared<LockedPlayerState>(
      LockedPlayerState::Create_Dynamic("r", {}, {}, LockedCarState::Create_DummyFromCarId("buggy")));
  std::vector<CarLogic::SpeedBoost> boosts{{CarLogic::BoostSource::Landing, 1.4f, 0.7f}};
  std::vector<ExtraData> samples{{1, 0.1f, 30, 0, 0}, {2, 0.2f, 35, 0.5f, 1}};
  // Place 2 with a time of 61.2345 seconds, which the result carries as 61234 whole milliseconds.
  std::pair<int32_t, SessionScore::ScoreData> second{2, {61.2345f, 9, std::nullopt}};
  struct Case {
    const char* what;
    PlayerDetails details;
    bool scored, bot;
  } cases[] = {
      {"the local player", PlayerDetails::Create_LocalPlayer(state, 1), true, false},
      {"a remote AI racer", PlayerDetails::Create_Remote("ai", true, 3, state), true, true},
      {"a remote player without a result", PlayerDetails::Create_Remote("p", false, 4, state), false, false},
      {"a bot", PlayerDetails::Create_Bot(false, state, 2, nullptr), true, true},
  };
  for (const auto& c : cases) {
    // An empty score turns both place and time into -1. The remote player without a result still
    // keeps one boost and two samples, because the driving depends on the bot flag and not on
    // having finished.
    auto r = MakePlayerResult(c.details, c.scored ? std::optional(second) : std::nullopt, boosts, samples);
    EXPECT_EQ(r.racePosition, c.scored ? 2 : -1) << c.what;
    EXPECT_EQ(r.raceTime, c.scored ? 61234 : -1) << c.what;
    EXPECT_EQ(r.isBot, c.bot) << c.what;
    EXPECT_EQ(r.boostActivations.size(), c.bot ? 0u : 1u) << c.what;
    EXPECT_EQ(r.extraData.size(), c.bot ? 0u : 2u) << c.what;
    EXPECT_EQ(r.carState.id, "buggy") << c.what;
  }
  // Every racer's locked car goes whole; the player's own record of it adds rank and levels, and its
  // stats field carries those levels only, never the raced values.
  DataCarStats stats;
  stats.hiddenStats = {0.5f, 31};
  DataCarState owned;
  owned.id = "buggy";
  owned.rank = 3;
  owned.hiddenRank = 7;
  owned.matchmakingRank = 1200;
  owned.currentCustomizations = {{CustomizationType::Paint, "PAINT_RED"}};
  owned.availableCustomizations = {{CustomizationType::Paint, "PAINT_RED"}, {CustomizationType::Paint, "PAINT_BLUE"}};
  // Upgrade levels, not values: the locked car works out its own full stat values, and the two
  // must never be mixed up in the result.
  owned.stats = {{StatId::Engine, 3}, {StatId::Nitro, 1}};
  auto locked = std::make_shared<LockedPlayerState>(
      LockedPlayerState::Create_Dynamic("r", {}, {}, LockedCarState::Create_FromCustomStats(stats, owned)));
  // The next line dereferences the values, so the test has to stop here if there are none.
  ASSERT_TRUE(locked->CarState().FullStatValues());
  // If levels and raced values happened to be equal, the later check on the stats field would pass
  // even with the wrong ones sent.
  ASSERT_NE(*locked->CarState().FullStatValues(), owned.stats);
  // The record is used because its id, buggy, matches the raced car.
  auto dressed = MakePlayerResult(PlayerDetails::Create_LocalPlayer(locked, 1), second, boosts, samples, &owned);
  EXPECT_EQ(dressed.carState.currentCustomizations, owned.currentCustomizations);
  EXPECT_EQ(dressed.carState.stats, owned.stats);
  EXPECT_EQ(dressed.carState.rank, 3);
  EXPECT_EQ(dressed.carState.hiddenRank, 7);
  EXPECT_EQ(dressed.carState.matchmakingRank, 1200);
  // The record lists two available paints, but only the customizations in use are sent.
  EXPECT_TRUE(dressed.carState.availableCustomizations.empty());
  EXPECT_EQ(dressed.carState.fullStatValues, *locked->CarState().FullStatValues());
  EXPECT_EQ(dressed.carState.hiddenStats, stats.hiddenStats);
  // On the wire: the record's members beside the locked car's.
  auto wire = json::ToJson(dressed.carState);
  // The search text ends after 0.5 because more members of the hidden stats may follow.
  EXPECT_NE(wire.find("\"hiddenStats\":{\"steering\":0.5"), std::string::npos) << wire;
  EXPECT_NE(wire.find("\"hiddenRank\":7"), std::string::npos) << wire;
  EXPECT_NE(wire.find("\"fullStatValues\":["), std::string::npos) << wire;

  // An opponent's call passes no record, so the raced values and hidden stats still come from the
  // locked car while rank and levels stay at their defaults.
  auto opponent = MakePlayerResult(PlayerDetails::Create_Remote("p", false, 2, locked), second, boosts, samples);
  EXPECT_EQ(opponent.carState.fullStatValues, *locked->CarState().FullStatValues());
  EXPECT_EQ(opponent.carState.hiddenStats, stats.hiddenStats);
  EXPECT_EQ(opponent.carState.rank, 0) << "another racer's record is not ours to send";
  EXPECT_TRUE(opponent.carState.stats.empty());
  DataCarState otherCar = owned;
  // Only the id differs from the record accepted above, so the rank of 0 must come from the id
  // comparison.
  otherCar.id = "truck";
  auto lent = MakePlayerResult(PlayerDetails::Create_LocalPlayer(locked, 1), second, boosts, samples, &otherCar);
  EXPECT_EQ(lent.carState.id, "buggy");
  EXPECT_EQ(lent.carState.rank, 0) << "a record of another car is not the raced car's";
  auto unknown = MakePlayerResult(PlayerDetails::Create_LocalPlayer(locked, 1), second, boosts, samples);
  EXPECT_TRUE(unknown.carState.stats.empty()) << "no levels known: none sent rather than values";

  // The first case is the local human player, whose samples arrive in their given order: index 1
  // is the second sample, with 0.5 of nitro and one boost.
  auto player = MakePlayerResult(cases[0].details, second, boosts, samples);
  EXPECT_EQ(player.extraData[1].totalBoosts, 1);
  EXPECT_FLOAT_EQ(player.extraData[1].totalNitroDuration, 0.5f);
  // The boost's source travels as a number, and Landing is expected as 1.
  EXPECT_EQ(*player.boostActivations[0].Find("source")->GetInt(), 1);
}

}  // namespace
}  // namespace dravik::testing
