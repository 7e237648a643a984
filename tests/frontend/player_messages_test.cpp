// The player's messages: the poll's cooldown and its memory of shown messages against a scripted
// server, and the page's order of messages, pages and reward reveals.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "frontend/pages/messages/messages_manager.h"
#include "frontend/pages/messages/messages_page.h"
#include "frontend/pages/page_ids.h"
#include "frontend_fixture.h"
#include "online/online_fixture.h"
#include "online/server_api.h"

namespace dravik::testing {
namespace {

DataPlayerMessageItem Item(std::string title, std::vector<ResourceValue> rewards = {}) {
  DataPlayerMessageItem item;
  item.titleTag = std::move(title);
  item.contentTag = "TEXT";
  // The rewards stay unset for an empty list, so A2 and B1 are pages without rewards, not pages
  // with an empty wrapper.
  if (!rewards.empty()) item.rewards = RewardWrapper{.rewards = std::move(rewards)};
  return item;
}

class MessagesPageTest : public FrontendTest {
 protected:
  MessagesPageTest() {
    // The queues are reached by static calls and belong to no page, so they are emptied here and
    // again in the destructor; a message left waiting by one test would otherwise open in the
    // next.
    MessagesPage::ClearQueues();
    page = Page::Create<MessagesPage>(
        {.id = std::string(PageIds::Overlay::PLAYER_MESSAGES), .type = PageType::Popup, .backButtonEnabled = true});
  }
  ~MessagesPageTest() override { MessagesPage::ClearQueues(); }
  void Close() {
    manager->ClosePage(*page);
    Step();
  }
  Ref<MessagesPage> page;
};

TEST_F(MessagesPageTest, MessagesPagesAndRewardsComeInOrder) {
  // A has two items, so two pages, and a reward on the first only; B has one plain page. Together
  // they cover the dots, the reward area and the hand-over from one message to the next.
  DataPlayerMessage a{"A", {Item("A1", {ResourceValue::Create(ResourceType::SoftCurrency, "50")}), Item("A2")}};
  DataPlayerMessage b{"B", {Item("B1")}};
  MessagesPage::DisplayMessages({a, b});
  Step();
  ASSERT_TRUE(manager->IsInStack({PageIds::Overlay::PLAYER_MESSAGES}));
  EXPECT_EQ(page->PageCount(), 2);
  EXPECT_TRUE(page->PageIndicator()->Owner().ActiveSelf()) << "two pages show their dots";
  EXPECT_TRUE(page->RewardAreaShown());
  ASSERT_EQ(page->Rewards().size(), 1u);
  EXPECT_EQ(MessagesPage::DeferredWrappers(), 1u) << "A's rewards wait for A to close";

  page->OnClick_NextPage();
  EXPECT_EQ(page->CurrentPage(), 1);
  EXPECT_FALSE(page->RewardAreaShown()) << "a page without rewards shows no reward area";
  EXPECT_TRUE(page->Rewards().empty());
  // CurrentPage counts from 0, so 1 is the last of A's two pages and a further click leaves it
  // there.
  page->OnClick_NextPage();
  EXPECT_EQ(page->CurrentPage(), 1) << "no page past the last";

  // Without a rewards page the reveal finishes at once and B follows.
  Close();
  EXPECT_EQ(MessagesPage::DeferredWrappers(), 0u);
  ASSERT_TRUE(manager->IsInStack({PageIds::Overlay::PLAYER_MESSAGES}));
  EXPECT_EQ(page->PageCount(), 1);
  EXPECT_FALSE(page->PageIndicator()->Owner().ActiveSelf()) << "one page shows no dots";
  Close();
  EXPECT_FALSE(manager->IsInStack({PageIds::Overlay::PLAYER_MESSAGES}));
}

TEST_F(MessagesPageTest, EmptiedQueuesOpenNothingMoreWhenTheStackClears) {
  MessagesPage::DisplayMessages({{"A", {Item("A1", {ResourceValue::Create(ResourceType::SoftCurrency, "5")})}},
                                 {"B", {Item("B1")}}});
  Step();
  // A is open now, with B and A's rewards still queued. The queues have to be emptied before the
  // stack is cleared: closing A would otherwise bring up B, as the test above shows.
  MessagesPage::ClearQueues();
  manager->Clear();
  Step();
  EXPECT_FALSE(manager->IsInStack({PageIds::Overlay::PLAYER_MESSAGES}));
  EXPECT_EQ(MessagesPage::DeferredMessages(), 0u);
}

class MessagesManagerTest : public OnlineTest {
 protected:
  MessagesManagerTest() {
    // The reply is scripted before the login and before the manager exists, so a poll finds it
    // whenever it is sent.
    Script("/v1/api/message/new", {[](const Recorded&, Reply& res) {
             res.SetContent(R"({"messages":[{"id":"M1","items":[{"titleTag":"T","contentTag":"C"}]}]})",
                            "application/json");
           }});
    LogInFully();
    PlugPopups();
    messages = Object::Create("Messages")->Add<MessagesManager>();
    Step();
  }
  Ref<MessagesManager> messages;
};

TEST_F(MessagesManagerTest, OnePollInTenMinutesOnlyAfterTheFirstTimeFlowAndEachMessageOnce) {
  messages->OnIdentityRefresh(nullptr);
  messages->CheckMessages();
  EXPECT_FALSE(messages->Loading()) << "no identity, no poll";

  PlayerIdentity done;
  done.ftueState = "X_COMPLETE";
  messages->OnIdentityRefresh(&done);
  messages->CheckMessages();
  // This wait would also end at once if no poll had begun; the request counted next proves that
  // one went out.
  ASSERT_TRUE(RunUntil([&] { return !messages->Loading(); }));
  EXPECT_EQ(Received("/v1/api/message/new").size(), 1u);
  EXPECT_EQ(messages->ShownMessages(), std::vector<std::string>{"M1"});
  // Its gains wait while the menu cannot show the message yet.
  EXPECT_TRUE(MessagesManager::HoldsGains());

  messages->CheckMessages();
  // Half a second gives an unwanted request time to arrive; the count takes in the first poll too,
  // so it must still be 1.
  RunFor(0.5);
  EXPECT_EQ(Received("/v1/api/message/new").size(), 1u) << "a second focus within ten minutes sends nothing";
}

}  // namespace
}  // namespace dravik::testing
