/*
 * Drives an object tree and its components through world frames and checks lifecycle hooks,
 * destruction, transforms, searches, step order and scene loads. Awake, OnEnable, OnDisable and
 * OnDestroy run inside the call that causes them, while Start and the updates wait for a Step of
 * the fixture. Components report through one shared journal, so the order of events can be
 * compared across objects and with the scene builder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

using testing::WorldTest;

// Shared by the components and the test bodies. It outlives a single test, so SetUp has to empty
// it first.
std::vector<std::string> journal;

// Writes lifecycle hooks to the journal under its tag but only counts the per-frame steps, so
// journal.back() stays the latest lifecycle event however many frames have run.
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
  void Awake() override { journal.push_back(tag + ".Awake"); }
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
  std::string tag;
  int updates = 0;
  int fixedUpdates = 0;
};

class SceneObjects : public WorldTest {
 protected:
  void SetUp() override { journal.clear(); }
};

TEST_F(SceneObjects, HooksRunInOrderAndAwakeWaitsForActivation) {
  auto obj = Object::CreateInactive("Hidden");
  auto rec = obj->Add<Recorder>("a");
  EXPECT_TRUE(journal.empty());
  // Activation runs the Awake that was held back, then OnEnable, before it returns. Start comes
  // with the next frame, and the first Update follows it in that same frame, so updates is already
  // 1 after one Step.
  obj->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Step();
  EXPECT_EQ(journal.back(), "a.Start");
  EXPECT_EQ(rec->updates, 1);
  rec->SetEnabled(false);
  Step();
  EXPECT_EQ(rec->updates, 1);
  EXPECT_EQ(journal.back(), "a.OnDisable");
}

TEST_F(SceneObjects, DestroyDetachesAtOnceKillsRefsAndFreesLater) {
  auto parent = Object::Create("Parent");
  auto child = Object::Create("Child", parent);
  auto rec = child->Add<Recorder>("c");
  EXPECT_EQ(parent->ChildCount(), 1u);
  // The hooks run and the parent lets go before Destroy returns. Refs to the object and to its
  // components turn false at the same moment, and using one throws instead of reaching a dead
  // object.
  Object::Destroy(child);
  EXPECT_EQ(parent->ChildCount(), 0u);
  EXPECT_FALSE(child);
  EXPECT_FALSE(rec);
  EXPECT_TRUE(child.IsDestroyed());
  EXPECT_THROW(child->Name(), DeadRefError);
  EXPECT_EQ(journal.back(), "c.OnDestroy");
  Object::Destroy(child);  // twice is harmless
  Step();

  // A destroyed component leaves the count at once, and its slot at the frame's end.
  auto host = Object::Create("Host");
  // Each round adds two and destroys one, so the count goes 1, 2, 3. In the first round the dead
  // "a" still holds the slot before "b", and Get has to step over it.
  for (int round = 0; round < 3; ++round) {
    auto a = host->Add<Recorder>("a");
    host->Add<Recorder>("b");
    Object::Destroy(Ref<Component>(a));
    EXPECT_EQ(host->ComponentCount(), static_cast<size_t>(round + 1));
    EXPECT_EQ(host->Get<Recorder>()->tag, "b");
    Step();
  }
  EXPECT_EQ(host->GetAll<Recorder>().size(), 3u);
}

TEST_F(SceneObjects, DeactivatingAParentDisablesDescendantsAndStopsTheirSteps) {
  auto root = Object::Create("Root");
  auto child = Object::Create("Child", root);
  auto rec = child->Add<Recorder>("c");
  Step();
  // Only the root's own flag changes. The child keeps ActiveSelf true, which is why it comes back
  // with its parent without a call of its own: one update before, none in the three hidden frames,
  // one after.
  root->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(journal.back(), "c.OnDisable");
  Step(3);
  EXPECT_EQ(rec->updates, 1);
  root->SetActive(true);
  Step();
  EXPECT_EQ(rec->updates, 2);
}

TEST_F(SceneObjects, TransformsComposeThroughParents) {
  auto root = Object::Create("Root");
  root->SetLocalPosition({10, 0, 0});
  root->SetLocalRotation(Euler(0, 90, 0));
  auto child = Object::Create("Child", root);
  // A yaw of 90 turns the child's local (0, 0, 1) into (1, 0, 0); the root's 10 on x makes 11.
  child->SetLocalPosition({0, 0, 1});
  Vec3 p = child->Position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // With true the world pose is kept, so the local values must take over what the parent gave.
  child->SetParent({}, true);
  EXPECT_NEAR(child->Position().x, 11, 1e-4);
  EXPECT_LT(Angle(child->Rotation(), Euler(0, 90, 0)), 0.01f);
  uint64_t v = child->TransformVersion();
  child->SetPosition({0, 0, 0});
  EXPECT_NE(child->TransformVersion(), v);
}

// The world turn is kept beside the world matrix: whichever is read first, a later turn of the object,
// its parent or a grandparent, or a new parent, must show in both.
TEST_F(SceneObjects, TheKeptWorldTurnFollowsEveryLevel) {
  auto root = Object::Create("Root");
  auto middle = Object::Create("Middle", root);
  auto leaf = Object::Create("Leaf", middle);
  middle->SetLocalRotation(Euler(0, 30, 0));
  leaf->SetLocalRotation(Euler(10, 0, 0));
  // The result is compared exactly, so the products and both Normalize calls must stay in this
  // order; another grouping would round differently.
  auto chain = [&] { return Normalize(Normalize(root->LocalRotation() * middle->LocalRotation()) * leaf->LocalRotation()); };
  // The third column of the matrix is where local +z points. No level is scaled here, so it has
  // length one and can be compared with Forward directly.
  auto agreesWithMatrix = [&] { return Magnitude(leaf->Forward() - Vec3(leaf->LocalToWorld()[2])) < 1e-5f; };
  EXPECT_EQ(leaf->Rotation(), chain());
  EXPECT_TRUE(agreesWithMatrix());
  root->SetLocalRotation(Euler(0, 0, 45));
  EXPECT_EQ(leaf->Rotation(), chain());
  (void)leaf->Position();  // the matrix first this time
  middle->SetLocalPose({1, 2, 3}, Euler(0, -70, 5));
  (void)leaf->Position();
  EXPECT_EQ(leaf->Rotation(), chain());
  EXPECT_TRUE(agreesWithMatrix());
  // A world turn is stored by way of a local one and multiplied back, which rounds, so from here
  // on angles are compared with a tolerance.
  leaf->SetRotation(Euler(5, 5, 5));
  EXPECT_LT(Angle(leaf->Rotation(), Euler(5, 5, 5)), 0.01f);
  Quat before = leaf->Rotation();
  leaf->SetParent(root, true);
  EXPECT_LT(Angle(leaf->Rotation(), before), 0.01f);
  middle->SetLocalRotation(Euler(0, 90, 0));  // no longer above the leaf
  EXPECT_LT(Angle(leaf->Rotation(), before), 0.01f);
  EXPECT_TRUE(agreesWithMatrix());
}

TEST_F(SceneObjects, InverseTransformPointUndoesTheWholeChain) {
  // Turned and unevenly scaled levels, so that the chain shears: the inverse must match the matrix's.
  auto root = Object::Create("Root");
  root->SetLocalPose({10, -2, 5}, Euler(0, 35, 10));
  root->SetLocalScale({2, 1, 0.5f});
  auto middle = Object::Create("Middle", root);
  middle->SetLocalPose({1, 2, 3}, Euler(20, -60, 0));
  middle->SetLocalScale({1, 3, 1});
  auto leaf = Object::Create("Leaf", middle);
  leaf->SetLocalPose({-4, 0, 1}, Euler(0, 0, 75));
  // Each level has to be undone in turn: an uneven scale above a turned child cannot be written as
  // one position, turn and scale. The inverted matrix gives the expected point, and TransformPoint
  // must lead back to the start.
  for (Vec3 p : {Vec3(0), Vec3(1, 2, 3), Vec3(-50, 7, 120)}) {
    Vec3 local = leaf->InverseTransformPoint(p);
    Vec3 expected = Vec3(glm::inverse(leaf->LocalToWorld()) * Vec4(p, 1));
    EXPECT_LT(Magnitude(local - expected), 1e-3f) << p.x << " " << p.y << " " << p.z;
    EXPECT_LT(Magnitude(leaf->TransformPoint(local) - p), 1e-3f);
  }
}
// A scale of 0 has no inverse, so working out local values from world ones would divide by zero.
// The cases flatten three axes, one and two; the results need only be finite, since no exact
// answer exists.
TEST_F(SceneObjects, AZeroScaleParentNeverGivesNaN) {
  auto parent = Object::Create("Parent");
  parent->SetLocalPosition({1, 0, 0});
  parent->SetLocalRotation(Euler(0, 90, 0));
  auto child = Object::Create("Child", parent);
  auto loose = Object::Create("Loose");
  loose->SetPosition({0, 0, 5});
  auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  for (Vec3 scale : {Vec3(0), Vec3(0, 1, 1), Vec3(2, 0, 2)}) {
    parent->SetLocalScale(scale);
    child->SetPosition({3, 4, 5});
    EXPECT_TRUE(finite(child->LocalPosition()));
    EXPECT_TRUE(finite(parent->InverseTransformPoint({1, 2, 3})));
    loose->SetParent(parent, true);
    EXPECT_TRUE(finite(loose->LocalPosition()));
    EXPECT_TRUE(finite(loose->LocalScale()));
    loose->SetParent({}, false);
    parent->SetLocalScale(Vec3(1));
    // Values stored while the parent was flat must still be usable once its scale is back to 1; a
    // NaN kept in the local position would show up here.
    EXPECT_TRUE(finite(child->Position()));
  }
  parent->SetLocalScale(Vec3(2));
  child->SetPosition({3, 4, 5});  // an ordinary scale still inverts exactly
  EXPECT_NEAR(child->Position().y, 4, 1e-4);
}

TEST_F(SceneObjects, SiblingOrderAndSearch) {
  auto root = Object::Create("Root");
  Object::Create("A", root);
  auto b = Object::Create("B", root);
  auto deep = Object::Create("Deep", b);
  deep->Add<Recorder>("d");
  b->SetSiblingIndex(99);  // past the end means last
  EXPECT_EQ(b->SiblingIndex(), 1);
  b->SetAsFirstSibling();
  EXPECT_EQ(root->Child(0), b);
  // Find follows a path of names from the object, while FindDeep looks for a bare name at any
  // depth.
  EXPECT_EQ(root->Find("B/Deep"), deep);
  EXPECT_EQ(root->FindDeep("Deep"), deep);
  EXPECT_TRUE(root->GetInChildren<Recorder>());
  // Deep itself stays switched on, but its parent is now hidden, so only the search that includes
  // inactive objects finds its component.
  b->SetActive(false);
  EXPECT_FALSE(root->GetInChildren<Recorder>());
  EXPECT_TRUE(root->GetInChildren<Recorder>(true));
  // Deep lies below root, so this would close the tree into a loop; it is refused with an error.
  EXPECT_THROW(root->SetParent(deep), EngineError);
}

TEST_F(SceneObjects, ActiveOnlySearchLooksBelowTheStartObjectOnly) {
  struct Piece : Component {};
  // A hidden driver whose part is active itself and holds an active and a hidden piece.
  auto driver = Object::CreateInactive("Driver");
  driver->Add<Piece>();
  auto part = Object::Create("Part", driver);
  auto shown = Object::Create("Shown", part);
  auto shownPiece = shown->Add<Piece>();
  auto hidden = Object::Create("Hidden", part);
  hidden->Add<Piece>();
  hidden->SetActive(false);
  Object::Create("Below", hidden)->Add<Piece>();

  // The driver above is hidden, so nothing here is active in the hierarchy, yet Shown counts: only
  // the flags below the start object matter. Shown, Hidden and Below make 3 with inactive objects;
  // the driver's own piece makes 4 further down.
  EXPECT_EQ(part->GetInChildren<Piece>(), shownPiece);
  EXPECT_EQ(part->GetAllInChildren<Piece>().size(), 1u);
  EXPECT_EQ(part->GetAllInChildren<Piece>(true).size(), 3u);
  EXPECT_EQ(part->FindDeep("Below", false), Ref<Object>());
  EXPECT_FALSE(driver->GetInChildren<Piece>());  // the start object itself is hidden
  EXPECT_EQ(driver->GetAllInChildren<Piece>(true).size(), 4u);

  // Up: with inactive objects, or only those active in the hierarchy.
  auto activeRoot = Object::Create("ActiveRoot");
  auto rootPiece = activeRoot->Add<Piece>();
  driver->SetParent(activeRoot);
  EXPECT_EQ(shown->GetInParent<Piece>(), shownPiece);
  // Upwards the whole hierarchy counts. The hidden driver makes Shown inactive too, so its own
  // piece is passed over and the search climbs to ActiveRoot. Once the driver is on, the nearest
  // piece wins again.
  EXPECT_EQ(shown->GetInParent<Piece>(false), rootPiece);
  driver->SetActive(true);
  EXPECT_EQ(shown->GetInParent<Piece>(false), shownPiece);
}

TEST_F(SceneObjects, ExecutionOrderAndFixedSteps) {
  struct Early : Component {
    int ExecutionOrder() const override { return -5; }
    void FixedUpdate() override { journal.push_back("early"); }
  };
  struct Late : Component {
    void FixedUpdate() override { journal.push_back("late"); }
  };
  auto obj = Object::Create("O");
  // Late is added first, so only the lower ExecutionOrder can put Early in front.
  obj->Add<Late>();
  obj->Add<Early>();
  // The small extra keeps rounding from leaving the frame just short of a fixed step.
  Step(1, 1.0 / 45.0 + 1e-6);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[journal.size() - 2], "early");
  EXPECT_EQ(journal.back(), "late");
  journal.clear();
  Time::SetScale(0);
  Step(10);
  EXPECT_TRUE(journal.empty());  // no fixed step at time scale 0
}

TEST_F(SceneObjects, SingleLoadDestroysOldSceneBeforeNewCreationAndKeepsPersistentObjects) {
  world.Scenes().Register("Next", [](Scene&) {
    journal.push_back("build Next");
    Object::Create("NewRoot")->Add<Recorder>("n");
  });
  auto keep = Object::Create("Keep");
  keep->Add<Recorder>("k");
  world.Scenes().KeepAcrossLoads(keep);
  Object::Create("Old")->Add<Recorder>("o");
  journal.clear();
  struct Loader : Component {
    void Update() override {
      if (!done) World::Get().Scenes().Load("Next");  // from inside a callback: runs next frame
      done = true;
    }
    bool done = false;
  };
  Object::Create("Loader")->Add<Loader>();
  // The first Step only records the request made in Update, so "Test" is still active. The second
  // performs the load: it destroys the old objects, then runs the builder.
  Step();
  EXPECT_EQ(world.Scenes().ActiveName(), "Test");
  Step();
  EXPECT_EQ(world.Scenes().ActiveName(), "Next");
  auto oldDestroyed = std::find(journal.begin(), journal.end(), "o.OnDestroy");
  auto built = std::find(journal.begin(), journal.end(), "build Next");
  ASSERT_NE(oldDestroyed, journal.end());
  EXPECT_LT(oldDestroyed, built);
  EXPECT_TRUE(keep);
  EXPECT_TRUE(world.FindByName("NewRoot"));
  EXPECT_FALSE(world.FindByName("Old"));
}

TEST_F(SceneObjects, AnExceptionInAHookIsCaughtAndCounted) {
  struct Throws : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  Object::Create("T")->Add<Throws>();
  // Two frames give two exceptions, so a component that throws is still called in the next frame.
  Step(2);
  EXPECT_EQ(CaughtExceptionCount(), 2);
  ResetCaughtExceptionCount();
}

}  // namespace
}  // namespace dravik
