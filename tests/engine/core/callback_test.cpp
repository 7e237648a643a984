#include <gtest/gtest.h>

#include <vector>

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

using testing::WorldTest;

class Listener : public Component {
 public:
  void OnValue(int v) { values.push_back(v); }
  std::vector<int> values;
};

class Callbacks : public WorldTest {};

TEST_F(Callbacks, ACallbackWhoseOwnerHasGoneIsNeverCalled) {
  auto obj = Object::Create("L");
  auto listener = obj->Add<Listener>();
  Callback<int> cb = listener->Bind(&Listener::OnValue);
  cb(1);
  EXPECT_EQ(listener->values.size(), 1u);
  Object::Destroy(obj);
  EXPECT_TRUE(cb.IsDead());
  cb(2);  // must not touch the dead listener
  Step();
  cb(3);
}

TEST_F(Callbacks, ListenersMayComeAndGoDuringDelivery) {
  Event<int> event;
  std::vector<std::string> heard;
  Event<int>::Id second = 0;
  event.Add([&](int) {
    heard.push_back("first");
    event.Remove(second);
    event.Add([&](int) { heard.push_back("added"); });
  });
  second = event.Add([&](int) { heard.push_back("second"); });
  event.Invoke(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  heard.clear();
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST_F(Callbacks, RemovingByOwnerAndMethod) {
  auto a = Object::Create("A")->Add<Listener>();
  auto b = Object::Create("B")->Add<Listener>();
  Event<int> event;
  event.Add(a->Bind(&Listener::OnValue));
  event.Add(b->Bind(&Listener::OnValue));
  event.Add(a->Bind([&](int v) { a->values.push_back(v * 10); }));
  event.Remove(a.Get(), &Listener::OnValue);
  event.Invoke(1);
  EXPECT_EQ(a->values, (std::vector<int>{10}));
  EXPECT_EQ(b->values, (std::vector<int>{1}));
  event.RemoveOwner(a.Get());
  Object::Destroy(b->OwnerRef());
  event.Invoke(2);
  EXPECT_EQ(a->values.size(), 1u);
  EXPECT_EQ(event.Count(), 0u);
}

TEST_F(Callbacks, AThrowingListenerDoesNotStopTheOthers) {
  Event<> event;
  int calls = 0;
  event.Add([] { throw std::runtime_error("listener failed"); });
  event.Add([&] { ++calls; });
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(CaughtExceptionCount(), 1);
  ResetCaughtExceptionCount();
}

}  // namespace
}  // namespace dravik
