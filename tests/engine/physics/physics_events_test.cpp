/*
 * Checks the trigger and collision events that colliders send when objects are moved, deactivated
 * or destroyed. A Listener added beside a collider turns its events into short texts; a test
 * changes the scene, runs steps, then takes the log and compares it. At least one step runs
 * between a change and the reading of a log, so that the change can be noticed and sent. Several
 * tests listen on both sides of a contact, since each side gets its own event naming the other.
 */
#include <gtest/gtest.h>

#include "support/physics_fixture.h"

namespace dravik::testing {
namespace {

using PhysicsEvents = PhysicsTest;

// The other side's name; a destroyed one reports its exit with a dead reference.
std::string NameOf(const Ref<Collider>& c) { return c ? c->Owner().Name() : "gone"; }

// Records what a collider hears, by name of the other object.
class Listener : public Component {
 public:
  // The collider is looked up here, so it has to be on the object before the Listener is added.
  void Awake() override {
    auto c = Get<Collider>();
    c->onTriggerEnter += Bind([this](Ref<Collider> other) { log.push_back("enter " + NameOf(other)); });
    c->onTriggerExit += Bind([this](Ref<Collider> other) { log.push_back("exit " + NameOf(other)); });
    c->onCollisionEnter += Bind([this](const Collision& hit) {
      log.push_back("begin " + NameOf(hit.collider));
      first = hit;
    });
    c->onCollisionStay += Bind([this](const Collision&) { ++stays; });
    c->onCollisionExit += Bind([this](const Collision& hit) { log.push_back("end " + NameOf(hit.collider)); });
  }
  // Hands over the log and leaves it empty, so the next check sees only what came since this one.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  // The contact from the latest begin; another begin overwrites it.
  Collision first;
  int stays = 0;
};

using Log = std::vector<std::string>;

TEST_F(PhysicsEvents, TeleportSendsExitsThenEntersAtTheNewPlace) {
  auto mud = Box({0, 0, 0}, {4, 4, 4}, true, "Mud");
  Box({50, 0, 0}, {4, 4, 4}, true, "Water");
  auto body = Ball({0, 0, 0});
  // Without gravity the ball stays at the centre of the mud until the test moves it.
  body->SetUseGravity(false);
  auto heard = body->Owner().Add<Listener>();
  auto mudHeard = mud->Add<Listener>();
  Steps(1);
  EXPECT_EQ(heard->TakeLog(), Log{"enter Mud"});
  EXPECT_EQ(mudHeard->TakeLog(), Log{"enter Ball"});
  Steps(5);
  // Staying inside sends no further enters.
  EXPECT_EQ(heard->TakeLog(), Log{});

  body->SetPosition({50, 0, 0});
  Steps(1);
  Log log = heard->TakeLog();
  // Sorted, so the check is about which events came in this step and not about their order.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Log{"enter Water", "exit Mud"}));
  EXPECT_EQ(mudHeard->TakeLog(), Log{"exit Ball"});
}

// The wheel has a collider but no Rigidbody: moving its object alone must be enough for the
// triggers to notice each other.
TEST_F(PhysicsEvents, TriggersMovedByTransformsMeetTriggers) {
  auto zone = Box({0, 0, 0}, {2, 2, 2}, true, "Zone");
  auto zoneHeard = zone->Add<Listener>();
  auto wheel = Object::Create("Wheel");
  wheel->SetPosition({10, 0, 0});
  auto sensor = wheel->Add<SphereCollider>();
  sensor->SetTrigger(true);
  auto wheelHeard = wheel->Add<Listener>();
  Steps(2);
  EXPECT_EQ(wheelHeard->TakeLog(), Log{});

  wheel->SetPosition({0.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(wheelHeard->TakeLog(), Log{"enter Zone"});
  EXPECT_EQ(zoneHeard->TakeLog(), Log{"enter Wheel"});
  wheel->SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(wheelHeard->TakeLog(), Log{"exit Zone"});

  // Deactivated inside: the exit comes, then nothing more, even when it moves back in.
  wheel->SetPosition({0, 0, 0});
  Steps(1);
  // The exit is left from the move to x 10 above, where only the wheel's own log was taken.
  EXPECT_EQ(zoneHeard->TakeLog(), (Log{"exit Wheel", "enter Wheel"}));
  wheel->SetActive(false);
  Steps(1);
  EXPECT_EQ(zoneHeard->TakeLog(), Log{"exit Wheel"});
  wheel->SetPosition({0.2f, 0, 0});
  Steps(3);
  EXPECT_EQ(zoneHeard->TakeLog(), Log{});

  // Back on, then destroyed inside: the other side hears the exit.
  wheel->SetActive(true);
  Steps(1);
  EXPECT_EQ(zoneHeard->TakeLog(), Log{"enter Wheel"});
  Object::Destroy(wheel);
  Steps(1);
  // By the time the exit is sent the wheel's reference is dead, so NameOf gives "gone".
  EXPECT_EQ(zoneHeard->TakeLog(), Log{"exit gone"});
}

TEST_F(PhysicsEvents, ContactNormalsPointAtTheReceiverWithTheSolvedImpulse) {
  auto ground = Box({0, -0.5f, 0}, {20, 1, 20}, false, "Ground");
  auto groundHeard = ground->Add<Listener>();
  auto body = Ball({0, 3, 0}, 0.5f, 25);
  body->Get<SphereCollider>()->SetRestitution(0);
  auto heard = body->Owner().Add<Listener>();
  // Read before each step, so after the loop it holds the speed just before the step that made
  // contact.
  Vec3 lastVelocity(0);
  for (int i = 0; i < 90 && heard->log.empty(); ++i) {
    lastVelocity = body->Velocity();
    Steps(1);
  }
  ASSERT_EQ(heard->TakeLog(), Log{"begin Ground"});
  EXPECT_EQ(groundHeard->TakeLog(), Log{"begin Ball"});
  const Collision& mine = heard->first;
  ASSERT_GT(mine.pointCount, 0);
  for (auto& p : mine.Points()) EXPECT_GT(p.normal.y, 0.99f);
  for (auto& p : groundHeard->first.Points()) EXPECT_LT(p.normal.y, -0.99f);
  EXPECT_GT(mine.relativeVelocity.y, 0);  // the ground "comes up" at the falling ball
  // No bounce: the solved impulse takes the downward momentum away.
  float momentum = 25 * -(lastVelocity.y - 9.81f * Time::FixedDelta());
  // The ball falls 2.5 m and lands at about 7 m/s, which with a mass of 25 is a momentum of about
  // 175. The last step's gravity is added because lastVelocity was read before that step.
  EXPECT_NEAR(mine.impulse.y, momentum, momentum * 0.25f);
  EXPECT_NEAR(groundHeard->first.impulse.y, -mine.impulse.y, 1e-3f);
  // Impulse divided by mass is the change of velocity the body reports for the same step.
  EXPECT_NEAR(body->LastStepVelocityChange().y, mine.impulse.y / 25, 0.5f);

  Steps(10);
  // Ten steps in contact; one may pass without a stay.
  EXPECT_GE(heard->stays, 9);
  body->SetPosition({0, 10, 0});
  Steps(1);
  EXPECT_EQ(heard->TakeLog(), Log{"end Ground"});
}

// Destroys its own object when it first touches something.
class SelfDestruct : public Component {
 public:
  void Awake() override {
    Get<Collider>()->onCollisionEnter += Bind([this](const Collision&) {
      ++calls;
      Object::Destroy(OwnerRef());
    });
  }
  // Static, because the components are gone when the test reads the count. It outlives a test, so
  // the test sets it to zero first.
  static inline int calls = 0;
};

TEST_F(PhysicsEvents, DestroyingABodyInsideItsOwnContactIsSafe) {
  auto ground = Box({0, -0.5f, 0}, {20, 1, 20}, false, "Ground");
  auto groundHeard = ground->Add<Listener>();
  SelfDestruct::calls = 0;
  // Three balls, 2 m apart, destroy themselves within the same run of steps, while contacts are
  // being reported.
  for (int i = 0; i < 3; ++i) Ball({i * 2.0f, 1, 0})->Owner().Add<SelfDestruct>();
  Steps(60);
  EXPECT_EQ(SelfDestruct::calls, 3);
  Log log = groundHeard->TakeLog();
  // The ground still hears the living ball's name at the begin, and a dead reference at the end.
  EXPECT_EQ(std::count(log.begin(), log.end(), "begin Ball"), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "end gone"), 3);
  // A ball left at x 0 would be hit before the ground. A hit without a body means the ray reached
  // the static box.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10)->body);
}

}  // namespace
}  // namespace dravik::testing
