// A streamed car's life: its errors, ghost fading, effect texts, dirt and the still podium pose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "simulation/camera/game_camera.h"
#include "simulation/track/track_root.h"
#include "support/assets_fixture.h"
#include "support/world_fixture.h"
#include "toolbox/core/layers.h"
#include "visuals/car/car_material_config.h"
#include "visuals/car/car_visualization.h"
#include "visuals/driver/driver_visualization.h"
#include "visuals/race_context.h"
#include "visuals/world/road_guides.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// A rig with the car's nodes, and a body of one painted triangle.
constexpr const char* RIG = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "car", "children": [1, 2, 3, 4, 5, 6, 7]}, {"name": "BODY"},
    {"name": "WHEEL_LF", "translation": [-0.8, 0.4, 1.2]}, {"name": "WHEEL_LB", "translation": [-0.8, 0.4, -1.2]},
    {"name": "WHEEL_RF", "translation": [0.8, 0.4, 1.2]}, {"name": "WHEEL_RB", "translation": [0.8, 0.4, -1.2]},
    {"name": "DRIVER", "translation": [0, 0.5, 0]}, {"name": "EXHAUST", "translation": [0, 0.5, -1.4]}]})";
// The material's name matters: the fixture swaps it to make the wheel model, and the wheel test
// tells tyres from bodywork by it.
constexpr const char* BODY = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "body", "mesh": 0}], "materials": [{"name": "Paint"}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";

// A driver rig: a root and a short chain of the bones the moves turn.
constexpr const char* DRIVER = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "rig", "children": [1]}, {"name": "Hips", "children": [2]}, {"name": "Spine", "children": [3]},
    {"name": "Chest", "children": [4]}, {"name": "UpperArm_R"}]})";

// The race as the cars see it. No test moves `at` from the origin, so a car's distance from the
// player is simply the length of its own position.
struct Player : VisualRaceContext {
  Vec3 at{0};
  State RaceState() const override { return State::Race; }
  bool ThrottleEngaged() const override { return false; }
  void ReportNormalizedRpm(float) override {}
  std::optional<Vec3> LocalCarPosition() const override { return at; }
};

// Writes a small rig, body, wheel and driver to a temporary folder and opens them as an asset
// catalogue, so that cars stream through the real loading path. Tests call Stream for a finished
// car, feed it packets with Drive or SetUpdateData, then step the world and look at the result.
class CarLife : public testing::WorldTest {
 protected:
  CarLife() {
    root = fs::temp_directory_path() / ("dravik-carvis-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::ofstream(root / "rig.gltf") << RIG;
    std::ofstream(root / "body.gltf") << BODY;
    std::string wheel = BODY;
    // The wheel is the body's model under another material name. The name occurs once in the text,
    // so replacing the first match is enough.
    wheel.replace(wheel.find("Paint"), 5, "Tyre");
    std::ofstream(root / "wheel.gltf") << wheel;
    std::ofstream(root / "driver.gltf") << DRIVER;
    auto catalogue = AssetCatalogue::Parse(R"({"entries": {
      "cars/test/combiner": {"path": "rig.gltf", "kind": "model"},
      "cars/test/body": {"path": "body.gltf", "kind": "model"},
      "cars/test/wheel": {"path": "wheel.gltf", "kind": "model"},
      "drivers/male/rig": {"path": "driver.gltf", "kind": "model"}}})",
                                           root);
    assets.Open(world, std::move(catalogue).Value(), {.keepAcrossLoads = false});  // the cars hold theirs to the end
    // The context is registered by address, so it has to be withdrawn before this fixture's
    // members go.
    VisualRaceContext::SetCurrent(&player);
  }
  ~CarLife() override {
    // Must come before `player` is destroyed, or the current context would point at a dead object.
    VisualRaceContext::SetCurrent(nullptr);
    fs::remove_all(root);
  }
  // Streams a car with a body and, if asked, four wheels. Loading runs as a task, so the world is
  // stepped until the car says it is initialized, for 200 steps at most. A car that failed or
  // never finished is returned all the same: tests have to check StreamingError or Initialized
  // themselves.
  Ref<CarVisualization> Stream(CarVisualization::Racer racer, std::string combiner = "cars/test/combiner", bool wheels = false) {
    DataCarAssembly assembly;
    assembly.id = "TEST";
    assembly.combiner = std::move(combiner);
    DataAssemblyPoint body;
    body.attachTarget = "BODY";
    body.availablePrefabs = {"cars/test/body"};
    assembly.assemblyPoints = {body};
    if (wheels)
      for (auto slot : {"WHEEL_LF", "WHEEL_LB", "WHEEL_RF", "WHEEL_RB"}) {
        DataAssemblyPoint wheel;
        wheel.attachTarget = slot;
        wheel.availablePrefabs = {"cars/test/wheel"};
        assembly.assemblyPoints.push_back(wheel);
      }
    auto car = Object::Create("Car")->Add<CarVisualization>();
    car->StartTask(car->task_Initialize(assembly, std::move(racer)));
    for (int i = 0; i < 200 && !car->Initialized(); ++i) Step(1);
    Step(2);
    return car;
  }
  // Sends one packet, which stays in force until the next one: the dirt test sends a speed once
  // and then lets nine seconds pass. The car's object is not moved here, so a test that needs it
  // elsewhere sets its position too.
  void Drive(const Ref<CarVisualization>& car, Vec3 at, Vec3 velocity, bool airborne = false) {
    VisualizationPacket p;
    p.common.physicsPosition = at;
    p.common.physicsVelocity = velocity;
    p.common.airborne = airborne;
    car->SetUpdateData(p);
  }

  fs::path root;
  testing::WorldAssets assets;
  Player player;
};

