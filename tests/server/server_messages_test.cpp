// The messages the server writes to a player: the end of the first-time flow writes the welcome
// message once, and reading it gives its rewards once.
#include <gtest/gtest.h>

#include <fstream>

#include "server/core/content.h"
#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

constexpr const char* WELCOME = R"({"messages":[{"id":"WELCOME","when":"FtueComplete","titleTag":"T","textTag":"X",
  "imageAddress":"ui/icons/track_desert_banner",
  "rewards":[{"id":"SOFT_CURRENCY","value":"500"},{"id":"HARD_CURRENCY","value":"20"}]}]})";

// A content folder with the test static data and this message list beside it.
std::filesystem::path ContentWith(const std::string& name, const std::string& messages) {
  auto dir = FreshFolder(name);
  std::filesystem::copy_file(std::filesystem::path(DRAVIK_SOURCE_DIR) / "tests/data/fixtures/static_data.json",
                             dir / "static_data.json");
  std::ofstream(dir / Content::MESSAGES) << messages;
  return dir;
}

TEST(ServerMessages, TheEndOfTheFlowWritesTheWelcomeOnceAndReadingItPaysOnce) {
  auto content = ContentWith("messages_content", WELCOME);
  auto options = TestOptions(FreshFolder("messages"));
  options.staticDataFile = content / "static_data.json";
  LocalServer server;
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;
  Player player(server.Port());
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);

  // Nothing before the flow ends, nor on the way.
  EXPECT_EQ(player.Send("/v1/api/message/new").json.Find("messages"), nullptr);
  player.Send("/v1/api/ftue/update?ftueState=G_CAR_UPGRADE&rewardIndex=0");
  EXPECT_EQ(player.Send("/v1/api/message/new").json.Find("messages"), nullptr);

  int64_t soft = player.Resource("SOFT_CURRENCY");
  ASSERT_EQ(player.Send("/v1/api/ftue/update?ftueState=X_COMPLETE&rewardIndex=0").status, 200);
  // Arriving again writes no second copy.
  player.Send("/v1/api/ftue/update?ftueState=X_COMPLETE&rewardIndex=0");
  auto read = player.Send("/v1/api/message/new");
  ASSERT_EQ(read.status, 200) << read.body;
  auto* messages = read.json.Find("messages");
  ASSERT_TRUE(messages && messages->Size() == 1u) << read.body;
  auto& item = (*messages->Items())[0].Find("items")->Items()->front();
  EXPECT_EQ(*(*messages->Items())[0].Find("id")->GetString(), "WELCOME");
  EXPECT_EQ(*item.Find("titleTag")->GetString(), "T");
  EXPECT_EQ(*item.Find("imageAddress")->GetString(), "ui/icons/track_desert_banner");
  EXPECT_EQ(item.Find("rewards")->Find("rewards")->Size(), 2u);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft + 500);

  // Read once: the next poll is empty and pays nothing more.
  EXPECT_EQ(player.Send("/v1/api/message/new").json.Find("messages"), nullptr);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft + 500);
}

TEST(ServerMessages, AMessageListThatCannotBeKeptStopsTheServerWithAReason) {
  struct Case {
    const char* list;
    const char* reason;
  } cases[] = {
      {R"({"messages":[{"id":"A","when":"Birthday","titleTag":"T","textTag":"X"}]})", "unknown occasion"},
      {R"({"messages":[{"id":"A","when":"FtueComplete","titleTag":"T","textTag":"X",
          "rewards":[{"id":"GOLD_BARS","value":"1"}]}]})", "unknown reward"},
      {R"({"messages":[{"id":"","when":"FtueComplete","titleTag":"T","textTag":"X"}]})", "without an id"},
      {R"({"messages":[{"id":"A"}]})", "not valid"},
  };
  for (auto& c : cases) {
    auto content = ContentWith("messages_bad", c.list);
    std::string error;
    EXPECT_EQ(Content::Load(content / "static_data.json", content / "texts", &error), nullptr) << c.list;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace dravik::server::testing
