// The matchmaking page's figures: each joins the lowest free slot, a full line-up turns more away,
// and a cleared figure leaves its slot free and dark, even while it is still streaming.
#include <gtest/gtest.h>

#include "race/rooms/matchmake_driver_view.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class DriverLineup : public WorldTest {
 protected:
  DriverLineup() {
    auto stage = Object::Create("Stage");
    view = stage->Add<MatchmakeDriverView>();
    for (int i = 0; i < 3; ++i) {
      auto slot = Object::Create("Slot" + std::to_string(i), stage);
      slot->SetActive(false);
      view->transformRoots.push_back(slot);
    }
  }
  // Slot of each figure, in the order they were added.
  std::vector<int32_t> Slots() const {
    std::vector<int32_t> slots;
    for (const auto& d : view->Drivers()) slots.push_back(d.transformIndex);
    return slots;
  }
  bool SlotLit(int i) const { return view->transformRoots[static_cast<size_t>(i)]->ActiveSelf(); }

  Ref<MatchmakeDriverView> view;
  DataAvatarState avatar;
};

TEST_F(DriverLineup, FiguresTakeTheLowestFreeSlotAndAFullLineupTurnsMoreAway) {
  view->LoadDriver(7, avatar);
  view->LoadDriver(-1, avatar);
  view->LoadDriver(9, avatar);
  view->LoadDriver(11, avatar);  // no slot left
  EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 1, 2}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SlotLit(i)) << i;

  // The figure is dropped at once, before its rig has streamed in, and the slot goes dark.
  auto leaving = view->Drivers()[0].visualization->OwnerRef();
  view->ClearDriver(7);
  Step(2);
  EXPECT_FALSE(leaving);
  EXPECT_FALSE(SlotLit(0));
  view->LoadDriver(12, avatar);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{1, 2, 0})) << "the freed slot is taken again";

  view->ClearDrivers();
  Step(1);
  EXPECT_TRUE(view->Drivers().empty());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(SlotLit(i)) << i;
  EXPECT_TRUE(view->Owner().GetAllInChildren<DriverVisualization>(true).empty());
}

}  // namespace
}  // namespace dravik::testing
