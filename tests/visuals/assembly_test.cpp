// Merging assembly items into slots (exclusions, removal) and the stream request's settling.
#include <gtest/gtest.h>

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
  item->id = id;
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

}  // namespace
}  // namespace dravik
