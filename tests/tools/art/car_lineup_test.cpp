// Lays the generated cars out side by side as the game assembles them (the rig, its body, four wheels
// and a dressed driver on the rig's points), lit by a sun with shadows, and writes the picture for a
// person to look at. It also checks what a picture can't be trusted to show: every point of every rig
// is there, wheels stand on the ground and noses point along +z.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/image_io.h"
#include "engine/render/model.h"
#include "engine/render/render_fixture.h"
#include "engine/render/mesh_shapes.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
const fs::path CONTENT = DRAVIK_CONTENT_DIR;

const char* const CARS[] = {"dravik_basic",  "kestrel_dune",  "vesper_scout",  "marrow_crawler",
                            "orrin_raptor",  "tallow_hauler", "cinder_wraith", "granite_monarch"};
const char* const TRUCKS[] = {"kestrel_dune", "marrow_crawler", "tallow_hauler", "granite_monarch"};
const char* const OUTFIT[] = {"helmet/helmet_full", "jacket/jacket_racing", "pants/pants_racing", "gloves/gloves_rally",
                              "boots/boots_racing"};
const char* const POINTS[] = {"BODY", "WHEEL_LF", "WHEEL_LB", "WHEEL_RF", "WHEEL_RB", "DRIVER"};

Model Load(const std::string& address) { return LoadModel(CONTENT / (address + ".gltf"), address); }

bool IsTruck(std::string_view car) {
  for (auto t : TRUCKS)
    if (car == t) return true;
  return false;
}

class CarLineup : public testing::RenderTest {
 protected:
  // Builds one car as the garage would, its holder at `at`; returns the holder.
  Ref<Object> Assemble(const std::string& car, Vec3 at, bool female) {
    auto holder = Object::Create(car);
    holder->SetPosition(at);
    auto rig = Instantiate(Load("cars/" + car + "/combiner"), holder);
    for (auto point : POINTS) EXPECT_TRUE(rig->FindDeep(point)) << car << " has no " << point;
    Instantiate(Load("cars/" + car + "/body"), rig->FindDeep("BODY"));
    auto wheel = Load(IsTruck(car) ? "cars/parts/wheel_truck" : "cars/parts/wheel");
    for (auto point : {"WHEEL_LF", "WHEEL_LB", "WHEEL_RF", "WHEEL_RB"}) Instantiate(wheel, rig->FindDeep(point));
    auto seat = rig->FindDeep("DRIVER");
    std::string gender = female ? "female" : "male";
    for (auto item : OUTFIT) Instantiate(Load("drivers/" + gender + "/" + item), seat);
    return holder;
  }
};

TEST_F(CarLineup, EveryCarStandsOnItsWheelsFacingForward) {
  for (auto car : CARS) {
    auto rig = Load(std::string("cars/") + car + "/combiner");
    auto body = Load(std::string("cars/") + car + "/body");
    float radius = IsTruck(car) ? 0.52f : 0.42f;
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& mesh : body.meshes)
      for (auto p : mesh.mesh->positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    for (auto& node : rig.nodes) {
      if (node.name.starts_with("WHEEL_")) {
        EXPECT_NEAR(node.position.y, radius, 1e-4f) << car << " " << node.name << " floats or sinks";
        bool front = node.name.ends_with("F"), left = node.name[6] == 'L';
        EXPECT_EQ(node.position.z > 0, front) << car << " " << node.name;
        EXPECT_EQ(node.position.x < 0, left) << car << " " << node.name;
      }
    }
    EXPECT_GT(lo.y, 0.2f) << car << "'s body touches the ground";
    EXPECT_GT(hi.z, -lo.z * 0.8f) << car << "'s nose is not along +z";
  }
}

// A wheel's coarser copies lie in its file outside its scene: building the wheel leaves them out,
// and each has the wheel's surfaces in the same order with fewer triangles than the one before.
TEST_F(CarLineup, WheelsBringCoarserCopiesThatTheSceneLeavesOut) {
  for (auto address : {"cars/parts/wheel", "cars/parts/wheel_truck"}) {
    Model wheel = Load(address);
    ASSERT_EQ(wheel.roots.size(), 1u) << address;
    const ModelNode& full = wheel.nodes[static_cast<size_t>(wheel.roots[0])];
    ASSERT_GE(full.mesh, 0) << address;
    auto meshOf = [&](const std::string& name) -> const Mesh* {
      for (auto& node : wheel.nodes)
        if (node.name == name && node.mesh >= 0) return wheel.meshes[static_cast<size_t>(node.mesh)].mesh.get();
      return nullptr;
    };
    const Mesh* finer = wheel.meshes[static_cast<size_t>(full.mesh)].mesh.get();
    for (auto suffix : {"_LOD1", "_LOD2"}) {
      const Mesh* lod = meshOf(full.name + suffix);
      ASSERT_TRUE(lod) << address << suffix;
      EXPECT_EQ(lod->SubMeshCount(), finer->SubMeshCount()) << address << suffix;
      for (int s = 0; s < lod->SubMeshCount(); ++s) EXPECT_GT(lod->GetSubMesh(s).indexCount, 0u) << address << suffix;
      EXPECT_LT(lod->indices.size(), finer->indices.size() * 3 / 4) << address << suffix;
      // The same wheel: as wide and as tall.
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(lod->LocalBounds().Size()[k], finer->LocalBounds().Size()[k], 0.02f) << address << suffix << " axis " << k;
      finer = lod;
    }
    auto built = Instantiate(wheel);
    EXPECT_EQ(built->GetAllInChildren<MeshRenderer>().size(), 1u) << address << " builds its copies too";
  }
}

TEST_F(CarLineup, DrawsTheLineUp) {
  auto& s = RenderSettings::Current();
  s.ambient = Color::Rgb(0x6a7280);
  s.skyTop = Color::Rgb(0x4f86c6);
  s.skyHorizon = Color::Rgb(0xe7d8c0);
  auto ground = Object::Create("Ground");
  ground->Add<MeshRenderer>(shapes::Plane({200, 200}), Colored("lit", Color::Rgb(0xC9A878)));

  // Two rows of four, each car's nose turned three quarters towards the camera.
  int i = 0;
  for (auto car : CARS) {
    float x = static_cast<float>(i % 4) * 5.6f - 8.4f + (i < 4 ? 0.0f : 1.4f), z = i < 4 ? 0.0f : 7.0f;
    auto holder = Assemble(car, {x, 0, z}, i % 2 == 1);
    holder->SetLocalEulerAngles({0, 150, 0});
    ++i;
  }
  auto sun = Object::Create("Sun");
  sun->SetLocalEulerAngles({50, 30, 0});
  auto light = sun->Add<Light>();
  light->shadows = ShadowMode::Soft;
  light->intensity = 1.15f;
  light->color = Color::Rgb(0xfff0d8);

  auto camera = Object::Create("Camera");
  camera->SetPosition({-2, 9, -16});
  camera->LookAt({-0.6f, 0.6f, 3.2f});
  auto cam = camera->Add<Camera>();
  cam->fieldOfView = 40;
  app.SetWindowSize({1280, 720});
  Shot();
  Image picture = Shot();
  fs::create_directories(DRAVIK_SHOTS_DIR);
  ASSERT_TRUE(WritePng(fs::path(DRAVIK_SHOTS_DIR) / "car_lineup.png", picture));
}

}  // namespace
}  // namespace dravik
