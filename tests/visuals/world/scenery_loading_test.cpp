// The dressing's scenery as the game loads it, through the asset manager from the generated content:
// every renderer it placed gets its model within a few frames, with bounds around what it draws (or
// the camera would cull it), and spectators get dressed figures. An address missing from the
// catalogue leaves only its own renderer empty.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "simulation/authoring/track_generator.h"
#include "support/assets_fixture.h"
#include "support/physics_fixture.h"
#include "visuals/world/quality_tiers.h"
#include "visuals/world/scenery.h"
#include "visuals/world/world_dressing.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

class SceneryLoadingTest : public testing::PhysicsTest {
 protected:
  // Fills a fresh catalogue with the entries labelled "scenery", minus the one at the address
  // given, so a test can take a single model away without touching the content on disk. Call it
  // before Dress, which steps the world and expects the assets to be open by then. A failed ASSERT
  // leaves only this helper; the test body goes on.
  void Open(std::string_view without = {}) {
    auto content = AssetCatalogue::Open(DRAVIK_CONTENT_DIR);
    ASSERT_TRUE(content) << content.Error();
    AssetCatalogue catalogue;
    for (auto* entry : content->WithLabel("scenery"))
      if (entry->address != without) catalogue.Add(*entry);
    // The hand-filled catalogue was never told where its files lie. Writing it out and parsing it
    // back with the content directory gives it that root.
    auto rooted = AssetCatalogue::Parse(catalogue.ToJson(), DRAVIK_CONTENT_DIR);
    ASSERT_TRUE(rooted);
    assets.Open(world, std::move(rooted).Value());
  }
  Ref<Object> Dress(const char* track) {
    auto text = files::Read(fs::path(DRAVIK_TESTS_DIR) / "../content/tracks" / (std::string(track) + ".track"));
    EXPECT_TRUE(text);
    plan = GenerateTrack(*text);
    auto root = BuildTrackScene(plan);
    DressTrackScene(plan, root);
    // The models arrive over the following frames, and the tests read the renderers right after
    // this returns, so these steps are the whole time a load gets.
    Step(3);
    return root;
  }
  TrackPlan plan;
  testing::WorldAssets assets;
};

TEST_F(SceneryLoadingTest, EveryPlacedRendererGetsItsModelWithBoundsAroundIt) {
  Open();
  auto track = Dress("track_Arctic");
  size_t instanced = 0;
  for (auto& scene : world.Scenes().Loaded())
    for (auto& root : scene->RootObjects())
      for (auto& r : root->GetAllInChildren<InstancedMeshRenderer>(true)) {
        // A renderer with no instances draws nothing, so it needs no model and does not count
        // towards the total below.
        if (r->instances.empty()) continue;
        ASSERT_TRUE(r->mesh) << r->Owner().Name() << " has no mesh";
        // Rocks and trees bring their own coarse copy, with fewer triangles and the same size.
        std::string kind = r->Owner().Name();
        if (kind == "rock" || kind == "boulder" || kind.starts_with("tree")) {
          ASSERT_TRUE(r->farMesh) << kind;
          EXPECT_EQ(r->farMesh->Name(), r->mesh->Name() + "_LOD1") << kind;
          // Three indices make a triangle: a mesh of 100 triangles has 300 indices, so its copy
          // must stay below 225, which is 74 triangles at most.
          EXPECT_LT(r->farMesh->indices.size(), r->mesh->indices.size() * 3 / 4) << kind;
          Vec3 near = r->mesh->LocalBounds().Size(), far = r->farMesh->LocalBounds().Size();
          // The tolerance scales with the size on each axis: a tree 4 units tall may have a copy
          // between 3 and 5 units tall.
          for (int k = 0; k < 3; ++k) EXPECT_NEAR(far[k], near[k], near[k] * 0.25f) << kind << " axis " << k;
        }
        auto bounds = r->WorldBounds();
        ASSERT_TRUE(bounds) << r->Owner().Name();
        for (auto& pose : r->instances) {
          // The last column of an instance's matrix is its position in the renderer's own space;
          // the bounds are in world space, so it is converted before the two are compared.
          Vec3 p = Vec3(r->Owner().LocalToWorld() * pose[3]);
          Bounds grown{bounds->center, bounds->extents + Vec3(0.01f)};
          ASSERT_TRUE(grown.Contains(p)) << r->Owner().Name() << " would be culled";
        }
        ++instanced;
      }
  // Without a minimum the loops above would also pass on a scene where nothing was placed.
  EXPECT_GE(instanced, 6u);
  for (auto& prop : track->Find("Props")->Children()) {
    auto visual = prop->Find("Visual");
    if (!visual) continue;
    for (auto& r : visual->GetAllInChildren<MeshRenderer>(true)) EXPECT_TRUE(r->mesh) << prop->Name();
  }
  int dressed = 0;
  for (auto& scene : world.Scenes().Loaded())
    for (auto& root : scene->RootObjects())
      for (auto& helper : root->GetAllInChildren<SpectatorHelper>(true)) {
        EXPECT_TRUE(helper->head && helper->shirt.size() == 2 && helper->pants.size() == 2 && helper->sunglasses);
        ++dressed;
      }
  EXPECT_GT(dressed, 5);
}

TEST_F(SceneryLoadingTest, AMissingAddressLeavesOnlyItsRendererEmpty) {
  Open("scenery/forest/fence");
  Dress("track_Forest");
  int fences = 0, others = 0;
  for (auto& scene : world.Scenes().Loaded())
    for (auto& root : scene->RootObjects())
      for (auto& r : root->GetAllInChildren<InstancedMeshRenderer>(true)) {
        if (r->instances.empty()) continue;
        if (r->Owner().Name() == "Fences") {
          // The renderer still holds its instances, as empty ones were skipped above; what it
          // lacks is the model.
          EXPECT_FALSE(r->mesh);
          ++fences;
        } else {
          EXPECT_TRUE(r->mesh) << r->Owner().Name();
          ++others;
        }
      }
  EXPECT_EQ(fences, 1) << "fences line the track in one renderer";
  EXPECT_GT(others, 3);
}

}  // namespace
}  // namespace dravik
