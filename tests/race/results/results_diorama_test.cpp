// The podium's camera points, its placement per track and the reward list's order.
#include <gtest/gtest.h>

#include "race/results/result_rewards.h"
#include "race/results/results_diorama.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

// Checks the podium once as BuildResultsDiorama makes it, and otherwise as a bare ResultsDiorama
// component whose camera groups or track entries the test fills in by hand, so the expected names
// and coordinates are known. Camera objects hang three deep, group, move and end point, and
// queries address them by group and move index. The reward tests need no world and call
// ShownRewardsInOrder alone.
class ResultsDioramaTest : public WorldTest {};

TEST_F(ResultsDioramaTest, TheRigHasFourPlacesAndCameraGroupsWithEndPoints) {
  auto root = Object::Create("Scene");
  auto diorama = BuildResultsDiorama(root);
  ASSERT_TRUE(diorama);
  EXPECT_EQ(BuildResultsDiorama(root), diorama);  // built once
  EXPECT_EQ(diorama->CarPositions().size(), 4u);
  EXPECT_EQ(diorama->DriverPositions().size(), 4u);
  ASSERT_EQ(diorama->positionObjects.size(), 4u);
  EXPECT_TRUE(diorama->positionObjects[0]->ActiveSelf());
  EXPECT_FALSE(diorama->positionObjects[1]->ActiveSelf());
  ASSERT_GE(diorama->GetNumberOfCameraPositions(), 4);
  EXPECT_GE(diorama->GetNumberOfTweens(1), 2);  // the winner's idle moves
  for (int g = 0; g < diorama->GetNumberOfCameraPositions(); ++g)
    for (int m = 0; m < diorama->GetNumberOfTweens(g); ++m) EXPECT_TRUE(diorama->GetCameraPosition(g, m, true)) << g;
}

TEST_F(ResultsDioramaTest, CameraQueriesClampTheGroup) {
  auto root = Object::Create("Diorama");
  auto diorama = root->Add<ResultsDiorama>();
  auto empty = Object::Create("G0", root);
  diorama->camPositionRoot = {empty};
  EXPECT_FALSE(diorama->GetCameraPosition(0, 0, false));  // group 0 without moves answers none
  for (int g = 0; g < 4; ++g) {
    // Names carry the indices: M21 is move 1 of group 2 and E21 its end point.
    auto group = g == 0 ? empty : Object::Create("G" + std::to_string(g), root);
    for (int m = 0; m < 2; ++m) {
      auto move = Object::Create("M" + std::to_string(g) + std::to_string(m), group);
      Object::Create("E" + std::to_string(g) + std::to_string(m), move);
    }
    // Group 0 is already in the list from the check above; a second entry would shift the rest,
    // and a query for group 2 would answer from G1.
    if (g > 0) diorama->camPositionRoot.push_back(group);
  }
  EXPECT_EQ(diorama->GetCameraPosition(-3, 1, false)->Name(), "M01");
  EXPECT_EQ(diorama->GetCameraPosition(2, 1, true)->Name(), "E21");
  // Beyond the last group: its first move's start whatever the index, the end of the move asked for.
  EXPECT_EQ(diorama->GetCameraPosition(5, 1, false)->Name(), "M30");
  EXPECT_EQ(diorama->GetCameraPosition(5, 1, true)->Name(), "E31");
  // Within an existing group the move index is not clamped: group 1 has only moves 0 and 1.
  EXPECT_FALSE(diorama->GetCameraPosition(1, 7, false));
  // The count is not clamped to the last group, unlike the camera query for group 5.
  EXPECT_EQ(diorama->GetNumberOfTweens(9), 0);
}

TEST_F(ResultsDioramaTest, ATrackWithoutAnEntryKeepsTheScenesPlacement) {
  auto root = Object::Create("Diorama");
  root->SetPosition({5, 1, 2});
  root->SetRotation(Euler(0, 30, 0));
  auto diorama = root->Add<ResultsDiorama>();
  diorama->trackPositions = {{"track_A", {10, 0, -4}, Euler(0, 90, 0)}};
  // The unknown track goes first, while the root still has its own placement; after track_A the x
  // would be 10, not 5.
  diorama->PlaceForTrack("track_B");
  EXPECT_NEAR(root->Position().x, 5, 1e-4);
  EXPECT_NEAR(root->EulerAnglesWorld().y, 30, 1e-3);
  diorama->PlaceForTrack("track_A");
  EXPECT_NEAR(root->Position().x, 10, 1e-4);
  EXPECT_NEAR(root->EulerAnglesWorld().y, 90, 1e-3);
}

// Counters the screen shows elsewhere (points, tickets) and tokens are no reward tiles.
TEST(ResultRewardsTest, ReputationComesFirstAndTheRestKeepTheirOrder) {
  auto r = [](ResourceType t, std::string v) { return ResourceValue::Create(t, std::move(v)); };
  // Each value is the entry's place in the input, so the result shows that 3 and 6 move ahead in
  // order and that 4, 7 and 8 drop out.
  std::vector<ResourceValue> rewards{r(ResourceType::SoftCurrency, "1"), r(ResourceType::HardCurrency, "2"),
                                     r(ResourceType::Reputation, "3"),   r(ResourceType::GarageToken, "4"),
                                     r(ResourceType::SoftCurrency, "5"), r(ResourceType::Reputation, "6"),
                                     r(ResourceType::VictoryPoint, "7"), r(ResourceType::TicketGain, "8")};
  std::vector<std::string> order;
  for (const auto& x : ShownRewardsInOrder(rewards)) order.push_back(x.value);
  EXPECT_EQ(order, (std::vector<std::string>{"3", "6", "1", "2", "5"}));
  EXPECT_TRUE(ShownRewardsInOrder({}).empty());
}

}  // namespace
}  // namespace dravik::testing
