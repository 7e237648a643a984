/*
 * Feeds an EventManager with made-up events and explicit times, and records what its handlers are
 * told. SetData supplies the events and player states, and RefreshEventStates works out the state
 * for the given time and calls the handlers of an event that changed. Registering a handler also
 * triggers a delivery, so tests clear the record after Register when they want to count the
 * refreshes alone. No real clock is involved, which keeps the results repeatable.
 */
#include "career/events/event_manager.h"

#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace dravik {
namespace {

// One delivery, reduced to values. The phase id is copied and the player pointer becomes a bool,
// so nothing here depends on the manager's data after the call.
struct Heard {
  EventState state;
  std::string phase;
  bool hasPlayerState;
};

class Screen : public Component {
 public:
  void OnRefresh(EventState state, const DataEventPlayerState* player, const DataEventPhase* phase) {
    heard.push_back({state, phase ? phase->id : "", player != nullptr});
  }
  std::vector<Heard> heard;
};

// Two phases of 100 s from t = 1000; the player has a state for the first.
DataEvent TwoPhaseEvent(std::string claimType) {
  DataEvent e;
  e.id = "EV";
  e.type = "RAW";
  e.startTime = 1000;
  e.endTime = 1200;
  // The phases meet at 1100; the tests use times on either side of it, such as 1099 and 1101.
  e.phases = {{"p1", 1000, 1100}, {"p2", 1100, 1200}};
  e.parameters.phaseClaimType = std::move(claimType);
  return e;
}

DataEventPlayerState PlayerIn(std::string phaseId) {
  DataEventPlayerState s;
  s.id = "EV";
  DataEventPhaseState phase;
  phase.id = std::move(phaseId);
  s.phases.push_back(phase);
  return s;
}

class EventManagerTest : public testing::WorldTest {
 protected:
  EventManagerTest() {
    manager = Object::Create("Managers")->Add<EventManager>();
    screen = Object::Create("Screen")->Add<Screen>();
  }
  // Unregistering later names the same event id, object and method, as nothing is returned here to
  // hold on to.
  void Register() { manager->RegisterEventHandler("EV", Bind(screen.Get(), &Screen::OnRefresh)); }

  Ref<EventManager> manager;
  Ref<Screen> screen;
};

TEST_F(EventManagerTest, RegistrationAnswersAtOnceWithWhatIsKnown) {
  manager->SetData({TwoPhaseEvent("AUTO_CLAIM")}, {PlayerIn("p1")});
  Register();  // not scanned yet
  ASSERT_EQ(screen->heard.size(), 1u);
  EXPECT_EQ(screen->heard[0].state, EventState::Undefined);
  EXPECT_TRUE(screen->heard[0].hasPlayerState);
  EXPECT_EQ(screen->heard[0].phase, "");

  // 1050 falls in p1, so the state goes from Undefined to Ongoing and is delivered.
  manager->RefreshEventStates(1050);
  ASSERT_EQ(screen->heard.size(), 2u);
  EXPECT_EQ(screen->heard[1].state, EventState::Ongoing);
  EXPECT_EQ(screen->heard[1].phase, "p1");
  manager->RefreshEventStates(1060);  // nothing changed: nothing delivered
  EXPECT_EQ(screen->heard.size(), 2u);

  // A second screen is answered with the latest data, and the first hears it again.
  auto other = Object::Create("Other")->Add<Screen>();
  manager->RegisterEventHandler("EV", Bind(other.Get(), &Screen::OnRefresh));
  ASSERT_EQ(other->heard.size(), 1u);
  EXPECT_EQ(other->heard[0].phase, "p1");
  EXPECT_EQ(screen->heard.size(), 3u);

  EventManager::UnregisterEventHandler("EV", screen.Get(), &Screen::OnRefresh);
  manager->RefreshEventStates(1150);
  EXPECT_EQ(screen->heard.size(), 3u);
  EXPECT_EQ(other->heard.size(), 2u);
}

// Crosses the end of p1 at 1100 with its reward unclaimed. For the two claim types p1 stays the
// current phase and is claimable; for NONE the event moves on to p2, which covers 1101.
TEST_F(EventManagerTest, AnEndedUnclaimedPhaseStaysActiveAndClaimableByClaimType) {
  struct Case {
    const char* claimType;
    std::string phaseAfterEnd;
  };
  for (const auto& c : {Case{"AUTO_CLAIM", "p1"}, Case{"MANUAL_CLAIM", "p1"}, Case{"NONE", "p2"}}) {
    SCOPED_TRACE(c.claimType);
    screen->heard.clear();
    manager->SetData({TwoPhaseEvent(c.claimType)}, {PlayerIn("p1")});
    manager->RefreshEventStates(1099);
    Register();
    screen->heard.clear();
    manager->RefreshEventStates(1101);
    // For the claim types both state and phase id are the same as at 1099, yet a delivery is due:
    // p1 having ended is a change in itself.
    ASSERT_EQ(screen->heard.size(), 1u);
    EXPECT_EQ(screen->heard[0].state, EventState::Ongoing);
    EXPECT_EQ(screen->heard[0].phase, c.phaseAfterEnd);
    auto* latest = manager->GetLatestData("EV");
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->PhaseClaimable(), std::string(c.claimType) != "NONE");
    // The screen outlives the round, so its handler must go before the next round registers it
    // again.
    EventManager::UnregisterEventHandler("EV", screen.Get(), &Screen::OnRefresh);
  }
}

TEST_F(EventManagerTest, AVanishedEventIsUndefinedOnceAndNewWhenItReturns) {
  manager->SetData({TwoPhaseEvent("AUTO_CLAIM")}, {});
  manager->RefreshEventStates(1050);
  Register();
  screen->heard.clear();
  manager->SetData({}, {});
  manager->RefreshEventStates(1051);
  // The second refresh without the event must stay silent, which is why one delivery is expected
  // below.
  manager->RefreshEventStates(1052);
  ASSERT_EQ(screen->heard.size(), 1u);
  EXPECT_EQ(screen->heard[0].state, EventState::Undefined);
  EXPECT_EQ(manager->GetLatestData("EV"), nullptr);
  manager->SetData({TwoPhaseEvent("AUTO_CLAIM")}, {});
  manager->RefreshEventStates(1053);
  // The handler was not registered again: its registration outlasts the event's absence.
  ASSERT_EQ(screen->heard.size(), 2u);
  EXPECT_EQ(screen->heard[1].state, EventState::Ongoing);
}

TEST_F(EventManagerTest, ARaceThatCannotStartReportsFalseAndOpensNothing) {
  auto event = TwoPhaseEvent("AUTO_CLAIM");
  DataEventTrackParameters track{"", "track_Desert", {}};
  std::vector<bool> results;
  // No static data or player: refused before anything else.
  manager->StartRace("CAR", &track, event, event.phases[0], [&](bool ok) { results.push_back(ok); });
  manager->StartRace("CAR", nullptr, event, event.phases[0], [&](bool ok) { results.push_back(ok); });
  // Both answers are already there without a Step, so a refusal calls back before StartRace
  // returns, once per call.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace dravik
