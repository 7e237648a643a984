#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/main_thread.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

using testing::WorldTest;

TEST(WorldClocks, ReadAboveZeroEvenWhenNoTimeHasPassed) {
  ManualClock clock;
  World world({.realClock = &clock, .wallClock = &clock});
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Time::SetScale(scale);
    world.Frame();  // the clock has not moved
    EXPECT_GT(Time::Now(), 0);
    EXPECT_GT(Time::UnscaledNow(), 0);
    EXPECT_GT(Time::Realtime(), 0);
  }
  Time::SetScale(1);
  clock.Advance(0.5);
  world.Frame();
  EXPECT_DOUBLE_EQ(Time::Now(), 0.25);  // a frame is cut to 0.25 s
  EXPECT_DOUBLE_EQ(Time::Realtime(), 0.5);
}

class WorldFrame : public WorldTest {
 protected:
  WorldFrame() {
    world.onPause += [this](bool p) { seen.push_back(p ? "pause" : "resume"); };
    world.onFocus += [this](bool f) { seen.push_back(f ? "focus" : "blur"); };
    world.onQuit += [this] { seen.push_back("quit"); };
  }
  std::vector<std::string> seen;
};

TEST_F(WorldFrame, FocusLossAndClosingRaisePauseOnce) {
  world.RaiseFocus(false);
  world.RaisePause(true);  // the platform's own pause, already raised
  world.RaiseFocus(true);
  world.RaiseFocus(false);
  world.RaiseFocus(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "blur", "pause", "resume", "focus"}));
  seen.clear();
  world.RequestQuit();  // closing the window
  world.RequestQuit();
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "quit"}));
  EXPECT_TRUE(world.Paused());
}

TEST_F(WorldFrame, StepsKeepExecutionOrderWhenTheLastComponentLeaves) {
  struct Ordered : Component {
    Ordered(int order, std::string name, std::vector<std::string>* seen)
        : order(order), name(std::move(name)), seen(seen) {}
    int ExecutionOrder() const override { return order; }
    void Update() override { seen->push_back(name); }
    int order;
    std::string name;
    std::vector<std::string>* seen;
  };
  auto obj = Object::Create("O");
  obj->Add<Ordered>(0, "a", &seen);
  obj->Add<Ordered>(5, "b", &seen);
  auto last = obj->Add<Ordered>(7, "c", &seen);
  Step();
  last->SetEnabled(false);  // the highest order leaves the end of the list
  obj->Add<Ordered>(0, "d", &seen);
  Step();  // d starts
  seen.clear();
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "d", "b"}));
}

// Each step calls only the components whose class has that hook, in execution order across all of them:
// one inherited from a middle class, one that calls the empty default and one the engine cannot see
// from outside (private) all still run.
namespace hooks {
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
};
struct Noted : Component {
  Noted(int order, std::string name, Journal* journal) : order(order), name(std::move(name)), journal(journal) {}
  int ExecutionOrder() const override { return order; }
  int order;
  std::string name;
  Journal* journal;
};
struct Quiet : Noted {
  using Noted::Noted;
};
struct Late : Noted {
  using Noted::Noted;
  void LateUpdate() override { journal->Add("late " + name); }
};
struct Both : Noted {
  using Noted::Noted;
  void Update() override { journal->Add("update " + name); }
  void LateUpdate() override { journal->Add("late " + name); }
};
struct BothHeir : Both {
  using Both::Both;
};
struct CallsDefault : Noted {
  using Noted::Noted;
  void FixedUpdate() override {
    Component::FixedUpdate();
    journal->Add("fixed " + name);
  }
};
class Private : public Noted {
 public:
  using Noted::Noted;

 private:
  void Update() override { journal->Add("update " + name); }
};
static_assert(StepHooksOf<Quiet>() == 0);
static_assert(StepHooksOf<BothHeir>() == StepHooksOf<Both>());
}  // namespace hooks

TEST_F(WorldFrame, StepsCallOnlyTheClassesHooksInExecutionOrder) {
  using namespace hooks;
  const double frame = 1.0 / 44.0;  // a little over one fixed step, so each frame runs exactly one
  Journal journal;
  auto obj = Object::Create("O");
  obj->Add<Late>(5, "a", &journal);
  obj->Add<Quiet>(-9, "q", &journal);
  obj->Add<Both>(0, "b", &journal);
  auto heir = obj->Add<BothHeir>(5, "c", &journal);
  obj->Add<CallsDefault>(1, "d", &journal);
  obj->Add<Private>(-1, "e", &journal);
  Step(1, frame);  // starts
  journal.lines.clear();
  Step(1, frame);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"fixed d", "update e", "update b", "update c", "late b",
                                                      "late a", "late c"}));

  // One that leaves is skipped in every step from then on; back, it runs after its equals again.
  heir->SetEnabled(false);
  journal.lines.clear();
  Step(1, frame);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"fixed d", "update e", "update b", "late b", "late a"}));
  heir->SetEnabled(true);
  obj->Add<Late>(5, "f", &journal);
  Step(1, frame);  // f starts
  journal.lines.clear();
  Step(1, frame);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"fixed d", "update e", "update b", "update c", "late b",
                                                      "late a", "late c", "late f"}));
}

// Answers from other threads run on the main thread, in order, at the next frame and not before.
TEST_F(WorldFrame, ActionsPostedFromOtherThreadsRunInOrderAtTheNextFrame) {
  std::vector<int> ran;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) MainThread::Post([&ran, i] { ran.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());
  // One that posts again waits a frame; one that throws does not stop the rest.
  MainThread::Post([&] { MainThread::Post([&] { ran.push_back(-1); }); });
  Step();
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
  EXPECT_EQ(MainThread::PendingCount(), 1u);
  MainThread::Post([] { throw std::runtime_error("answer"); });
  Step();
  EXPECT_EQ(ran.back(), -1);
  EXPECT_EQ(CaughtExceptionCount(), 1);
  ResetCaughtExceptionCount();
}

}  // namespace
}  // namespace dravik
