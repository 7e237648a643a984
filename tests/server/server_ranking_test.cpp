// Ranking rungs on the sample game: the veteran's first car has passed its third rung with the first
// claimed; a reached rung is claimed once, with its reward given and listed, and a rung out of reach,
// a claimed one or one of a car not owned is refused and changes nothing.
#include <gtest/gtest.h>

#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

class ServerRanking : public ::testing::Test {
 protected:
  void SetUp() override {
    auto options = TestOptions(FreshFolder("ranking"));
    options.staticDataFile = std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data/static_data.json";
    options.signUpKind = AccountKind::Veteran;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    player.port = server.Port();
    ASSERT_TRUE(player.SignUp());
    ASSERT_EQ(player.LogIn().status, 200);
  }
  static std::string Text(const Json& json, const char* name) {
    auto* member = json.Find(name);
    return member && member->GetString() ? *member->GetString() : std::string();
  }
  std::vector<std::string> Claimed(const std::string& carId) {
    std::vector<std::string> ids;
    auto state = player.State();
    if (auto* cars = state.Find("unlockedCars"); cars && cars->Items())
      for (auto& c : *cars->Items())
        if (Text(c, "id") == carId)
          if (auto* list = c.Find("claimedRewards"); list && list->Items())
            for (auto& id : *list->Items()) ids.push_back(*id.GetString());
    return ids;
  }
  Reply Claim(const std::string& carId, const std::string& rewardId) {
    return player.Send("/v1/api/car/rating/claim", R"({"carId":")" + carId + R"(","rewardId":")" + rewardId + R"("})");
  }
  LocalServer server;
  Player player{0};
};

TEST_F(ServerRanking, AReachedRungIsClaimedOnceWithItsReward) {
  EXPECT_EQ(Claimed("DRAVIK_BASIC"), std::vector<std::string>{"DRAVIK_BASIC_RUNG_1"});
  int64_t soft = player.Resource("SOFT_CURRENCY");

  auto reply = Claim("DRAVIK_BASIC", "DRAVIK_BASIC_RUNG_2");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.Header("x-status"), "");
  EXPECT_EQ(Text(reply.json, "carId"), "DRAVIK_BASIC");
  EXPECT_EQ(Text(reply.json, "rewardId"), "DRAVIK_BASIC_RUNG_2");
  auto* rewards = reply.json.Find("rewards") ? reply.json.Find("rewards")->Find("rewards") : nullptr;
  ASSERT_NE(rewards, nullptr) << reply.body;
  ASSERT_EQ(rewards->Size(), 1u);
  EXPECT_EQ(Text((*rewards->Items())[0], "id"), "SOFT_CURRENCY");
  EXPECT_NE(reply.json.Find("inventory"), nullptr);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft + 500);
  EXPECT_EQ(Claimed("DRAVIK_BASIC"), (std::vector<std::string>{"DRAVIK_BASIC_RUNG_1", "DRAVIK_BASIC_RUNG_2"}));

  // A rung without a reward is claimed all the same, with nothing given.
  auto plain = Claim("DRAVIK_BASIC", "DRAVIK_BASIC_RUNG_3");
  ASSERT_EQ(plain.status, 200) << plain.body;
  EXPECT_EQ(plain.Header("x-status"), "");
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft + 500);
  EXPECT_EQ(Claimed("DRAVIK_BASIC").size(), 3u);
}

TEST_F(ServerRanking, WhatCannotBeClaimedIsRefusedAndChangesNothing) {
  auto before = player.State();
  struct Case {
    const char* carId;
    const char* rewardId;
    int status;
    const char* xStatus;
  };
  for (auto c : {Case{"DRAVIK_BASIC", "DRAVIK_BASIC_RUNG_1", 200, "not_allowed"},    // claimed already
                 Case{"DRAVIK_BASIC", "DRAVIK_BASIC_RUNG_4", 200, "not_allowed"},    // out of reach
                 Case{"KESTREL_DUNE", "KESTREL_DUNE_RUNG_2", 200, "not_allowed"},    // out of reach
                 Case{"CINDER_WRAITH", "CINDER_WRAITH_RUNG_1", 200, "not_allowed"},  // car not owned
                 Case{"DRAVIK_BASIC", "KESTREL_DUNE_RUNG_1", 400, ""},               // another car's rung
                 Case{"NO_SUCH_CAR", "DRAVIK_BASIC_RUNG_1", 400, ""},
                 Case{"DRAVIK_BASIC", "", 400, ""}}) {
    auto reply = Claim(c.carId, c.rewardId);
    EXPECT_EQ(reply.status, c.status) << c.carId << " " << c.rewardId << ": " << reply.body;
    if (c.status == 200) EXPECT_EQ(reply.Header("x-status"), c.xStatus) << c.carId << " " << c.rewardId;
  }
  EXPECT_EQ(player.State().Dump(), before.Dump());
}

}  // namespace
}  // namespace dravik::server::testing
