// The race's counters and finishing order.
#include <gtest/gtest.h>

#include "race/session/session_score.h"
#include "session_fixture.h"

namespace dravik::testing {
namespace {

PlayerDetails Local() { return PlayerDetails::Create_LocalPlayer(Racer("me"), 1); }
// Every bot is the same racer, "bot"; a test that needs several in one score gives each its own
// slot.
PlayerDetails Bot(int slot) { return PlayerDetails::Create_Bot(false, Racer("bot"), slot, nullptr); }

// Ids in finishing order. An entry without an id shows as "?", so the comparison fails visibly
// instead of reading an empty optional.
std::vector<std::string> Order(const SessionScore& score) {
  std::vector<std::string> ids;
  for (const auto& s : score.Scores()) ids.push_back(s.Details->PlayerId().value_or("?"));
  return ids;
}

TEST(SessionScoreTest, ANewScoreCountsOnlyStars) {
  SessionScore score;
  // Stars are present at 0 from the start, while Jumps gets an entry with its first amount. Later
  // amounts add up: 2 and 1 make 3.
  EXPECT_EQ(score.MissionData(), (std::map<MissionParameter, int32_t>{{MissionParameter::Stars, 0}}));
  EXPECT_EQ(score.CollectedStars(), 0);
  score.AddMissionData(MissionParameter::Jumps, 2);
  score.AddMissionData(MissionParameter::Jumps, 1);
  EXPECT_EQ(score.MissionData().at(MissionParameter::Jumps), 3);
  EXPECT_EQ(SessionScore::ScoreData{}.Name(), "YOU");
}

TEST(SessionScoreTest, ARacersFirstResultWins) {
  SessionScore score;
  auto bot = Bot(2);
  score.RecordRaceResult(bot, 61, 4);
  // Faster and with more stars than the first result, so keeping either the best or the latest
  // would show up as 50 or 9.
  score.RecordRaceResult(bot, 50, 9);
  ASSERT_EQ(score.Scores().size(), 1u);
  EXPECT_EQ(score.Scores()[0].RaceTime, 61);
  EXPECT_EQ(score.Scores()[0].TotalStars, 4);
  EXPECT_TRUE(score.ResultExists(*bot.PlayerId()));
}

TEST(SessionScoreTest, TheLocalPlayerWinsATieWithinAMillionthWhicheverCameFirst) {
  // Both arrival orders are tried, because equal times otherwise keep their arrival and could hide
  // a missing rule for the local player.
  for (bool localFirst : {true, false}) {
    SessionScore score;
    auto me = Local();
    auto ghost = Bot(2);
    // The player is about 0.00001 behind, more than a millionth in absolute terms. It is a tie
    // because the millionth is relative to the time: at 60 it allows about 0.00006.
    if (localFirst) score.RecordRaceResult(me, 60.00001f, 0);
    score.RecordRaceResult(ghost, 60.0f, 0);
    if (!localFirst) score.RecordRaceResult(me, 60.00001f, 0);
    auto result = score.GetPlayerResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->first, 1) << localFirst;
  }
}

TEST(SessionScoreTest, PlacesFollowTimesAndEqualTimesKeepTheirArrival) {
  SessionScore score;
  EXPECT_EQ(score.GetPlayerResult(), std::nullopt);
  auto a = Bot(2), b = Bot(3), c = Bot(4), me = Local();
  // The slowest arrives first, so arrival alone cannot give the expected order. The two at 55 stay
  // as they came, a before b, then the player at 60 and c at 70. Places count from 1, and there is
  // no place before a result is recorded.
  score.RecordRaceResult(c, 70, 0);
  score.RecordRaceResult(a, 55, 0);
  score.RecordRaceResult(b, 55, 0);
  score.RecordRaceResult(me, 60, 0);
  EXPECT_EQ(Order(score), (std::vector<std::string>{*a.PlayerId(), *b.PlayerId(), *me.PlayerId(), *c.PlayerId()}));
  EXPECT_EQ(score.GetPlayerResult()->first, 3);
  EXPECT_EQ(score.GetOpponentResult(*c.PlayerId())->first, 4);
  EXPECT_EQ(score.GetOpponentResult("nobody"), std::nullopt);
}

}  // namespace
}  // namespace dravik::testing
