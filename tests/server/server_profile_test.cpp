// Profile changes: a partial change applied to the identity, the player's name kept unique and
// readable, nothing set that the player does not own, and the driver's gear kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

class ServerProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start(TestOptions(FreshFolder("profile")), &error)) << error;
    for (auto* p : {&player, &other}) {
      p->port = server.Port();
      ASSERT_TRUE(p->SignUp());
      ASSERT_EQ(p->LogIn().status, 200);
    }
  }
  static Reply Update(Player& p, const std::string& body) { return p.Send("/v1/api/player/update", body); }
  static std::string Text(const Json& json, const char* name) {
    auto* member = json.Find(name);
    return member && member->GetString() ? *member->GetString() : std::string();
  }
  LocalServer server;
  Player player{0};
  Player other{0};
};

TEST_F(ServerProfile, APartialChangeKeepsTheRestAndAnswersTheWholeIdentity) {
  auto before = player.State();
  auto reply = Update(player, R"({"name":"Rider","clothing":{"HELMET":"HELMET_OPEN"},"skinTone":"8d5524"})");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.Header("x-status"), "");
  EXPECT_EQ(Text(reply.json, "playerName"), "Rider");
  EXPECT_EQ(Text(reply.json, "playerId"), Text(before, "playerId"));
  EXPECT_EQ(Text(reply.json, "ftueState"), "A_TUTORIAL_TRACK_1");
  auto* avatar = reply.json.Find("avatarState");
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(Text(*avatar, "skinTone"), "8D5524");
  EXPECT_EQ(Text(*avatar, "gender"), Text(*before.Find("avatarState"), "gender"));
  EXPECT_EQ(Text(*avatar->Find("clothing"), "JACKET"), "JACKET_NONE");
  // What a profile change cannot carry is ignored.
  ASSERT_EQ(Update(player, R"({"playerName":"X","inventory":[{"id":"HARD_CURRENCY","value":"999"}]})").status, 200);
  EXPECT_EQ(Text(player.State(), "playerName"), "Rider");
  EXPECT_EQ(player.Resource("HARD_CURRENCY"), 0);
}

TEST_F(ServerProfile, ANameIsRefusedWhenTakenOrUnreadable) {
  ASSERT_EQ(Update(player, R"({"name":"Rider"})").status, 200);
  // Taken whatever the case of its letters; the player's own name may be sent again.
  auto taken = Update(other, R"({"name":"rIDER"})");
  EXPECT_EQ(taken.Header("x-status"), "custom_error");
  EXPECT_EQ(taken.Header("x-detailedreason"), "660");
  EXPECT_EQ(Update(player, R"({"name":"Rider"})").Header("x-status"), "");
  EXPECT_EQ(Update(player, R"({"name":"RIDER"})").Header("x-status"), "");

  struct Case {
    const char* body;
    bool valid;
  };
  const Case cases[] = {
      {R"({"name":""})", false},
      {R"({"name":" Lead"})", false},
      {R"({"name":"Trail "})", false},
      {R"({"name":"Tab\tIn"})", false},
      {R"({"name":"Line\u2028Break"})", false},
      {R"({"name":"abcdefghijklmnopq"})", false},  // 17 characters
      {R"({"name":"abcdefghijklmnop"})", true},   // 16
      {R"({"name":"ÅÄÖåäöÆØæøÉéÜüßŁ"})", true},  // 16 characters, more bytes
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto reply = Update(other, c.body);
    if (c.valid) {
      EXPECT_EQ(reply.status, 200);
      EXPECT_EQ(reply.Header("x-status"), "");
    } else {
      EXPECT_EQ(reply.Header("x-status"), "custom_error");
      EXPECT_EQ(reply.Header("x-detailedreason"), "661");
    }
  }
  // Bytes that are not text do not get as far as the name.
  EXPECT_EQ(Update(other, "{\"name\":\"Bad\xff\"}").status, 400);
}