// A missing rig still ends in Initialized, with the reason in StreamingError, so whoever waits for
// the car is released. Every call after that runs on a car without its model and has to get
// through, leaving no collider points and no speed.
TEST_F(CarLife, AMissingRigIsReportedAndTheCarStaysSafeToUse) {
  auto car = Stream({}, "cars/test/none");
  ASSERT_TRUE(car->Initialized());
  EXPECT_EQ(car->StreamingError(), "Failed to load combiner cars/test/none, asset was not found!");
  Drive(car, {1, 0, 0}, {10, 0, 0});
  car->OnLand(3);
  car->ResetVisualization();
  car->PrepareForStaticDisplay();
  Step(2);
  EXPECT_TRUE(car->ColliderPoints().empty());
  EXPECT_EQ(car->CurrentSpeed(), 0);
}

// The player's car takes over the road's tagged line and the track's edges: the line follows the
// readings while it is shown; hidden, it stays off, and the edges warn all the same.
TEST_F(CarLife, ThePlayersRoadGuidesFollowTheReadings) {
  // The road's line and both edges start switched off, so whatever is enabled later was enabled by
  // the car's guides.
  auto plain = std::make_shared<Material>(Shader::FromSource("plain", ""), "plain");
  auto road = Object::Create("Road");
  road->SetTag("RoadFeedback");
  auto line = road->Add<MeshRenderer>(shapes::Box(), plain);
  line->SetEnabled(false);  // the track leaves it off until a line shows it
  auto left = Object::Create("Left");
  left->Add<MeshRenderer>(shapes::Box(), plain)->SetEnabled(false);
  auto right = Object::Create("Right");
  right->Add<MeshRenderer>(shapes::Box(), plain)->SetEnabled(false);
  auto edges = Object::Create("Edges")->Add<VisualTrackEdges>();
  edges->Editor_AssignLimits(left, right);
  edges->Initialize();

  auto car = Object::Create("Car")->Add<CarVisualization>();
  car->InitializeRoadGuides(false);
  // The second call is deliberate: it has to find the first call's driveline and not add another.
  car->InitializeRoadGuides(false);
  ASSERT_TRUE(car->Driveline());
  EXPECT_EQ(car->Owner().GetAllInChildren<VisualDriveline>(true).size(), 1u) << "made once";
  auto guide = car->Driveline();
  ASSERT_TRUE(guide->defaultTexture && guide->driftTexture && guide->boostTexture);
  RoadGuideReadings r;
  // A lane of -0.85 lies near the left edge and must light that edge alone; 0.2 further down
  // lights neither, and 0.9 the right one. The lateral value has to arrive unchanged in the
  // material's _Offset.y.
  r.lineShown = true;
  r.lane = -0.85f;
  r.lateral = 0.425f;
  r.splinePosition = 0.3f;
  car->RefreshRoadGuides(r);
  EXPECT_TRUE(line->Enabled());
  // The road's renderer must hold the guide's very own material, not a copy, or the texture and
  // offset set on the guide would never show on the road.
  ASSERT_EQ(line->SharedMaterial(), guide->FeedbackMat());
  auto& m = *guide->FeedbackMat();
  EXPECT_EQ(m.GetTexture("_BaseMap"), guide->defaultTexture);
  EXPECT_NEAR(m.GetVector("_Offset").y, 0.425f, 1e-5f);
  EXPECT_TRUE(edges->LeftRenderer()->Enabled());
  EXPECT_FALSE(edges->RightRenderer()->Enabled());
  r.drifting = r.inCorner = true;
  car->RefreshRoadGuides(r);
  EXPECT_EQ(m.GetTexture("_BaseMap"), guide->driftTexture);
  // Two things change at once: the line is hidden, and the lane of 0.2 is far enough from the left
  // edge to end its warning.
  r.lineShown = false;
  r.lane = 0.2f;
  car->RefreshRoadGuides(r);
  EXPECT_FALSE(line->Enabled());
  EXPECT_FALSE(edges->LeftRenderer()->Enabled());

  // A second car whose guides are made hidden. Asking for the line with lineShown must not bring
  // it up, while the edge warning still works.
  auto hidden = Object::Create("Hidden")->Add<CarVisualization>();
  hidden->InitializeRoadGuides(true);
  EXPECT_FALSE(hidden->Driveline()->Enabled());
  r.lineShown = true;
  r.lane = 0.9f;
  hidden->RefreshRoadGuides(r);
  EXPECT_FALSE(line->Enabled());
  EXPECT_TRUE(edges->RightRenderer()->Enabled());
}

