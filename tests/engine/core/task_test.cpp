/*
 * Runs coroutine tasks owned by a component and checks when they go on and what ends them.
 * StartTask runs the body at once up to the first wait that has not passed yet, and later frames
 * resume it. Step moves by frames and StepSeconds by time, while the time scale separates game
 * time from real time. A task can end by itself, through its handle, or with its owner's
 * deactivation or destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

using testing::WorldTest;

class Host : public Component {};

class Tasks : public WorldTest {
 protected:
  Ref<Host> host = Object::Create("Host")->Add<Host>();
};

TEST_F(Tasks, RunsToFirstWaitInsideStartAndReportsEnd) {
  int stage = 0;
  // A coroutine lambda reads its captures through the lambda object, also after a wait, so the
  // lambda is kept in a local; started from a temporary, it would read a dead object.
  auto body = [&]() -> Task {
    stage = 1;
    co_await NextFrame{};
    stage = 2;
  };
  auto handle = host->StartTask(body());
  EXPECT_EQ(stage, 1);
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_EQ(stage, 2);
  EXPECT_FALSE(handle.IsRunning());

  auto instant = []() -> Task { co_return; };
  EXPECT_FALSE(host->StartTask(instant()).IsRunning());  // ended within the start call
}

TEST_F(Tasks, WaitsOnGameAndRealTime) {
  int stage = 0;
  auto body = [&]() -> Task {
    co_await Seconds{1.0f};
    stage = 1;
    co_await RealSeconds{1.0f};
    stage = 2;
  };
  host->StartTask(body());
  Time::SetScale(0.5f);
  StepSeconds(1.5);
  EXPECT_EQ(stage, 0);  // only 0.75 game seconds passed
  // Another 0.6 s at half speed adds 0.3 to the 0.75, which passes 1. The real-time wait begins
  // only then, so at most about 0.1 s of it is used up here.
  StepSeconds(0.6);
  EXPECT_EQ(stage, 1);
  Time::SetScale(0);
  StepSeconds(1.1);
  EXPECT_EQ(stage, 2);  // real time ignores the scale
}

TEST_F(Tasks, PassedWaitsGoOnInTheSameFrame) {
  bool done = false;
  auto body = [&]() -> Task {
    co_await Seconds{0};
    co_await Until{[] { return true; }};
    done = true;
  };
  host->StartTask(body());
  EXPECT_TRUE(done);
}

TEST_F(Tasks, StopFromInsideAndDestroyOwnerFromInside) {
  // The task needs its own handle, which exists only once StartTask has returned. The shared
  // pointer is filled in afterwards, and the body waits one frame before it reads it.
  auto handle = std::make_shared<TaskHandle>();
  int reached = 0;
  auto selfStop = [](std::shared_ptr<TaskHandle> h, int* r) -> Task {
    co_await NextFrame{};
    h->Stop();
    *r = 1;
    co_await NextFrame{};
    *r = 2;
  };
  *handle = host->StartTask(selfStop(handle, &reached));
  Step(3);
  EXPECT_EQ(reached, 1);
  EXPECT_FALSE(handle->IsRunning());

  auto other = Object::Create("Doomed");
  auto doomed = other->Add<Host>();
  int after = 0;
  auto destroyOwner = [](Ref<Object> o, int* a) -> Task {
    co_await NextFrame{};
    Object::Destroy(o);
    *a = 1;
    co_await NextFrame{};
    *a = 2;
  };
  auto h2 = doomed->StartTask(destroyOwner(other, &after));
  Step(3);
  EXPECT_EQ(after, 1);  // the running step finishes, then the task dies
  EXPECT_FALSE(h2.IsRunning());
}

TEST_F(Tasks, DieWithDeactivationButNotWithDisabling) {
  int ticks = 0;
  auto body = [&]() -> Task {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  };
  auto handle = host->StartTask(body());
  // Disabling the component leaves its task alive: one tick at the start and one in each of two
  // frames make 3.
  host->SetEnabled(false);
  Step(2);
  EXPECT_EQ(ticks, 3);
  host->Owner().SetActive(false);
  EXPECT_FALSE(handle.IsRunning());
  Step(2);
  EXPECT_EQ(ticks, 3);
  host->Owner().SetActive(false);
  EXPECT_FALSE(host->StartTask(body()).IsRunning());  // an inactive object starts nothing
  EXPECT_EQ(ticks, 3);
}

TEST_F(Tasks, NestedTasksAndAChildOutlivesAStoppedParent) {
  std::vector<int> order;
  auto child = [&]() -> Task {
    order.push_back(1);
    co_await NextFrame{};
    order.push_back(2);
  };
  auto parent = [&]() -> Task {
    co_await child();
    order.push_back(3);
  };
  host->StartTask(parent());
  // The child's end resumes the parent in the same frame, so one Step yields both 2 and 3.
  Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  order.clear();
  auto longChild = [&]() -> Task {
    co_await Seconds{0.5f};
    order.push_back(10);
  };
  auto parent2 = [&]() -> Task {
    co_await longChild();
    order.push_back(20);
  };
  auto ph = host->StartTask(parent2());
  // Stopping the parent leaves the child it waits for running: 10 still arrives, but nothing is
  // left to add 20.
  ph.Stop();
  StepSeconds(1);
  EXPECT_EQ(order, (std::vector<int>{10}));
}

TEST_F(Tasks, EndOfFrameAndFixedWaits) {
  std::vector<std::string> seen;
  struct Stepper : Component {
    std::vector<std::string>* seen;
    void LateUpdate() override { seen->push_back("late"); }
  };
  auto s = host->Owner().Add<Stepper>();
  // Must be set before the first Step, because LateUpdate writes through this pointer.
  s->seen = &seen;
  auto body = [&]() -> Task {
    co_await EndOfFrame{};
    seen.push_back("end");
    co_await FixedStep{};
    seen.push_back("fixed");
  };
  host->StartTask(body());
  // The wait for a fixed step begins at the end of this frame, after its fixed steps have run, so
  // "fixed" can come only with the next one.
  Step(1, 1.0 / 30.0);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "late");
  EXPECT_EQ(seen[1], "end");
  Step(1, 1.0 / 30.0);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "fixed"), seen.end());
}

TEST_F(Tasks, ADelayedCallFiresOnceAfterItsDelayAndNeverInsideTheCall) {
  struct Case {
    const char* name;
    float seconds;
    bool realTime;
    float scale;
    double stepSeconds;  // stepped in 1/60 s frames
    int expected;
  };
  const Case cases[] = {
      {"game time, not yet", 0.1f, false, 1, 0.05, 0},
      {"game time, passed", 0.1f, false, 1, 0.2, 1},
      {"game time stands still at scale 0", 0.1f, false, 0, 0.5, 0},
      {"real time ignores the scale", 0.1f, true, 0, 0.2, 1},
      {"zero waits for the next frame", 0, false, 1, 1.0 / 60.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Time::SetScale(c.scale);
    int calls = 0;
    auto handle = host->Invoke(c.seconds, [&] { ++calls; }, c.realTime);
    EXPECT_EQ(calls, 0);
    StepSeconds(c.stepSeconds);
    // Cases that expect a call run a second longer to show that it does not repeat. The others add
    // no time, since more of it could reach the delay.
    StepSeconds(c.expected ? 1.0 : 0.0);  // once only
    EXPECT_EQ(calls, c.expected);
    handle.Stop();
  }
  Time::SetScale(1);

  int calls = 0;
  // Neither call may arrive: one is stopped through its handle, the other loses its owner to
  // deactivation before the delay is over.
  auto cancelled = host->Invoke(0.1f, [&] { ++calls; });
  cancelled.Stop();
  auto dropped = Object::Create("Dropped")->Add<Host>();
  dropped->Invoke(0.1f, [&] { ++calls; });
  dropped->Owner().SetActive(false);
  StepSeconds(0.5);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace dravik
