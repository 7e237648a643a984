// Mentor level-ups on the sample game: the veteran's first mentor buys its next level with the level's
// tokens and coins, and the answer carries every mentor state and the holdings; a level without the
// tokens or the coins, a mentor past its last level and an unknown mentor are refused and change nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

using LevelTokens = std::pair<int64_t, int64_t>;

class ServerMentors : public ::testing::Test {
 protected:
  void SetUp() override {
    auto folder = FreshFolder("mentors");
    auto options = SampleGameOptions(folder);
    std::ifstream in(options.staticDataFile);
    std::stringstream text;
    text << in.rdbuf();
    std::string data = text.str();
    EditStaticData(data);
    options.staticDataFile = folder / "static_data.json";
    std::ofstream(options.staticDataFile) << data;
    options.signUpKind = AccountKind::Veteran;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    player.port = server.Port();
    ASSERT_TRUE(player.SignUp());
    ASSERT_EQ(player.LogIn().status, 200);
  }
  // (level, tokens) of a mentor in a list of states; (-1, -1) when it has none.
  static LevelTokens Mentor(const Json* states, const std::string& id) {
    if (states && states->Items())
      for (auto& m : *states->Items())
        if (*m.Find("id")->GetString() == id) return {*m.Find("level")->GetInt(), *m.Find("tokens")->GetInt()};
    return {-1, -1};
  }
  virtual void EditStaticData(std::string& data) { (void)data; }
  Reply LevelUp(const std::string& mentorId) {
    return player.Send("/v1/api/mentor/upgrade", R"([{"mentorId":")" + mentorId + R"("}])");
  }
  LocalServer server;
  Player player{0};
};

TEST_F(ServerMentors, ALevelUpSpendsTheLevelsTokensAndCoinsAndAnswersTheMentorsAndHoldings) {
  // The sample MENTOR_1: level 2 takes 10 tokens and 2000 coins; the veteran holds level 1 and 12 tokens.
  auto before = player.State();
  ASSERT_EQ(Mentor(before.Find("mentorStates"), "MENTOR_1"), LevelTokens(1, 12));
  int64_t coins = player.Resource("SOFT_CURRENCY");
  auto reply = LevelUp("MENTOR_1");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.Header("x-status"), "");
  EXPECT_EQ(Mentor(reply.json.Find("mentors"), "MENTOR_1"), LevelTokens(2, 2));
  // Every mentor state travels, not only the one that changed.
  EXPECT_EQ(reply.json.Find("mentors")->Size(), before.Find("mentorStates")->Size());
  ASSERT_NE(reply.json.Find("inventory"), nullptr);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), coins - 2000);
  EXPECT_EQ(Mentor(player.State().Find("mentorStates"), "MENTOR_1"), LevelTokens(2, 2));
}

TEST_F(ServerMentors, AMentorWithoutAStateStartsAtLevelZeroAndTheLevelUpCreatesIt) {
  // MENTOR_5 has no state; the refusal for its missing tokens must not leave an empty one behind.
  auto reply = LevelUp("MENTOR_5");
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.Header("x-status"), "not_allowed");
  EXPECT_EQ(Mentor(player.State().Find("mentorStates"), "MENTOR_5"), LevelTokens(-1, -1));
  // MENTOR_2 holds exactly the 5 tokens of its first level.
  reply = LevelUp("MENTOR_2");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.Header("x-status"), "");
  EXPECT_EQ(Mentor(reply.json.Find("mentors"), "MENTOR_2"), LevelTokens(1, 0));
}

// The sample game with MENTOR_2's first level priced beyond the veteran's coins.
class ServerDearMentor : public ServerMentors {
 protected:
  void EditStaticData(std::string& data) override {
    auto at = data.find(R"("titleTag": "MENTOR_2_LEVEL_1")");
    ASSERT_NE(at, std::string::npos);
    at = data.find(R"("levelUpCost": 1000)", at);
    ASSERT_NE(at, std::string::npos);
    data.replace(at, 19, R"("levelUpCost": 900000)");
  }
};

TEST_F(ServerDearMentor, WhatTheMentorCannotBuyIsRefusedAndChangesNothing) {
  struct Case {
    const char* mentor;
    int status;
    const char* xStatus;
  };
  auto before = player.State();
  for (auto c : {Case{"MENTOR_2", 200, "not_allowed"},   // the tokens but not the coins
                 Case{"MENTOR_10", 200, "not_allowed"},  // 5 of 15 tokens
                 Case{"MENTOR_3", 200, "not_allowed"},   // fully trained
                 Case{"MENTOR_4", 200, "not_allowed"},   // 2 of 5 tokens, still locked
                 Case{"MENTOR_NONE", 400, ""}}) {
    auto reply = LevelUp(c.mentor);
    EXPECT_EQ(reply.status, c.status) << c.mentor;
    EXPECT_EQ(reply.Header("x-status"), c.xStatus) << c.mentor;
  }
  auto bad = player.Send("/v1/api/mentor/upgrade", R"({"mentorId":"MENTOR_1"})");
  EXPECT_EQ(bad.status, 400);
  auto after = player.State();
  EXPECT_EQ(after.Find("mentorStates")->Dump(), before.Find("mentorStates")->Dump());
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), [&] {
    for (auto& r : *before.Find("inventory")->Items())
      if (*r.Find("id")->GetString() == "SOFT_CURRENCY") return std::stoll(*r.Find("value")->GetString());
    return 0LL;
  }());
}

}  // namespace
}  // namespace dravik::server::testing