// Each wheel is built with materials of its own; the car's four share one copy, so that they get
// dirty together and the renderer draws them as one.
TEST_F(CarLife, TheFourWheelsShareTheirMaterials) {
  auto car = Stream({}, "cars/test/combiner", true);
  ASSERT_EQ(car->StreamingError(), std::nullopt);
  // Collects addresses, not names: four wheels with equal but separate materials would give a set
  // of four.
  std::set<const Material*> tyres;
  int wheels = 0;
  // The material name picks out the wheels, as the body's material is called Paint.
  for (auto& r : car->Owner().GetAllInChildren<MeshRenderer>())
    if (!r->materials.empty() && r->materials[0] && r->materials[0]->Name() == "Tyre") {
      ++wheels;
      tyres.insert(r->materials[0].get());
    }
  // Without this count, a car that lost three of its wheels would also show a single material and
  // pass.
  EXPECT_EQ(wheels, 4);
  EXPECT_EQ(tyres.size(), 1u);
}

TEST_F(CarLife, AGhostFadesInAsItLeavesThePlayer) {
  CarVisualization::Racer ghost;
  ghost.ghost = true;
  auto car = Stream(ghost);
  ASSERT_EQ(car->StreamingError(), std::nullopt);
  ASSERT_TRUE(car->GhostMaterial());
  // The cases fit a straight ramp from 1.5 m to 5.5 m, flat on both sides: at 3.5 m, (3.5 - 1.5) /
  // 4 gives an alpha of 0.5. With the player at the origin, x is the distance.
  const struct {
    float metres, alpha;
  } cases[] = {{1, 0}, {1.5f, 0}, {3.5f, 0.5f}, {5.5f, 1}, {40, 1}};
  for (auto& c : cases) {
    Drive(car, {c.metres, 0, 0}, {0, 0, 0});
    Step(1);
    EXPECT_NEAR(car->GhostMaterial()->GetFloat("_Alpha"), c.alpha, 1e-5f) << c.metres << " m";
  }
  // The empty check comes first, so the list is indexed only if it has an entry.
  EXPECT_TRUE(car->Customizers().empty() || !car->Customizers()[0]->IsLoading());
}

