#include <gtest/gtest.h>

#include "support/world_fixture.h"
#include "toolbox/core/async_awake.h"
#include "toolbox/core/singleton.h"

namespace dravik {
namespace {

class Manager : public Singleton<Manager> {};

using SingletonTest = testing::WorldTest;

TEST_F(SingletonTest, NewestLiveInstanceWins) {
  EXPECT_FALSE(Manager::HasInstance());
  EXPECT_THROW(Manager::Require(), NullInstanceException);
  auto first = Object::Create("A")->Add<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  auto second = Object::Create("B")->Add<Manager>();
  EXPECT_EQ(Manager::Instance(), second);
  Object::Destroy(first->OwnerRef());  // an older one leaving does not clear the newer
  EXPECT_EQ(Manager::Instance(), second);
  Object::Destroy(second->OwnerRef());
  EXPECT_FALSE(Manager::HasInstance());  // at once, before the memory is freed
  EXPECT_FALSE(Manager::Instance());
  Step();
  EXPECT_FALSE(Manager::HasInstance());
}

class Sliced : public AsyncAwakeBehavior {
 public:
  Sliced(ManualClock& clock, int slices, double cost, std::vector<std::string>& log, std::string name)
      : clock(clock), slices(slices), cost(cost), log(log), name(std::move(name)) {}
  bool AsyncAwake() override {
    clock.Advance(cost);
    log.push_back(name);
    return --slices <= 0;
  }
  ManualClock& clock;
  int slices;
  double cost;
  std::vector<std::string>& log;
  std::string name;
};

TEST_F(SingletonTest, AsyncAwakeRunsOldestFirstWithinTheFrameBudget) {
  Object::Create("Loader")->Add<AsyncAwakeLoader>();
  std::vector<std::string> log;
  Object::Create("A")->Add<Sliced>(clock, 2, 0.004, log, "a");
  auto b = Object::Create("B")->Add<Sliced>(clock, 1, 0.004, log, "b");
  Object::Create("C")->Add<Sliced>(clock, 1, 0.001, log, "c");
  EXPECT_FALSE(AsyncAwakeLoader::IsReady());
  Step();  // a at 0 ms, a again at 4 ms (done); at 8 ms the 7 ms budget is spent
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
  Object::Destroy(b->OwnerRef());  // a destroyed behaviour leaves the queue
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "c"}));
  EXPECT_TRUE(AsyncAwakeLoader::IsReady());
}

// A behaviour that waits for something else answers false at no cost: with the clock standing still
// the frame still ends, and it is asked once a frame until it is done.
TEST_F(SingletonTest, AsyncAwakeThatWaitsCostsOneStepAFrame) {
  Object::Create("Loader")->Add<AsyncAwakeLoader>();
  std::vector<std::string> log;
  Object::Create("W")->Add<Sliced>(clock, 3, 0.0, log, "w");
  Object::Create("C")->Add<Sliced>(clock, 1, 0.0, log, "c");
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"w"}));
  Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"w", "w", "w", "c"}));
  EXPECT_TRUE(AsyncAwakeLoader::IsReady());
}

}  // namespace
}  // namespace dravik
