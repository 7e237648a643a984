// Dressing the generated driver by clothing id: changes before the driver has streamed wait for it,
// exclusions hide what lies under, and the clothing deforms with the rig's own bones, casting no
// shadow until the podium.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "support/assets_fixture.h"
#include "support/world_fixture.h"
#include "visuals/driver/avatar_clothing.h"
#include "visuals/driver/driver_visualization.h"

namespace dravik {
namespace {

class DriverClothing : public testing::WorldTest {
 protected:
  DriverClothing() {
    auto content = AssetCatalogue::Open(DRAVIK_CONTENT_DIR);
    EXPECT_TRUE(content) << content.Error();
    assets.Open(world, std::move(content).Value(), {.keepAcrossLoads = false});  // the drivers hold theirs to the end
    auto text = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/data/static_data.json");
    EXPECT_TRUE(text);
    if (text) {
      std::string error;
      EXPECT_TRUE(
          staticData.Accept({"http://local/static", "static", ServerStaticData::Checksum(*text)}, *text, &error))
          << error;
    }
    DriverVisualization::PlugStaticData([this] { return ready ? &staticData : nullptr; });
  }
  ~DriverClothing() override { DriverVisualization::PlugStaticData(nullptr); }

  // Past the clothing lookup, then until every part is in.
  void Settle(const Ref<DriverVisualization>& driver) {
    Step(2);
    for (int i = 0; i < 200 && (!driver->Initialized() || driver->IsStreaming()); ++i) Step(1);
    Step(2);
  }
  static bool Bound(const Ref<DriverVisualization>& driver, TargetType slot) {
    return driver->Avatar()->Rig()->HasBoundTarget(slot);
  }

  testing::WorldAssets assets;
  ServerStaticData staticData;
  bool ready = true;
};

TEST_F(DriverClothing, AJacketPutOnWhileStreamingWaitsThenHidesTheShirt) {
  auto seat = Object::Create("Seat");
  auto driver = Object::Create("Driver", seat)->Add<DriverVisualization>();
  DriverVisualization::Options options;
  options.playerName = "Ana";
  const auto& blob = staticData.Blob();
  driver->InitializeDriver(seat, Gender::Male, FetchClothing(blob.clothing, blob.clothing.GetSetItems("SET_STARTER")),
                           options);
  EXPECT_EQ(driver->Owner().Name(), "Driver_Ana");
  EXPECT_EQ(driver->Gender(), Gender::Male);
  driver->ApplyClothing(TargetType::Jacket, "JACKET_RACING");  // excludes the shirt
  Settle(driver);
  ASSERT_TRUE(driver->Initialized());
  EXPECT_FALSE(driver->IsStreaming());
  EXPECT_EQ(driver->StreamingError(), std::nullopt);
  EXPECT_TRUE(Bound(driver, TargetType::Jacket));
  EXPECT_FALSE(Bound(driver, TargetType::Shirt)) << "the racing jacket was put on right after streaming";

  // Another jacket brings the shirt back; taking the jacket off leaves the rest on.
  driver->ApplyClothing(*blob.clothing.GetItem("JACKET_BOMBER"));
  Settle(driver);
  EXPECT_TRUE(Bound(driver, TargetType::Shirt));
  driver->ClearClothing(TargetType::Jacket);
  Settle(driver);
  EXPECT_FALSE(Bound(driver, TargetType::Jacket));
  EXPECT_TRUE(Bound(driver, TargetType::Shirt));
  EXPECT_TRUE(Bound(driver, TargetType::Pants));

  // An unknown id changes nothing.
  driver->ApplyClothing({{TargetType::Helmet, "HELMET_NONE_SUCH"}});
  Settle(driver);
  EXPECT_TRUE(Bound(driver, TargetType::Helmet));
}

TEST_F(DriverClothing, ClothingWaitsForTheStaticData) {
  auto seat = Object::Create("Seat");
  auto driver = Object::Create("Driver", seat)->Add<DriverVisualization>();
  ready = false;
  driver->InitializeDriver(seat, Gender::Female, {});
  Settle(driver);
  driver->ApplyClothing(TargetType::Pants, "PANTS_RACING");
  Step(3);
  EXPECT_FALSE(Bound(driver, TargetType::Pants));
  ready = true;
  Settle(driver);
  EXPECT_TRUE(Bound(driver, TargetType::Pants));
}

TEST_F(DriverClothing, ClothingBendsWithTheRigsBonesAndCastsNoShadowUntilThePodium) {
  auto seat = Object::Create("Seat");
  auto driver = Object::Create("Driver", seat)->Add<DriverVisualization>();
  const auto& blob = staticData.Blob();
  driver->InitializeDriver(seat, Gender::Female,
                           FetchClothing(blob.clothing, blob.clothing.GetSetItems("SET_WEEKEND")));
  Settle(driver);
  auto rig = driver->Avatar()->Rig();
  Ref<Object> activeRig;
  for (auto& child : rig->Owner().Children())
    if (child->Tag() == combiner::ROOT_BONE_TAG) activeRig = child;
  ASSERT_TRUE(activeRig) << "the skeleton is the rig's tagged child";
  size_t skinned = 0;
  for (auto& target : rig->BoundTargets())
    for (auto& r : target.gameObject->GetAllInChildren<SkinnedMeshRenderer>(true)) {
      ++skinned;
      EXPECT_FALSE(r->castShadows);
      auto data = r->Owner().Get<BoneData>();
      ASSERT_TRUE(data);
      EXPECT_EQ(data->GetBones().size(), r->bones.size());
      size_t found = 0;
      for (auto& bone : r->bones)
        if (bone) {
          ++found;
          EXPECT_TRUE(bone->IsChildOf(*activeRig)) << bone->Name() << " is the rig's, not the part's own copy";
        }
      EXPECT_GT(found, 0u);
      ASSERT_TRUE(r->rootBone);
      EXPECT_TRUE(r->rootBone == activeRig || r->rootBone->IsChildOf(*activeRig));
    }
  EXPECT_GE(skinned, 5u);
  driver->PrepareForStaticDisplay(0);
  for (auto& target : rig->BoundTargets())
    for (auto& r : target.gameObject->GetAllInChildren<SkinnedMeshRenderer>(true)) EXPECT_TRUE(r->castShadows);
}

}  // namespace
}  // namespace dravik