TEST_F(CarLife, ChoicesMadeWhileStreamingLieOverTheRacersOwnAndLaterOnesReplaceThem) {
  using T = CustomizationType;
  CarVisualization::Racer racer;
  racer.customizations = {{T::PaintColor, "PAINT_A"}, {T::Decal, "DECAL_A"}};
  // Built by hand because Stream returns only after loading has ended, and this test has to make a
  // choice before that.
  DataCarAssembly assembly;
  assembly.combiner = "cars/test/combiner";
  DataAssemblyPoint body;
  body.attachTarget = "BODY";
  body.availablePrefabs = {"cars/test/body"};
  assembly.assemblyPoints = {body};
  auto car = Object::Create("Car")->Add<CarVisualization>();
  car->StartTask(car->task_Initialize(assembly, racer));
  // No step has run since the task was started, so this choice arrives while the car is still
  // loading.
  car->SetCustomizations({{T::Decal, "DECAL_B"}});
  for (int i = 0; i < 200 && !car->Initialized(); ++i) Step(1);
  ASSERT_EQ(car->StreamingError(), std::nullopt);
  ASSERT_FALSE(car->Customizers().empty());
  // The two sets are merged by type: DECAL_B replaces DECAL_A, and PAINT_A stays because the new
  // choice says nothing about paint.
  EXPECT_EQ(car->Customizers()[0]->CurrentCustomizations(),
            (CarCustomizer::Choices{{T::PaintColor, "PAINT_A"}, {T::Decal, "DECAL_B"}}));
  // Once the car stands, a choice is the whole look.
  car->SetCustomizations({{T::PaintColor, "PAINT_C"}});
  // The new set has no decal, so DECAL_B must be gone and not merged in as it was during loading.
  EXPECT_EQ(car->Customizers()[0]->CurrentCustomizations(), (CarCustomizer::Choices{{T::PaintColor, "PAINT_C"}}));
}

// A tag is active when the racer has a name and is not the local player. The last case is an
// ordinary opponent with an empty name, which gets no tag.
TEST_F(CarLife, NameTagsShowOverOpponentsAndGhostsButNotOverThePlayer) {
  const struct {
    bool local, remote, ghost;
    const char* name;
    bool shown;
  } cases[] = {{true, false, false, "Me", false},   {false, false, false, "Bot", true},
               {false, true, false, "Peer", true},  {false, false, true, "Ghost", true},
               {false, false, false, "", false}};
  for (auto& c : cases) {
    CarVisualization::Racer racer;
    racer.localPlayer = c.local;
    racer.remote = c.remote;
    racer.ghost = c.ghost;
    racer.name = c.name;
    auto car = Stream(racer);
    EXPECT_EQ(car->NameTag()->Owner().ActiveSelf(), c.shown) << c.name;
    // Each case's car is removed before the next is streamed, so that only one stands in the world
    // at a time.
    Object::Destroy(car->OwnerRef());
    Step(1);
  }
  // A name is the player's own text: markup in it is shown as typed.
  CarVisualization::Racer tagged;
  tagged.remote = true;
  tagged.name = "<color=red>Peer</color>";
  auto car = Stream(tagged);
  EXPECT_EQ(car->NameTag()->Text(), tagged.name);
  // The typed name has 23 characters. Read as markup it would leave only the four letters of Peer,
  // too few quads to pass.
  EXPECT_GE(car->NameTag()->Layout().quads.size(), tagged.name.size()) << "every character drawn";
}

