// The race request: grid slots and who holds them, ghosts per slot, features and the mode parameter.
#include <gtest/gtest.h>

#include "race/session/session_params.h"
#include "session_fixture.h"

namespace dravik::testing {
namespace {

// A Career session with neither event nor mission, so a test varies just the grid slots and the
// ghosts.
SessionParams Plain(const std::vector<int32_t>& positions, SessionGhosts ghosts = {}) {
  return SessionParams(GameMode::Career, positions, 1, TrackInfo("track_Desert"), Racer("me"), std::move(ghosts),
                       std::nullopt, false);
}

TEST(SessionParamsTest, ANewSessionHasEverySlotFreeAndOnePlayer) {
  auto params = Plain({1, 2});
  // The count comes from the two slots listed, not from the people racing: RealPlayers below is 1
  // for the same session.
  EXPECT_EQ(params.playerCount, 2);
  EXPECT_EQ(params.GetAvailableRacePositions(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(params.RealPlayers(), 1);
  EXPECT_EQ(params.FeatureFlags().Mask(), 0u);
  EXPECT_FALSE(params.GhostOpponents());
}

TEST(SessionParamsTest, ReservationsTakeFreeSlotsInListOrderOrNothing) {
  // The slots are unsorted on purpose, so list order and numeric order give different answers:
  // with 1 taken, the next two are 3 and 4, not 2 and 3.
  auto params = Plain({3, 1, 4, 2});
  params.ReservePosition(1);
  params.ReservePosition(1);  // already held: nothing changes
  EXPECT_EQ(params.GetAvailableRacePositions(), (std::vector<int32_t>{3, 4, 2}));
  // Four are wanted and three are free. The answer still has one entry per requested slot, and 0
  // marks a slot that was not given.
  EXPECT_EQ(params.ReserveNextPositions(4), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(params.GetAvailableRacePositions().size(), 3u) << "too few free slots reserve none";
  EXPECT_EQ(params.ReserveNextPositions(2), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(params.GetAvailableRacePositions(), (std::vector<int32_t>{2}));
  // Reservations that name no player share the holder -1, which by now has 1, 3 and 4. The
  // starting position reported is the first of them in list order, 3, and freeing -1 below
  // releases all three at once.
  EXPECT_EQ(params.GetStartingPosition(-1), 3);
  params.FreePosition(7);  // holds nothing
  params.FreePosition(-1);  // holds three
  EXPECT_EQ(params.GetAvailableRacePositions().size(), 4u);
}

TEST(SessionParamsTest, TheRoomFormReservesEachPlayersSlotForTheFirstClaimant) {
  // Each pair is a player and the slot they ask for. Player 11 gets slot 2 before 12 can, 13 asks
  // for 9, which is not on the grid, and 14 gets 1, so slot 3 stays free.
  RoomMatch match{"track_Forest", {{11, 2}, {12, 2}, {13, 9}, {14, 1}}};
  SessionParams params(GameMode::PvP, {1, 2, 3}, 1, match, Racer("me"), {});
  EXPECT_EQ(params.trackInfo.trackId, "track_Forest");
  // Players 12 and 13 count too, although neither ends up with a slot.
  EXPECT_EQ(params.RealPlayers(), 4);
  EXPECT_EQ(params.GetStartingPosition(11), 2);
  EXPECT_EQ(params.GetStartingPosition(12), std::nullopt);
  EXPECT_EQ(params.GetStartingPosition(13), std::nullopt);
  EXPECT_EQ(params.GetStartingPosition(14), 1);
  EXPECT_EQ(params.GetAvailableRacePositions(), (std::vector<int32_t>{3}));
}

TEST(SessionParamsTest, EachGhostFillsOneSlotTheLaterOfTwoFirst) {
  auto early = std::make_shared<FakeGhost>(2, false), late = std::make_shared<FakeGhost>(2, false);
  auto dummy = std::make_shared<FakeGhost>(3, true);
  auto params = Plain({1, 2, 3}, {early, dummy, late});
  // Slot 2 is asked for twice to use up both of its ghosts. Slot 1 has none and yields null, so
  // the result keeps one entry per request, in the order asked.
  auto ghosts = params.GetGhostDataForPositions({1, 2, 2, 3});
  ASSERT_EQ(ghosts.size(), 4u);
  EXPECT_EQ(ghosts[0], nullptr);
  EXPECT_EQ(ghosts[1], late);
  EXPECT_EQ(ghosts[2], early) << "a ghost is used once";
  EXPECT_EQ(ghosts[3], dummy);
  EXPECT_EQ(params.FindFirstDummyGhostPosition(), 3);
  EXPECT_EQ(Plain({1}).FindFirstDummyGhostPosition(), std::nullopt);
  EXPECT_EQ(Plain({1, 2}).GetGhostDataForPositions({1, 2}), SessionGhosts(2));
}

TEST(SessionParamsTest, CareerDataNeedsAMissionAndPositiveNumbers) {
  DataCareerMission mission{.missionId = "M_1_3"};
  // The two numbers after the episode stay at 3 in each row, so a row is false just for its
  // episode or its missing mission. Zero does not count as positive.
  struct Case {
    std::optional<DataCareerMission> mission;
    int32_t episode;
    bool expected;
  } cases[] = {{mission, 1, true}, {mission, 0, false}, {mission, -1, false}, {std::nullopt, 1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(TrackInfo("t", c.mission, c.episode, 3, 3, false).HasCareerData(), c.expected) << c.episode;
  EXPECT_FALSE(TrackInfo("t").HasCareerData());
}

TEST(SessionParamsTest, TheModeParameterIsTheMissionThePhaseOrNothing) {
  DataCareerMission mission{.missionId = "M_2_1"};
  SessionParams career(GameMode::Career, {1, 2}, 1, TrackInfo("t", mission, 2, 1, 6, false), Racer("me"), {},
                       std::nullopt, false);
  EXPECT_EQ(career.GetGameModeParameter(), "M_2_1");
  EXPECT_EQ(Plain({1}).GetGameModeParameter(), "");

  EventInfo event;
  event.eventData.parameters.raceParams.push_back({.phaseId = "", .opponentType = "GHOST"});
  // The expected parameter is this phase, set on the event itself and not on its race entry.
  event.phaseId = "phase_2";
  SessionParams inEvent(GameMode::Event, {1, 2}, 1, TrackInfo("t"), Racer("me"), {}, event, false);
  EXPECT_EQ(inEvent.GetGameModeParameter(), "phase_2");
  EXPECT_TRUE(inEvent.GhostOpponents());
  event.eventData.parameters.raceParams[0].opponentType = "BOT";
  // Builds a new session from the changed event. Its opponent type is the one thing altered in it,
  // so that alone turns the answer to false.
  EXPECT_FALSE(SessionParams(GameMode::Event, {1}, 1, TrackInfo("t"), Racer("me"), {}, event, false).GhostOpponents());

  SessionParams pvp(GameMode::PvP, {1, 2}, 1, TrackInfo("t"), Racer("me"), {}, std::nullopt, false);
  EXPECT_EQ(pvp.GetGameModeParameter(), "") << "outside a room";
}

TEST(SessionParamsTest, TestingSeveralFeaturesNeedsAllOfThem) {
  auto params = Plain({1});
  params.FeatureFlags().SetBits(true, {RaceFeature::ShortTrack, RaceFeature::MinigameOff});
  EXPECT_TRUE(params.FeatureFlags().HasBits({RaceFeature::ShortTrack, RaceFeature::MinigameOff}));
  // ShortTrack is set and NitroOff is not, so a test for either bit would wrongly pass here.
  EXPECT_FALSE(params.FeatureFlags().HasBits({RaceFeature::ShortTrack, RaceFeature::NitroOff}));
}

}  // namespace
}  // namespace dravik::testing
