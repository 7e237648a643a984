// Merging assembly items into slots (exclusions, removal) and the stream request's settling.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "support/world_fixture.h"
#include "visuals/car/combine_info.h"

namespace dravik {
namespace {

struct Item : IAssembly {
  std::string id;
  std::vector<AssemblySlot> slots;
  std::vector<TargetType> exclude;
  std::string ID() const override { return id; }
  std::vector<AssemblySlot> GetAssemblyItems(Gender) const override { return slots; }
  std::vector<TargetType> ExcludeSlots() const override { return exclude; }
};

std::shared_ptr<Item> Make(std::string id, TargetType slot, std::string address, std::vector<TargetType> exclude = {}) {
  auto item = std::make_shared<Item>();
  item->id = std::move(id);
  item->slots = {{slot, address}};
  item->exclude = std::move(exclude);
  return item;
}

class Assembly : public testing::WorldTest {};

TEST_F(Assembly, EmptyRequestIsDoneAtOnceAndSameMapChangesNothing) {
  auto rig = Object::Create("Rig")->Add<CombineInfo>();
  auto set = rig->Owner().Add<AvatarSet>();
  // A driver whose clothing names no slot of this rig streams nothing, and must not block the load.
  set->InitializeAsDriver(rig, Gender::Male, {{TargetType::Helmet, Make("h", TargetType::Helmet, "drivers/helmet")}});
  Step();
  EXPECT_FALSE(set->IsStreaming());
  EXPECT_FALSE(set->StreamingError());
  EXPECT_EQ(set->Request()->EntryCount(), 0u);
}

TEST_F(Assembly, ExcludedSlotsAndFirstKeyWins) {
  auto rig = Object::Create("Rig")->Add<CombineInfo>();
  auto set = rig->Owner().Add<AvatarSet>();
  for (auto slot : {TargetType::Jacket, TargetType::Shirt}) rig->combinerTargets.push_back({slot, rig->OwnerRef()});
  auto jacket = Make("j", TargetType::Jacket, "jacket", {TargetType::Shirt});
  auto shirt = Make("s", TargetType::Shirt, "shirt");
  set->InitializeAsDriver(rig, Gender::Male, {{TargetType::Jacket, jacket}, {TargetType::Shirt, shirt}});
  Step();
  EXPECT_FALSE(set->IsStreaming());
  EXPECT_EQ(set->Request()->EntryCount(), 1u);  // the shirt is hidden under the jacket
  // Another jacket without the exclusion brings the shirt back; the shirt item never left.
  set->SetItems({{TargetType::Jacket, Make("j2", TargetType::Jacket, "jacket2")}});
  EXPECT_EQ(set->Request()->EntryCount(), 2u);
  // Clearing the jacket empties its slot only.
  set->ClearItem(TargetType::Jacket);
  EXPECT_EQ(set->Request()->EntryCount(), 1u);

  // Two car points on one slot: the first stays, an unknown slot yields nothing.
  auto a = Make("a", TargetType::WheelLF, "wheel_a"), b = Make("b", TargetType::WheelLF, "wheel_b");
  auto items = AvatarSet::ItemsFromCar({a, b, a}, {TargetType::WheelLF, TargetType::WheelLF, TargetType::Undefined});
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].second->ID(), "a");
}

TEST_F(Assembly, MissingPartReportsItsAddressAndKeepsTheOldParts) {
  auto rig = Object::Create("Rig")->Add<CombineInfo>();
  auto body = Object::Create("BODY", rig->OwnerRef());
  rig->combinerTargets.push_back({TargetType::Body, body});
  combiner::StreamRequest request(rig);
  auto old = Object::Create("OldBody");
  rig->BindTarget(TargetType::Body, old);
  request.Stream({{TargetType::Body, std::string("cars/none/body")}});
  // No asset packs in this test: the handle is invalid and done at once.
  ASSERT_TRUE(request.StreamingDone());
  EXPECT_EQ(request.StreamingError(), std::optional<std::string>("Asset error: cars/none/body"));
  request.FinalizeStreaming();
  EXPECT_TRUE(request.Finalized());
  EXPECT_TRUE(rig->HasBoundTarget(TargetType::Body));
  // An emptied slot is cleared at once.
  request.Stream({{TargetType::Body, std::nullopt}});
  EXPECT_FALSE(rig->HasBoundTarget(TargetType::Body));
  EXPECT_EQ(request.EntryCount(), 0u);
}

// A rig's layer moves from the previous override to the new one; objects on other layers stay.
TEST_F(Assembly, SetLayerMovesOnlyWhatLayOnThePreviousOne) {
  Layers::Define(3, "Menu");
  Layers::Define(4, "Marks");
  auto rig = Object::Create("Rig")->Add<CombineInfo>();
  auto bone = Object::Create("Bone", rig->OwnerRef());
  auto marker = Object::Create("Marker", bone);
  marker->SetLayer(4);
  rig->SetLayer("Menu");
  EXPECT_EQ(rig->Owner().Layer(), 3);
  EXPECT_EQ(bone->Layer(), 3);
  EXPECT_EQ(marker->Layer(), 4);
  marker->SetLayer(0);  // one object set back by hand keeps its layer while the override stays
  rig->SetLayer("Menu");
  EXPECT_EQ(marker->Layer(), 0);
  rig->SetLayer(std::nullopt);
  EXPECT_EQ(bone->Layer(), 0);
  EXPECT_EQ(marker->Layer(), 0);
  EXPECT_EQ(rig->LayerOverride(), std::nullopt);
}

// Bones by name from the tagged active rig: the last node of a name wins, a name without a node
// leaves its bone empty, and an untagged rig changes nothing.
TEST_F(Assembly, ActiveRigBonesAreFoundByName) {
  auto rig = Object::Create("Skeleton");
  auto hips = Object::Create("Hips", rig);
  auto spine = Object::Create("Spine", hips);
  auto second = Object::Create("Spine", spine);
  auto hidden = Object::Create("Head", spine);
  hidden->SetActive(false);
  auto part = Object::Create("Part")->Add<SkinnedMeshRenderer>();
  std::vector<Ref<Object>> bones(3);
  combiner::ProcessActiveRig(*part, rig, bones, "Hips", {"Spine", "Head", "Hips"});
  EXPECT_TRUE(part->bones.empty()) << "not tagged";
  rig->SetTag(combiner::ROOT_BONE_TAG);
  combiner::ProcessActiveRig(*part, rig, bones, "Hips", {"Spine", "Head", "Hips"});
  ASSERT_EQ(part->bones.size(), 3u);
  EXPECT_EQ(part->bones[0], second);
  EXPECT_FALSE(part->bones[1]) << "inactive nodes are not searched";
  EXPECT_EQ(part->bones[2], hips);
  EXPECT_EQ(part->rootBone, hips);
}

}  // namespace
}  // namespace dravik