// The dark plate behind a name goes with the name: where the camera step holds a tag back, for
// distance or because a nearer tag covers it, no empty plate is left.
TEST_F(CarLife, ANameHeldBackLeavesNoPlate) {
  auto cameraObject = Object::Create("RaceCamera");
  auto game = cameraObject->Add<GameCamera>();
  auto eye = Object::Create("Scene", cameraObject);
  // The camera sits on a child of the object with GameCamera, and the test places that child
  // itself.
  game->Setup(eye->Add<Camera>(), {}, false);
  auto opponent = [&](const char* name) {
    CarVisualization::Racer racer;
    racer.remote = true;
    racer.name = name;
    return Stream(racer);
  };
  auto near = opponent("Near"), far = opponent("Far");
  // Gives an empty reference if the tag has no background node, so that the assertion below fails
  // cleanly where a direct Get would follow a null reference.
  auto plate = [](const Ref<CarVisualization>& car) {
    auto object = car->NameTag()->Owner().Find("NameTagBackground");
    return object ? object->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
  };
  ASSERT_TRUE(plate(near) && plate(far));
  // The eye stands at z -15 and looks along z. The first pair is 4 m to either side at equal
  // depth; in the second both are on the line of sight, 15 m and 21 m away; in the third the far
  // car is 95 m down the z axis.
  const struct {
    const char* what;
    Vec3 nearAt, farAt;
    bool nearShown, farShown;
  } cases[] = {
      {"side by side, both read", {-4, 0, 0}, {4, 0, 0}, true, true},
      {"one behind the other: the nearer reads", {0, 0, 0}, {0, 0, 6}, true, false},
      {"beyond the names' reach", {-4, 0, 0}, {4, 0, 80}, true, false},
  };
  for (const auto& c : cases) {
    // The object is moved and the packet sent with the same position, so that the node and the
    // car's own data agree.
    for (auto [car, at] : {std::pair{near, c.nearAt}, std::pair{far, c.farAt}}) {
      car->Owner().SetPosition(at);
      Drive(car, at, Vec3(0));
    }
    eye->SetPosition({0, 2, -15});
    eye->SetRotation(LookRotation(axis::FORWARD, axis::UP));
    // The tag's height is read just below, so a step with the new positions has to run first.
    Step(1);
    // Level with the names, so that one behind the other is hidden by it.
    eye->SetPosition({0, near->NameTag()->Owner().Position().y, -15});
    Step(3);
    // Tag and plate are checked separately for both cars, because a plate left enabled behind a
    // disabled name is the very case this test is for.
    EXPECT_EQ(near->NameTag()->Enabled(), c.nearShown) << c.what;
    EXPECT_EQ(far->NameTag()->Enabled(), c.farShown) << c.what;
    EXPECT_EQ(plate(near)->Enabled(), c.nearShown) << c.what;
    EXPECT_EQ(plate(far)->Enabled(), c.farShown) << c.what << ": the plate follows its name";
  }
}

// Texts start a second apart and last 1.2 s, so neighbours overlap for 0.2 s: the first runs from
// 0 to 1.2, the second from 1 to 2.2, the third from 2 to 3.2. The looks at about 0, 1, 1.5 and
// 2.1 s therefore find 1, 2, 1 and 2.
TEST_F(CarLife, EffectTextsQueueASecondApart) {
  auto car = Stream({});
  car->ShowEffect(3);
  car->ShowEffect(-2);
  car->ShowEffect(1);
  auto shown = [&] {
    int n = 0;
    // ActiveInHierarchy adds 0 or 1, so texts that exist but are switched off are not counted.
    for (auto& t : car->Owner().Find("EffectHolder")->GetAllInChildren<TextMesh>()) n += t->Owner().ActiveInHierarchy();
    return n;
  };
  // Each pops for CarEffectItem::POP_SECONDS (1.2 s).
  Step(1);
  EXPECT_EQ(shown(), 1);
  StepSeconds(1);
  EXPECT_EQ(shown(), 2) << "the second after a second";
  StepSeconds(0.5);
  EXPECT_EQ(shown(), 1) << "the first has ended";
  StepSeconds(0.6);
  EXPECT_EQ(shown(), 2) << "the third after two seconds";
}

