// The trackside scenery the dressing asks for, as the generator made it: every address of every
// landscape is in the catalogue and reads as a model with triangles; what stands on the ground reaches
// down to it, so nothing floats where the ground dips a little, and stands no deeper than its posts
// are set; the spectator figure has every clothing alternative the dressing switches.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/catalogue.h"
#include "engine/render/model.h"
#include "visuals/world/scenery.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
const fs::path CONTENT = DRAVIK_CONTENT_DIR;

TEST(Scenery, EveryLandscapeHasItsSceneryStandingOnTheGround) {
  auto catalogue = AssetCatalogue::Open(CONTENT);
  ASSERT_TRUE(catalogue) << catalogue.Error();
  for (Landscape land : {Landscape::Desert, Landscape::Forest, Landscape::Arctic, Landscape::Jungle}) {
    for (auto& address : SceneryAddresses(land)) {
      auto entry = catalogue->Find(address);
      ASSERT_TRUE(entry) << address << " is not in the catalogue";
      EXPECT_EQ(entry->kind, AssetKind::Model) << address;
      Model model = LoadModel(catalogue->FileOf(*entry), address);
      Vec3 lo(1e9f), hi(-1e9f);
      size_t triangles = 0;
      for (auto& node : model.nodes) {
        if (node.mesh < 0) continue;
        auto& mesh = *model.meshes[static_cast<size_t>(node.mesh)].mesh;
        triangles += mesh.indices.size() / 3;
        for (auto p : mesh.positions) lo = glm::min(lo, p + node.position), hi = glm::max(hi, p + node.position);
      }
      ASSERT_GT(triangles, 4u) << address;
      bool sinks = address.ends_with("rock") || address.ends_with("boulder");
      if (sinks) {
        EXPECT_LT(lo.y, -0.2f) << address << " is meant to sit in the ground";
      } else {
        EXPECT_LE(lo.y, 0.01f) << address << " floats";
        EXPECT_GE(lo.y, -0.31f) << address << " is set too deep";
      }
      EXPECT_GT(hi.y, 0.3f) << address;
    }
  }
  Model figure = LoadModel(CONTENT / "scenery/spectator.gltf", "scenery/spectator");
  for (auto part : {"Head", "ShirtA", "ShirtB", "LongSleeves", "ShortSleeves", "Arms", "Hoodie", "Trousers", "Shorts",
                    "Cap", "Hat", "Beanie", "HairTop", "HairBack", "Beard", "Glasses"}) {
    bool found = false;
    for (auto& node : figure.nodes) found |= node.name == part && node.mesh >= 0;
    EXPECT_TRUE(found) << "the spectator has no " << part;
  }
}

}  // namespace
}  // namespace dravik