// Driver creation offers every initial clothing set, though a new player owns only the first.
TEST_F(ServerProfile, ADriverMayBeCreatedInAnyInitialSet) {
  LocalServer sample;
  std::string error;
  ASSERT_TRUE(sample.Start(SampleGameOptions(FreshFolder("any_set")), &error)) << error;
  Player player{sample.Port()};
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);
  auto reply = Update(player, R"({"name":"Weekend","gender":"FEMALE","skinTone":"8D5524",)"
                              R"("clothing":{"JACKET":"JACKET_BOMBER","SHIRT":"SHIRT_FLANNEL","HELMET":"HELMET_OPEN"}})");
  ASSERT_EQ(reply.Header("x-status"), "") << reply.body;
  EXPECT_EQ(Text(*reply.json.Find("avatarState")->Find("clothing"), "JACKET"), "JACKET_BOMBER");
  auto* owned = reply.json.Find("unlockedClothing");
  ASSERT_TRUE(owned && owned->Items());
  auto& items = *owned->Items();
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const Json& j) { return *j.GetString() == "SHIRT_FLANNEL"; }));
  // An item of no initial set still needs owning.
  EXPECT_EQ(Update(player, R"({"clothing":{"JACKET":"JACKET_RACING"}})").Header("x-status"), "not_allowed");
}

TEST_F(ServerProfile, NothingThePlayerDoesNotOwnIsSetAndARefusedChangeChangesNothing) {
  for (const char* body : {R"({"name":"Kept","selectedCar":"DRAVIK_BASIC"})",  // no car yet
                           R"({"name":"Kept","iconId":"ICON_NOT_OWNED"})", R"({"name":"Kept","badgeId":"B"})",
                           R"({"name":"Kept","skinTone":"00FF00"})",
                           R"({"name":"Kept","clothing":{"JACKET":"HELMET_OPEN"}})",  // wrong slot
                           R"({"name":"Kept","clothing":{"HELMET":"HELMET_GOLD"}})"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(Update(player, body).Header("x-status"), "not_allowed");
  }
  EXPECT_EQ(Update(player, R"({"gender":"ROBOT"})").status, 400);
  EXPECT_EQ(Text(player.State(), "playerName"), "");
  // The refused changes kept no hold on the name.
  EXPECT_EQ(Update(other, R"({"name":"Kept"})").Header("x-status"), "");

  ASSERT_EQ(player.Send("/v1/api/ftue/update?ftueState=C_2_UNLOCK_CAR&rewardIndex=0").status, 200);
  ASSERT_EQ(player.Send("/v1/api/car/unlock?carId=DRAVIK_BASIC").status, 200);
  auto reply = Update(player, R"({"selectedCar":"DRAVIK_BASIC","iconId":"ICON_WHEEL","gender":"FEMALE"})");
  EXPECT_EQ(reply.Header("x-status"), "");
  EXPECT_EQ(Text(reply.json, "selectedCarID"), "DRAVIK_BASIC");
  EXPECT_EQ(Text(*reply.json.Find("playerIcon"), "iconId"), "ICON_WHEEL");
  EXPECT_EQ(Text(*reply.json.Find("avatarState"), "gender"), "FEMALE");
}

// The gear tab's update on the sample game: the veteran's wardrobe is worn and kept through a restart;
// an item not owned refuses the whole change, and once the driver stands an initial set's item needs
// owning too.
TEST(ServerGear, AChangedJacketSurvivesARestartAndAnItemNotOwnedChangesNothing) {
  auto folder = FreshFolder("gear");
  auto options = SampleGameOptions(folder);
  options.signUpKind = AccountKind::Veteran;
  auto text = [](const Json& json, const char* name) {
    auto* member = json.Find(name);
    return member && member->GetString() ? *member->GetString() : std::string();
  };
  auto update = [](Player& p, const std::string& body) { return p.Send("/v1/api/player/update", body); };
  Player veteran{0};
  {
    LocalServer server;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    veteran.port = server.Port();
    ASSERT_TRUE(veteran.SignUp());
    ASSERT_EQ(veteran.LogIn().status, 200);
    auto worn = update(veteran, R"({"gender":"FEMALE","skinTone":"8D5524","clothing":{"HELMET":"HELMET_CHAMPION",)"
                                R"("JACKET":"JACKET_BOMBER","SHIRT":"SHIRT_FLANNEL","PANTS":"PANTS_RACING",)"
                                R"("GLOVES":"GLOVES_RALLY","BOOTS":"BOOTS_RACING"}})");
    ASSERT_EQ(worn.Header("x-status"), "") << worn.body;
    // JACKET_STORM can drop from a loot box but is not the veteran's: nothing of the change is kept.
    auto refused = update(veteran, R"({"gender":"MALE","clothing":{"HELMET":"HELMET_OPEN","JACKET":"JACKET_STORM"}})");
    EXPECT_EQ(refused.Header("x-status"), "not_allowed");
  }
  // Back up with new sign-ups made rookies; the veteran's account is in the store already.
  options.signUpKind = AccountKind::New;
  LocalServer restarted;
  std::string error;
  ASSERT_TRUE(restarted.Start(options, &error)) << error;
  veteran.port = restarted.Port();
  ASSERT_EQ(veteran.LogIn().status, 200);
  auto state = veteran.State();
  auto* avatar = state.Find("avatarState");
  ASSERT_TRUE(avatar && avatar->Find("clothing"));
  EXPECT_EQ(text(*avatar, "gender"), "FEMALE");
  EXPECT_EQ(text(*avatar, "skinTone"), "8D5524");
  EXPECT_EQ(text(*avatar->Find("clothing"), "JACKET"), "JACKET_BOMBER");
  EXPECT_EQ(text(*avatar->Find("clothing"), "HELMET"), "HELMET_CHAMPION");

  // A new player past driver creation owns only the starter set, whose items every player has.
  Player rookie{restarted.Port()};
  ASSERT_TRUE(rookie.SignUp());
  ASSERT_EQ(rookie.LogIn().status, 200);
  ASSERT_EQ(rookie.Send("/v1/api/ftue/update?ftueState=C_1_SELECT_CAR&rewardIndex=0").status, 200);
  EXPECT_EQ(update(rookie, R"({"clothing":{"JACKET":"JACKET_BOMBER"}})").Header("x-status"), "not_allowed");
  EXPECT_EQ(update(rookie, R"({"clothing":{"JACKET":"JACKET_NONE","HELMET":"HELMET_OPEN"}})").Header("x-status"), "");
  auto rookieState = rookie.State();
  auto* owned = rookieState.Find("unlockedClothing");
  ASSERT_TRUE(owned && owned->Items());
  for (auto& item : *owned->Items()) EXPECT_NE(*item.GetString(), "JACKET_BOMBER");
}

}  // namespace
}  // namespace dravik::server::testing