// Dirt grows by 1/45 a second while driving on dirt, so 9 s give 0.2. Water takes it off at 0.2 a
// second: half a second leaves 0.1, and a further full second would go below zero but stops at
// exactly 0.
TEST_F(CarLife, PaintGathersDirtOnTheRoadAndWaterWashesItOff) {
  auto track = Object::Create("Track");
  auto surface = track->Add<TrackProperties>();
  surface->defaultSurfaceMaterial = MaterialType::Dirt;
  track->Add<CarMaterialConfig>()->dirtMaximum = 1;
  auto sphere = Object::Create("Sphere")->Add<CarSensor>();
  // The surface is set on the track before the sensor is initialized, and the sensor is
  // initialized again below once the surface changes. Keep that order when adding another surface.
  sphere->Initialize({});
  auto car = Stream({});
  // No wheel sensors are given, so the sphere is the car's only source for the ground it drives
  // on.
  car->SetWheelSensors({}, sphere);
  Drive(car, {0, 0, 0}, {10, 0, 0});
  StepSeconds(9);
  EXPECT_NEAR(car->DirtValue(), 9.0f / 45, 0.01f);
  // A speed of 0.5 counts as standing. If dirt still gathered, two seconds would add about 0.044,
  // well past the tolerance of 0.01.
  Drive(car, {0, 0, 0}, {0.5f, 0, 0});
  StepSeconds(2);
  EXPECT_NEAR(car->DirtValue(), 9.0f / 45, 0.01f) << "standing still keeps it";
  surface->defaultSurfaceMaterial = MaterialType::Water;
  sphere->Initialize({});  // a track of water, as far as the car can tell
  Drive(car, {0, 0, 0}, {10, 0, 0});
  StepSeconds(0.5);
  EXPECT_NEAR(car->DirtValue(), 0.1f, 0.01f);
  StepSeconds(1);
  EXPECT_EQ(car->DirtValue(), 0);
}

TEST_F(CarLife, APodiumCarStopsItsSprayTrailsAndFlames) {
  auto car = Stream({});
  ASSERT_TRUE(car->GetChassis() && car->GetChassis()->vfxBinder);
  const auto& sparks = car->GetChassis()->vfxBinder->VfxParticles();
  // The rig has a single EXHAUST node. The size is asserted because sparks[0] is used from here
  // on.
  ASSERT_EQ(sparks.size(), 1u) << "one exhaust, one spark system";
  EXPECT_FALSE(sparks[0]->IsPlaying());
  VisualizationPacket p;
  p.common.physicsVelocity = {20, 0, 0};
  // Drift and boost are switched on together so that tyre effects, flames and sparks are all
  // running; otherwise the checks after PrepareForStaticDisplay would pass on effects that had
  // never started.
  p.common.driftEngaged = p.common.boostEngaged = true;
  car->SetUpdateData(p);
  Step(3);
  const auto& fx = car->Effects();
  ASSERT_TRUE(fx.tireFeedback->Visible());
  EXPECT_TRUE(fx.boostFeedback->Active());
  EXPECT_TRUE(sparks[0]->IsPlaying()) << "the boost sparks with its flames";
  car->PrepareForStaticDisplay();
  // No step lies between the call and these checks: the effects must be off when
  // PrepareForStaticDisplay returns, not a frame later.
  EXPECT_FALSE(sparks[0]->IsPlaying());
  EXPECT_FALSE(fx.tireFeedback->Visible());
  EXPECT_FALSE(fx.downforceFeedback->Visible());
  EXPECT_FALSE(fx.boostFeedback->Active());
  for (auto& e : fx.surfaceParticles->effects) EXPECT_FALSE(e.effect->IsEmitting());
  EXPECT_FALSE(car->NameTag()->Owner().ActiveSelf());
}

