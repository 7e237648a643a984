// Merging assembly items into slots (exclusions, removal) and the stream request's settling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/layers.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "support/assets_fixture.h"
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

// Part templates of one triangle: a rigid one placed away from its origin, and skinned ones carrying
// their renderer on the root with a copy of a skeleton below: one made on the rig's bone order, one
// naming its bones in a BoneData (one name the rig lacks), one whose BoneData asks for the slot's list.
std::string Part(const std::string& root) {
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [)" + root +
         R"(, {"name": "Hips"}, {"name": "Hand"}],
  "skins": [{"joints": [1, 2], "skeleton": 1}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";
}
const std::pair<const char*, std::string> PARTS[] = {
    {"rigid", Part(R"({"name": "helmet", "mesh": 0, "translation": [0, 2, 3]})")},
    {"listed", Part(R"({"name": "shirt", "mesh": 0, "skin": 0, "translation": [0, 0.5, 0], "children": [1, 2]})")},
    {"named", Part(R"({"name": "gloves", "mesh": 0, "skin": 0, "children": [1, 2],
      "extras": {"BoneData": {"bones": ["Hand", "Tail"], "rootBone": "Hips"}}})")},
    {"flagged", Part(R"({"name": "jacket", "mesh": 0, "skin": 0, "children": [1, 2],
      "extras": {"BoneData": {"bones": ["Hand", "Hips"], "rootBone": "Hips", "useTargetBones": true}}})")},
};

class PartBinding : public testing::WorldTest {
 protected:
  PartBinding() {
    folder = std::filesystem::temp_directory_path() / ("dravik-parts-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string entries;
    for (auto& [name, text] : PARTS) {
      std::ofstream(folder / (std::string(name) + ".gltf")) << text;
      entries += std::string(entries.empty() ? "" : ",") + "\"" + name + "\": {\"path\": \"" + name + ".gltf\", \"kind\": \"model\"}";
    }
    auto catalogue = AssetCatalogue::Parse("{\"entries\": {" + entries + "}}", folder);
    assets.Open(world, std::move(catalogue).Value());
  }
  ~PartBinding() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  testing::WorldAssets assets;
};

// A part with a skinned renderer on its root keeps its template's placement and takes the slot's bone
// list, unless its BoneData names its bones: those come from the tagged active rig, the last node of a
// name winning and a name the rig lacks left empty. A part without one follows the slot's node.
TEST_F(PartBinding, SkinnedPartsTakeTheSlotsBonesOrTheirNamedOnesAndRigidPartsFollowTheirNode) {
  auto rig = Object::Create("Rig")->Add<CombineInfo>();
  auto skeleton = Object::Create("Skeleton", rig->OwnerRef());
  skeleton->SetTag(combiner::ROOT_BONE_TAG);
  auto hips = Object::Create("Hips", skeleton);
  Object::Create("Hand", hips);  // an earlier node of the same name
  auto spine = Object::Create("Spine", hips);
  auto hand = Object::Create("Hand", spine);
  auto body = Object::Create("Body", rig->OwnerRef())->Add<SkinnedMeshRenderer>();
  body->bones = {hips, spine, hand};
  auto head = Object::Create("HeadNode", hips);
  head->SetLocalPosition({0, 0.7f, 0});
  rig->combinerTargets = {{TargetType::Helmet, head, {}},
                          {TargetType::Shirt, rig->OwnerRef(), body},
                          {TargetType::Gloves, rig->OwnerRef(), body},
                          {TargetType::Jacket, rig->OwnerRef(), body}};
  auto skeletonOf = rig->Skeleton();
  EXPECT_TRUE(skeletonOf[TargetType::Helmet].hierarchy.empty()) << "no skinned reference, no bone list";
  EXPECT_EQ(skeletonOf[TargetType::Shirt].hierarchy, body->bones);

  combiner::StreamRequest request(rig);
  request.Stream({{TargetType::Helmet, std::string("rigid")},
                  {TargetType::Shirt, std::string("listed")},
                  {TargetType::Gloves, std::string("named")},
                  {TargetType::Jacket, std::string("flagged")}});
  for (int i = 0; i < 100 && !request.StreamingDone(); ++i) Step(1);
  ASSERT_EQ(request.StreamingError(), std::nullopt);
  request.FinalizeStreaming();
  std::map<TargetType, Ref<Object>> bound;
  for (auto& b : rig->BoundTargets()) bound[b.target] = b.gameObject;
  ASSERT_EQ(bound.size(), 4u);

  auto& helmet = bound[TargetType::Helmet];
  EXPECT_EQ(helmet->Parent(), head);
  EXPECT_EQ(helmet->LocalPosition(), Vec3(0));
  EXPECT_EQ(helmet->Position(), head->Position());

  auto& shirt = bound[TargetType::Shirt];
  EXPECT_EQ(shirt->Parent(), rig->OwnerRef());
  EXPECT_EQ(shirt->LocalPosition(), Vec3(0, 0.5f, 0)) << "a skinned part keeps its placement";
  auto listed = shirt->Get<SkinnedMeshRenderer>();
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->bones, body->bones);
  EXPECT_FALSE(listed->castShadows);
  EXPECT_EQ(bound[TargetType::Jacket]->Get<SkinnedMeshRenderer>()->bones, body->bones) << "asks for the list";

  auto named = bound[TargetType::Gloves]->Get<SkinnedMeshRenderer>();
  ASSERT_TRUE(named);
  ASSERT_TRUE(bound[TargetType::Gloves]->Get<BoneData>()) << "the template brings its BoneData";
  ASSERT_EQ(named->bones.size(), 2u);
  EXPECT_EQ(named->bones[0], hand) << "the last Hand of the rig";
  EXPECT_FALSE(named->bones[1]) << "the rig has no Tail";
  EXPECT_EQ(named->rootBone, hips);
  EXPECT_FALSE(named->castShadows);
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
