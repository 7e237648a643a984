/*
 * Checks how an event record reads against a moment in time and a player's progress: the active
 * phase, the event's state, the parameters of a phase, and what rewards, race tiers and cars come
 * out as. The first two tests build their input through ThreePhases and StateWith, which must
 * agree on the event id and the phase ids. The last test fills its records by hand and edits the
 * player's state between checks, so its expectations depend on the order of the statements.
 */
#include <gtest/gtest.h>

#include "data/events/event_definition.h"
#include "data/player/player_identity.h"

namespace dravik {
namespace {

// Three phases of 100 s each from t = 1000.
DataEvent ThreePhases(const std::string& claimType) {
  // claimType goes into the JSON unescaped, so it must hold no quote or backslash.
  std::string error;
  auto event = json::Parse<DataEvent>(R"({"id": "E", "type": "WEEKLY_FASTEST", "startTime": 1000, "endTime": 1300,
    "phases": [{"id": "p1", "startTime": 1000, "endTime": 1100}, {"id": "p2", "startTime": 1100, "endTime": 1200},
               {"id": "p3", "startTime": 1200, "endTime": 1300}],
    "parameters": {"phaseClaimType": ")" + claimType + R"(", "trackParams": [{"trackId": "track_Desert"}],
                   "ticketParams": {"ticketsUsed": 1}, "raceParams": [{"phaseId": "p1"}, {"phaseId": "p2"}]},
    "uiDefinition": {"common": {"eventName": "EVENT_E_NAME"}}})", true, &error);
  // EXPECT rather than ASSERT: a fatal check returns without a value, which this function cannot
  // do. On failure the caller gets an empty event instead of reading an empty optional.
  EXPECT_TRUE(event) << error;
  return event.value_or(DataEvent{});
}

DataEventPlayerState StateWith(std::vector<DataEventPhaseState> phases) {
  DataEventPlayerState state;
  state.id = "E";
  state.phases = std::move(phases);
  return state;
}

TEST(EventDefinition, EndedPhaseStaysActiveOnlyWhileItCanBeClaimed) {
  struct Case {
    const char* claimType;
    int64_t now;
    std::vector<DataEventPhaseState> phases;
    const char* active;  // nullptr: none
  };
  // At 1150 the first phase (1000 to 1100) is over and p2 is running, so the claim type and state
  // decide between the two. At 1250 p3 is running, yet the unclaimed p2 still comes first.
  const Case cases[] = {
      {"MANUAL_CLAIM", 1150, {{"p1", 5000, false}}, "p1"},  // ended, unclaimed: claim it first
      {"MANUAL_CLAIM", 1150, {{"p1", 5000, true}}, "p2"},   // claimed: the running phase
      {"NONE", 1150, {{"p1", 5000, false}}, "p2"},          // never claimable: not stuck on p1
      {"AUTO_CLAIM", 1150, {}, "p2"},                       // no state for p1
      {"MANUAL_CLAIM", 1250, {{"p1", 1, true}, {"p2", 1, false}}, "p2"},
      {"NONE", 1400, {{"p3", 1, false}}, nullptr},  // everything over
      {"MANUAL_CLAIM", 900, {}, nullptr},           // not started
  };
  for (auto& c : cases) {
    auto event = ThreePhases(c.claimType);
    auto state = StateWith(c.phases);
    auto* active = event.GetActivePhase(c.now, &state);
    if (c.active) {
      ASSERT_NE(active, nullptr) << c.claimType << " " << c.now;
      EXPECT_EQ(active->id, c.active) << c.claimType << " " << c.now;
    } else {
      EXPECT_EQ(active, nullptr) << c.claimType << " " << c.now;
    }
  }
  EXPECT_EQ(ThreePhases("NONE").GetActivePhase(std::nullopt, nullptr), nullptr);
}

TEST(EventDefinition, StateAndParametersFollowThePhases) {
  auto event = ThreePhases("MANUAL_CLAIM");
  EXPECT_EQ(event.Mode(), EventMode::WeeklyFastest);
  EXPECT_EQ(event.GetEventState(std::nullopt, nullptr), EventState::Undefined);
  EXPECT_EQ(event.GetEventState(900, nullptr), EventState::Starting);
  EXPECT_EQ(event.GetEventState(1150, nullptr), EventState::Ongoing);
  // The event ends at 1300. At that second an unclaimed p3 holds it at Ongoing; once p3 is claimed
  // it is Ending at 1300 and Undefined one second later.
  auto unclaimed = StateWith({{"p3", 1, false}});
  EXPECT_EQ(event.GetEventState(1300, &unclaimed), EventState::Ongoing);  // p3 still to claim
  auto claimed = StateWith({{"p3", 1, true}});
  EXPECT_EQ(event.GetEventState(1300, &claimed), EventState::Ending);
  EXPECT_EQ(event.GetEventState(1301, &claimed), EventState::Undefined);

  // One entry without a phase serves every phase; otherwise by phase id.
  EXPECT_EQ(event.parameters.GetTrackParams("p3")->trackId, "track_Desert");
  // Both race entries name a phase, so p3 gets null rather than another phase's entry.
  EXPECT_EQ(event.parameters.GetRaceParams("p2")->phaseId, "p2");
  EXPECT_EQ(event.parameters.GetRaceParams("p3"), nullptr);
  EXPECT_EQ(event.parameters.GetCarParams("p1"), nullptr);
}

TEST(EventDefinition, RewardsTiersAndCars) {
  DataEvent event;
  event.rewards = DataEventRewards{"STORE", "", 2, {}, std::nullopt};
  for (int cost : {10, 20, 40})
    event.rewards->items.push_back({"R" + std::to_string(cost), ResourceValue::Create(ResourceType::SoftCurrency, "5"),
                                    ResourceValue::Create(ResourceType::EventPoint, std::to_string(cost)), 1});
  DataEventPlayerState state;
  // 25 points reach the costs 10 and 20 but not 40, so two rewards are open; claiming R10 leaves
  // R20.
  state.resources = {ResourceValue::Create(ResourceType::EventPoint, "25")};
  EXPECT_TRUE(event.DisplayPrizeTab());
  EXPECT_EQ(event.GetUnclaimedRewardCount(&state), 2);
  state.claimed = {{"R10", 1}};
  EXPECT_EQ(event.GetUnclaimedRewardCount(&state), 1);
  EXPECT_EQ(DataEvent::GetButtonState(state, event.rewards->items[0]), CollectButtonState::Collected);
  EXPECT_EQ(DataEvent::GetButtonState(state, event.rewards->items[1]), CollectButtonState::Collectable);
  EXPECT_EQ(DataEvent::GetButtonState(state, event.rewards->items[2]), CollectButtonState::Locked);
  state.resources = {ResourceValue::Create(ResourceType::EventPoint, "99")};
  EXPECT_EQ(event.GetUnclaimedRewardCount(&state), 1);  // limit 2 minus one claim
  EXPECT_EQ(event.GetUnclaimedRewardCount(nullptr), 0);

  // Tiers from the best: 60 s, 80 s, 100 s.
  DataEventRaceParameters race;
  for (auto [time, pct] : {std::pair{60000, 10}, {80000, 50}, {100000, 90}})
    race.tieredResources.push_back({ResourceValue::Create(ResourceType::EventPoint, std::to_string(pct)), pct, time});
  // 70 s misses the 60 s tier and makes the 80 s one, index 1. A time slower than the last tier
  // still gives the last index here, while GetRank gives -1 for it. A time of 0 has no tier.
  EXPECT_EQ(race.GetTierIndex(70000), 1);
  EXPECT_EQ(race.GetTierIndex(200000), 2);
  EXPECT_EQ(race.GetTierIndex(0), -1);
  EXPECT_EQ(race.GetRank(70000), 50);
  EXPECT_EQ(race.GetRank(200000), -1);
  // The next target is the time of the tier above: 60 s for a run of 70 s. A run that beats the
  // best tier gets its own time back, and 0 gets the slowest tier.
  EXPECT_EQ(race.GetNextTime(70000), 60000);
  EXPECT_EQ(race.GetNextTime(50000), 50000);
  EXPECT_EQ(race.GetNextTime(0), 100000);
  EXPECT_EQ(race.GetNextRank(90000), 50);
  EXPECT_EQ(race.GetNextRank(50000), -1);

  DataEventCarParameters cars;
  cars.cars = {{"CAR_A", false, std::nullopt},
               {"CAR_B", true, ResourceValue::Create(ResourceType::EventPoint, "50")},
               {"CAR_C", false, ResourceValue::Create(ResourceType::EventPoint, "100")}};
  DataEventPlayerState progress;
  progress.totalResources = {ResourceValue::Create(ResourceType::EventPoint, "60")};
  // A total of 60 passes the 50 of CAR_B but not the 100 of CAR_C. Reaching a threshold exactly
  // counts, so at 100 no next car is left.
  EXPECT_EQ(cars.GetLatestCar(progress)->id, "CAR_B");
  EXPECT_EQ(cars.GetNextCar(progress)->id, "CAR_C");
  progress.totalResources[0].value = "100";
  EXPECT_EQ(cars.GetNextCar(progress), nullptr);
  PlayerIdentity identity;
  identity.unlockedCars.push_back({});
  identity.unlockedCars[0].id = "CAR_A";
  EXPECT_TRUE(cars.IsAvailable("CAR_A", identity));
  EXPECT_FALSE(cars.IsAvailable("CAR_B", identity));  // ownership required
  EXPECT_FALSE(cars.IsAvailable("CAR_Z", identity));
  // No list at all: any owned car, and only an owned one.
  DataEventCarParameters open;
  EXPECT_TRUE(open.IsAvailable("CAR_A", identity));
  EXPECT_FALSE(open.IsAvailable("CAR_B", identity));
}

}  // namespace
}  // namespace dravik