// A collected can shows the pulse with a burst of sparks, once; burning nitro pulses without one.
TEST_F(CarLife, ACollectedCanBurstsOnceAndBurningNitroDoesNot) {
  // The burst belongs to the chassis and the pulse to the car's effects. The test follows both,
  // since a can shows the two together and nitro the pulse alone.
  auto car = Stream({});
  ASSERT_TRUE(car->GetChassis());
  auto burst = car->GetChassis()->nitroCollectParticles;
  ASSERT_TRUE(burst);
  EXPECT_FALSE(burst->Enabled());
  VisualizationPacket p;
  p.common.nitroCollected = true;
  car->SetUpdateData(p);
  Step(2);
  EXPECT_TRUE(burst->Enabled());
  EXPECT_GT(burst->ParticleCount(), 0);
  // Taken as a ceiling: the same packet is sent again with the flag still set, and a second burst
  // would lift the count above it.
  int sparks = burst->ParticleCount();
  car->SetUpdateData(p);
  Step(2);
  EXPECT_LE(burst->ParticleCount(), sparks) << "one burst per appearance";
  p.common.nitroCollected = false;
  car->SetUpdateData(p);
  Step(120);
  // The pulse has to be gone before nitro is engaged, or its being visible below could still be
  // the can's doing. That is why this is an assertion that ends the test.
  ASSERT_FALSE(car->Effects().nitroCollectFeedback->Visible());
  p.common.nitroEngaged = true;
  car->SetUpdateData(p);
  Step(2);
  EXPECT_TRUE(car->Effects().nitroCollectFeedback->Visible());
  // The pulse is back, but the burst neither plays nor has particles left over from the can.
  EXPECT_FALSE(burst->IsPlaying());
  EXPECT_EQ(burst->ParticleCount(), 0);
}

TEST_F(CarLife, ADriverWithoutItsRigIsDoneWithTheErrorAndHidden) {
  auto seat = Object::Create("Seat");
  auto driver = Object::Create("Driver")->Add<DriverVisualization>();
  // Set before InitializeDriver, which starts loading the rig under this address; the catalogue
  // has no such entry.
  driver->combinerFemale = "drivers/female/none";
  // Before initialization the error is a text and not empty, so a driver that was never started
  // cannot be taken for one that loaded well.
  EXPECT_EQ(driver->StreamingError(), "Not initialized yet!");
  driver->InitializeDriver(seat, Gender::Female, {});
  for (int i = 0; i < 20 && !driver->Initialized(); ++i) Step(1);
  ASSERT_TRUE(driver->Initialized()) << "the race must not wait for ever";
  EXPECT_EQ(driver->StreamingError(), "Asset error: drivers/female/none");
  EXPECT_FALSE(driver->Owner().ActiveSelf());
  // Both calls would show or move a loaded driver. Without a rig they must leave the object
  // inactive, even after another step.
  driver->PrepareForStaticDisplay(0);
  driver->PlayAnimation(DriverVisualization::ANIM_GEARTAB);
  Step(1);
  EXPECT_FALSE(driver->Owner().ActiveSelf()) << "not even on the podium";
}