namespace dravik::server::testing {
namespace {

// The sample veteran has won every icon of the game but the last two: it may wear any won one.
TEST(ServerProfileVeteran, TheVeteranWearsAWonIconButNotALockedOne) {
  auto options = TestOptions(FreshFolder("profile_veteran"));
  options.staticDataFile = std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data/static_data.json";
  options.signUpKind = AccountKind::Veteran;
  LocalServer server;
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;
  Player player{server.Port()};
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);
  std::vector<std::string> won;
  auto state = player.State();
  for (auto& icon : *state.Find("unlockedIcons")->Items()) won.push_back(*icon.GetString());
  EXPECT_EQ(won, (std::vector<std::string>{"ICON_WHEEL", "ICON_FLAG", "ICON_HELMET", "ICON_PISTON"}));
  auto worn = player.Send("/v1/api/player/update", R"({"iconId":"ICON_HELMET"})");
  EXPECT_EQ(worn.Header("x-status"), "");
  EXPECT_EQ(*worn.json.Find("playerIcon")->Find("iconId")->GetString(), "ICON_HELMET");
  EXPECT_EQ(player.Send("/v1/api/player/update", R"({"iconId":"ICON_PINE"})").Header("x-status"), "not_allowed");
}

}  // namespace
}  // namespace dravik::server::testing
