/*
 * Checks how Callback and Event behave when listeners are added, removed, destroyed or throw,
 * including while a delivery is running. A callback bound to a component stops working once its
 * owner is destroyed, and an event can drop listeners by id, by owner and method, or by owner
 * alone. Tests record calls in lists, so order is checked as well as number.
 */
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
  // Declared before the first listener because that listener captures it by reference; it holds
  // the real id by the time the event is invoked.
  Event<int>::Id second = 0;
  event.Add([&](int) {
    heard.push_back("first");
    event.Remove(second);
    event.Add([&](int) { heard.push_back("added"); });
  });
  second = event.Add([&](int) { heard.push_back("second"); });
  event.Invoke(1);
  // A removal counts at once, even for a listener still to come in this delivery, while an added
  // one waits for the next. The second Invoke adds yet another listener, so "added" is heard only
  // once there.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  heard.clear();
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

// The list is delivered in place: a delivery of the same event from inside one, a listener that
// removes itself while it runs, and a clear with a fresh listener during one keep their order.
TEST_F(Callbacks, NestedDeliveriesAndAClearDuringOne) {
  Event<int> event;
  std::vector<std::string> heard;
  Event<int>::Id self = 0;
  self = event.Add([&](int v) {
    heard.push_back("outer " + std::to_string(v));
    if (v == 1) event.Invoke(2);
    event.Remove(self);
  });
  event.Add([&](int v) { heard.push_back("last " + std::to_string(v)); });
  // Outer 1 starts a second delivery from inside itself: outer 2 removes the listener, then last 2
  // runs. Back in outer 1 the id is removed again without effect, and the first delivery goes on
  // to last 1.
  event.Invoke(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"outer 1", "outer 2", "last 2", "last 1"}));
  EXPECT_EQ(event.Count(), 1u);

  heard.clear();
  event.Add([&](int) {
    event.Clear();
    event.Add([&](int) { heard.push_back("after clear"); });
  });
  event.Invoke(3);
  // The listener that clears the event runs after "last 3", and the one it adds is not called
  // until the next Invoke.
  EXPECT_EQ(heard, (std::vector<std::string>{"last 3"}));
  heard.clear();
  event.Invoke(4);
  EXPECT_EQ(heard, (std::vector<std::string>{"after clear"}));
  EXPECT_EQ(event.Count(), 1u);
}

TEST_F(Callbacks, RemovingByOwnerAndMethod) {
  auto a = Object::Create("A")->Add<Listener>();
  auto b = Object::Create("B")->Add<Listener>();
  Event<int> event;
  event.Add(a->Bind(&Listener::OnValue));
  event.Add(b->Bind(&Listener::OnValue));
  event.Add(a->Bind([&](int v) { a->values.push_back(v * 10); }));
  // Removes only the binding of that method. The lambda belongs to the same owner but stays, so a
  // gets 1 x 10 = 10 and nothing else.
  event.Remove(a.Get(), &Listener::OnValue);
  event.Invoke(1);
  EXPECT_EQ(a->values, (std::vector<int>{10}));
  EXPECT_EQ(b->values, (std::vector<int>{1}));
  event.RemoveOwner(a.Get());
  Object::Destroy(b->OwnerRef());
  event.Invoke(2);
  EXPECT_EQ(a->values.size(), 1u);
  // RemoveOwner took a's lambda out, and b's binding went with its destroyed owner, so dead
  // listeners do not stay in the count.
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
  // The exception was expected, so the shared counter is set back and does not carry it any
  // further.
  ResetCaughtExceptionCount();
}

}  // namespace
}  // namespace dravik