TEST_F(CarLife, TheDriverFollowsTheSeatSteersForThePlayerAndPosesOnThePodium) {
  auto seat = Object::Create("Seat");
  seat->SetPosition({2, 1, 3});
  auto driver = Object::Create("Driver")->Add<DriverVisualization>();
  // The catalogue has a male rig, so this driver does load. The test turns on animateDriving for
  // the steering moves checked below.
  driver->InitializeDriver(seat, Gender::Male, {}, {.animateDriving = true});
  for (int i = 0; i < 20 && !driver->Initialized(); ++i) Step(1);
  ASSERT_TRUE(driver->Initialized());
  EXPECT_EQ(driver->CurrentState(), DriverVisualization::State::Driving);
  Step(1);
  EXPECT_EQ(driver->Owner().Position(), Vec3(2, 1, 3));
  VisualizationPacket p;
  // A tiny negative turn is enough to choose the right-hand move, so the sign picks the side and
  // the size only sets how far the move has run.
  p.ghost.rotationDelta = -0.01f;
  driver->SetUpdateData(p);
  Step(2);
  EXPECT_EQ(driver->ActiveAnimation(), DriverVisualization::ANIM_STEER_RIGHT);
  // Turns are cut at 45 degrees, so 60 gives 45 / 45 = 1, the end of the left-hand move. The
  // second of stepping leaves time to get there.
  p.ghost.rotationDelta = 60;
  driver->SetUpdateData(p);
  StepSeconds(1);
  EXPECT_EQ(driver->ActiveAnimation(), DriverVisualization::ANIM_STEER_LEFT);
  EXPECT_NEAR(driver->Animation()->NormalizedTime(), 1, 1e-3f) << "60 degrees show as 45";
  // Hidden while inactive, the last move again once shown.
  driver->SetState(DriverVisualization::State::Inactive);
  EXPECT_FALSE(driver->Owner().ActiveSelf());
  driver->SetState(DriverVisualization::State::Driving);
  EXPECT_TRUE(driver->Owner().ActiveSelf());
  // Indices -1 and 1 take the first-place pose, 2 and 5 the third-place one. Each index tried
  // finds a pose, including the negative one.
  const struct {
    int index;
    const char* pose;
  } podium[] = {{-1, "result_1stPlace"}, {1, "result_1stPlace"}, {2, "result_3rdPlace"}, {5, "result_3rdPlace"}};
  for (auto& c : podium) {
    driver->PrepareForStaticDisplay(c.index);
    EXPECT_EQ(driver->Animation()->CurrentStateName(), c.pose) << c.index;
  }
}

TEST_F(CarLife, AStandingFigureWaitsAtItsSlotInItsPoseOnItsLayer) {
  auto slot = Object::Create("Slot");
  slot->SetPosition({4, 0, 1});
  // The layer names must be defined before the figure asks for "3D UI" by name; the checks below
  // expect it to be number 12.
  Layers::DefineGameLayers();
  // There is no seat here. The figure is a child of the slot and must stay on it, which is why its
  // world position is expected to equal the slot's.
  auto driver = Object::Create("Driver", slot)->Add<DriverVisualization>();
  driver->InitializeStandalone(Gender::Male, {}, Color::Rgb(0x8d5524), DriverVisualization::State::GearTab,
                               DriverVisualization::ANIM_MATCHMAKING, "3D UI");
  for (int i = 0; i < 20 && !driver->Initialized(); ++i) Step(1);
  ASSERT_TRUE(driver->Initialized());
  Step(2);
  EXPECT_EQ(driver->StreamingError(), std::nullopt);
  EXPECT_EQ(driver->CurrentState(), DriverVisualization::State::GearTab);
  // The requested move must be both the driver's active one and the state its animation is really
  // in, as either could change without the other.
  EXPECT_EQ(driver->ActiveAnimation(), DriverVisualization::ANIM_MATCHMAKING);
  EXPECT_EQ(driver->Animation()->CurrentStateName(), DriverVisualization::ANIM_MATCHMAKING);
  EXPECT_TRUE(driver->Owner().ActiveSelf());
  EXPECT_EQ(driver->Owner().Position(), Vec3(4, 0, 1));
  ASSERT_TRUE(driver->Avatar());
  EXPECT_EQ(driver->Avatar()->Owner().Layer(), 12) << "the rig is on the layer";
  EXPECT_EQ(driver->Avatar()->Rig()->LayerOverride(), std::optional<std::string>("3D UI"));
  // A bone deep in the rig is checked as well, since a layer set on the top node alone would leave
  // the body on the old one.
  auto hips = driver->Avatar()->Owner().FindDeep("Hips");
  ASSERT_TRUE(hips);
  EXPECT_EQ(hips->Layer(), 12) << "with its bones";
}

}  // namespace
}  // namespace dravik
