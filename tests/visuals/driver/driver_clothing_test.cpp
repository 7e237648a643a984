// Dressing the generated driver by clothing id: changes before the driver has streamed wait for it,
// exclusions hide what lies under, and the clothing deforms with the rig's own bones, casting no
// shadow until the podium.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/render/shader.h"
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

// Every piece carries its skinned renderer on its root. Pieces made on the rig's bone order take the
// bone list of the rig's bare body (which stays hidden under them); pieces skinned to a few bones of
// their own name them and get the rig's bones of those names, never the piece's own copy.
TEST_F(DriverClothing, ClothingBendsWithTheRigsBonesAndCastsNoShadowUntilThePodium) {
  for (auto gender : {Gender::Female, Gender::Male}) {
    auto seat = Object::Create("Seat");
    auto driver = Object::Create("Driver", seat)->Add<DriverVisualization>();
    const auto& blob = staticData.Blob();
    driver->InitializeDriver(seat, gender, FetchClothing(blob.clothing, blob.clothing.GetSetItems("SET_WEEKEND")));
    Settle(driver);
    auto rig = driver->Avatar()->Rig();
    Ref<Object> activeRig;
    for (auto& child : rig->Owner().Children())
      if (child->Tag() == combiner::ROOT_BONE_TAG) activeRig = child;
    ASSERT_TRUE(activeRig) << "the skeleton is the rig's tagged child";
    auto skeleton = rig->Skeleton();
    size_t listed = 0, named = 0;
    for (auto& target : rig->BoundTargets()) {
      auto r = target.gameObject->Get<SkinnedMeshRenderer>();
      ASSERT_TRUE(r) << TargetTypeAsString(target.target).value_or("?");
      EXPECT_FALSE(r->castShadows);
      auto& hierarchy = skeleton[target.target].hierarchy;
      ASSERT_FALSE(hierarchy.empty()) << "the bare body gives every slot its bones";
      if (auto data = target.gameObject->GetInChildren<BoneData>()) {
        ++named;
        ASSERT_EQ(r->bones.size(), data->GetBones().size());
        for (size_t i = 0; i < r->bones.size(); ++i) {
          ASSERT_TRUE(r->bones[i]) << data->GetBones()[i];
          EXPECT_EQ(r->bones[i]->Name(), data->GetBones()[i]);
          EXPECT_TRUE(r->bones[i]->IsChildOf(*activeRig)) << "the rig's bone, not the piece's own copy";
        }
        ASSERT_TRUE(r->rootBone);
        EXPECT_TRUE(r->rootBone->IsChildOf(*activeRig));
      } else {
        ++listed;
        EXPECT_EQ(r->bones, hierarchy);
      }
    }
    EXPECT_GE(listed, 2u) << "jacket or shirt, and pants";
    EXPECT_GE(named, 3u) << "helmet, gloves and boots";
    ASSERT_TRUE(rig->combinerTargets[0].referenceRenderer);
    EXPECT_FALSE(rig->combinerTargets[0].referenceRenderer->Enabled()) << "the bare body stays hidden";
    driver->PrepareForStaticDisplay(0);
    for (auto& target : rig->BoundTargets()) EXPECT_TRUE(target.gameObject->Get<SkinnedMeshRenderer>()->castShadows);
  }
}

// A part swapped in after the driver is shown wears the driver's look from the first frame it is
// drawn in, not its template's material for a frame.
TEST_F(DriverClothing, ClothesChangedLaterAreDressedInTheFrameTheyAppear) {
  auto seat = Object::Create("Seat");
  auto driver = Object::Create("Driver", seat)->Add<DriverVisualization>();
  const auto& blob = staticData.Blob();
  driver->InitializeDriver(seat, Gender::Male, FetchClothing(blob.clothing, blob.clothing.GetSetItems("SET_STARTER")));
  Settle(driver);
  auto shader = Shader::Find("driver");
  for (const char* jacket : {"JACKET_BOMBER", "JACKET_RACING"}) {
    driver->ApplyClothing(TargetType::Jacket, jacket);
    for (int frame = 0; frame < 6; ++frame) {
      Step(1);
      for (auto& target : driver->Avatar()->Rig()->BoundTargets())
        if (auto r = target.gameObject->Get<SkinnedMeshRenderer>(); r && r->Enabled())
          for (auto& m : r->materials)
            ASSERT_EQ(m->GetShader(), shader) << jacket << ", frame " << frame << ": "
                                              << TargetTypeAsString(target.target).value_or("?");
    }
  }
}

}  // namespace
}  // namespace dravik
