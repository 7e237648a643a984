// A racer's root waits for its car to stand, or to fail, before it reports itself ready.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/static/static_data_blob.h"
#include "race/session/player_data_root.h"
#include "support/assets_fixture.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

constexpr const char* RIG = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "car", "children": [1, 2, 3, 4, 5]}, {"name": "BODY"},
    {"name": "WHEEL_LF", "translation": [-0.8, 0.4, 1.2]}, {"name": "WHEEL_LB", "translation": [-0.8, 0.4, -1.2]},
    {"name": "WHEEL_RF", "translation": [0.8, 0.4, 1.2]}, {"name": "WHEEL_RB", "translation": [0.8, 0.4, -1.2]}]})";

class RacerRoot : public testing::WorldTest {
 protected:
  RacerRoot() {
    folder = fs::temp_directory_path() / ("dravik-racer-root-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "rig.gltf") << RIG;
    auto catalogue =
        AssetCatalogue::Parse(R"({"entries": {"cars/test/combiner": {"path": "rig.gltf", "kind": "model"}}})", folder);
    assets.Open(world, std::move(catalogue).Value(), {.keepAcrossLoads = false});  // the car holds its to the end
  }
  ~RacerRoot() override { fs::remove_all(folder); }

  fs::path folder;
  testing::WorldAssets assets;
};

// A body part that is missing ends the car's streaming some frames in with an error: until then the
// root is not ready, and once it is, its error is the car's, so that the race reloads.
TEST_F(RacerRoot, ItIsReadyOnlyOnceItsCarHasStreamedAndThenCarriesTheCarsError) {
  StaticDataBlob blob;
  DataCarAssembly assembly;
  assembly.id = "TEST";
  assembly.combiner = "cars/test/combiner";
  DataAssemblyPoint body;
  body.attachTarget = "BODY";
  body.availablePrefabs = {"cars/test/nobody"};
  assembly.assemblyPoints = {body};
  blob.carAssemblies = {assembly};
  auto root = Object::Create("Racer")->Add<PlayerDataRoot>();
  root->Create(PlayerDetails::Create_VisualOnly("TEST", {}));
  root->StartTask(root->task_InitializeVisualOnly(&blob));
  Step(1);
  EXPECT_FALSE(root->Initialized()) << "the car is still streaming";
  for (int i = 0; i < 200 && !root->Initialized(); ++i) Step(1);
  ASSERT_TRUE(root->Initialized());
  ASSERT_TRUE(root->Visualization()->Initialized());
  EXPECT_EQ(root->Error(), "Asset error: cars/test/nobody");
}

}  // namespace
}  // namespace dravik
