/*
 * Checks the countdown label, which takes its time from the connection's server clock, and the
 * landing spots that flying rewards look up by resource type. The timer test first creates a
 * ConnectionManager and then moves time on with StepSeconds. The landing spots are found through
 * one static lookup, so the second test switches their objects on and off and asks it again.
 */
#include <gtest/gtest.h>

#include "frontend/widgets/counters/hoover_resource_target.h"
#include "frontend/widgets/counters/timer_view.h"
#include "frontend_fixture.h"
#include "online/connection_manager.h"

namespace dravik::testing {
namespace {

class CountersTest : public FrontendTest {
 protected:
  Ref<TimerView> MakeTimer() {
    auto label = ui::Node(root).Add<ui::Text>("Timer");
    auto timer = label->Owner().Add<TimerView>();
    timer->timerText = label->Owner().Add<TextLocalized>();
    return timer;
  }
};

TEST_F(CountersTest, ATimerRearmedFromItsExpiryKeepsRunningAndWaitsForTheServerClock) {
  auto connection = Object::Create("Connection")->Add<ConnectionManager>();
  auto timer = MakeTimer();
  timer->Initialize(1000, "T_FORMAT", "T_ENDED", {});
  EXPECT_EQ(timer->timerText->Key(), "GENERAL_FETCHING_TIMER") << "no server clock yet";
  EXPECT_TRUE(timer->Running());

  connection->SetServerBackedTimestamp(998);
  StepSeconds(1.2);
  EXPECT_EQ(timer->timerText->Key(), "T_FORMAT");
  int expiries = 0;
  // A std::function, since the callback has to name itself when it arms the timer again. The count
  // limits it to one re-arm, so the second expiry ends the chain.
  std::function<void()> rearm = [&] {
    ++expiries;
    EXPECT_EQ(timer->timerText->Key(), "T_ENDED") << "the ended text shows before the callback";
    if (expiries < 2) timer->Initialize(1002, "T_FORMAT", "T_ENDED", rearm);
  };
  timer->Initialize(998, "T_FORMAT", "T_ENDED", rearm);  // already due: expires at once, then re-armed
  EXPECT_EQ(expiries, 1);
  EXPECT_TRUE(timer->Running()) << "re-armed from its own callback";
  // The clock started at 998 and has run about 1.2 s, so 3.5 s more takes it to about 1002.7, past
  // the new end of 1002.
  StepSeconds(3.5);
  EXPECT_EQ(expiries, 2);
  EXPECT_FALSE(timer->Running());
  StepSeconds(2);
  EXPECT_EQ(expiries, 2);
}

TEST_F(CountersTest, LandingSpotsKeepTheFirstAndRemoveOnlyThemselves) {
  auto spot = [&](const char* name, const char* type) {
    // Created inactive so that the type is in place before the component becomes active.
    auto o = Object::CreateInactive(name, root);
    auto t = o->Add<HooverResourceTarget>();
    t->resourceType = type;
    o->SetActive(true);
    return t;
  };
  EXPECT_FALSE(HooverResourceTarget::GetResourceTarget(ResourceType::SoftCurrency)) << "no target at all";
  auto first = spot("First", "SOFT_CURRENCY");
  auto second = spot("Second", "SOFT_CURRENCY");
  auto fallback = spot("Any", "not a type");
  EXPECT_EQ(fallback->Type(), ResourceType::Undefined);
  EXPECT_EQ(HooverResourceTarget::GetResourceTarget(ResourceType::SoftCurrency), first);
  second->Owner().SetActive(false);
  EXPECT_EQ(HooverResourceTarget::GetResourceTarget(ResourceType::SoftCurrency), first);
  first->Owner().SetActive(false);
  EXPECT_EQ(HooverResourceTarget::GetResourceTarget(ResourceType::SoftCurrency), fallback);
  EXPECT_EQ(HooverResourceTarget::GetResourceTarget(ResourceType::Blueprint), fallback);
  fallback->Owner().SetActive(false);
  EXPECT_FALSE(HooverResourceTarget::GetResourceTarget(ResourceType::HardCurrency));
}

}  // namespace
}  // namespace dravik::testing
