/*
 * Checks what a career position does to the mission badges, how a badge is looked up by mission
 * id, and which rewards of a mission get a chip in its popover. The fixture builds a small career
 * and one badge per mission. StatesAt hands that career and a position to CareerProgressHelper,
 * then initializes the badges and reads their states. The helper and CareerMissionBlocks are
 * reached through static calls, so a test sets or clears them itself before it relies on them.
 */
#include "career/map/career_map.h"
#include "career/map/career_mission_view.h"

#include <gtest/gtest.h>

#include "race/session/career_progress_helper.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

using State = UIMissionBlock::MissionState;

class CareerMapTest : public testing::WorldTest {
 protected:
  // One episode of four missions, each with a badge; M2 has a reward to claim.
  CareerMapTest() {
    DataCareerEpisode episode;
    episode.episodeId = "EP1";
    for (int m = 1; m <= 4; ++m) {
      DataCareerMission mission;
      mission.missionId = "M" + std::to_string(m);
      episode.missions.push_back(mission);
    }
    episode.missions[1].claimableResources = {ResourceValue::Create(ResourceType::SoftCurrency, "100")};
    // The episode is copied here, so its missions must be complete before this line.
    career = {episode};
    for (int m = 1; m <= 4; ++m) {
      auto badge = Object::Create("Mission" + std::to_string(m))->Add<UIMissionBlock>();
      badge->id = m;
      badges.push_back(badge);
    }
  }
  // Moves the badges to a position and returns their states in mission order. The badges live on
  // between calls, which lets a test see that an unknown position changed nothing.
  std::vector<State> StatesAt(const DataCareerState& position) {
    CareerProgressHelper::SetContent(career, position);
    std::vector<State> states;
    for (size_t i = 0; i < badges.size(); ++i) {
      badges[i]->Initialize(career[0].missions[i], position, nullptr);
      states.push_back(badges[i]->State());
    }
    return states;
  }

  std::vector<DataCareerEpisode> career;
  std::vector<Ref<UIMissionBlock>> badges;
};

TEST_F(CareerMapTest, BadgeStatesFollowTheCareerPosition) {
  EXPECT_EQ(StatesAt({false, "EP1", "M3", {"M2"}}),
            (std::vector<State>{State::Completed, State::Unclaimed, State::Active, State::Locked}));
  // A reward listed at or after the current mission does not make the badge claimable.
  EXPECT_EQ(StatesAt({false, "EP1", "M1", {"M2"}}),
            (std::vector<State>{State::Active, State::Locked, State::Locked, State::Locked}));
  // With the flag set, the current mission M4 counts as Completed instead of Active, while M2
  // still waits for its claim.
  EXPECT_EQ(StatesAt({true, "EP1", "M4", {"M2"}}),
            (std::vector<State>{State::Completed, State::Unclaimed, State::Completed, State::Completed}));
  // A position the map does not know leaves every badge as it was.
  auto before = StatesAt({false, "EP1", "M2", {}});
  EXPECT_EQ(StatesAt({false, "EP1", "", {}}), before);
  EXPECT_EQ(StatesAt({false, "EP1", "GONE", {}}), before);
}

TEST_F(CareerMapTest, BadgesAreFoundByMissionIdEvenWithGaps) {
  CareerProgressHelper::SetContent(career, {false, "EP1", "M3", {}});
  CareerMissionBlocks::Clear();
  // The map lacks the badge of M2: the others still answer for their own missions.
  badges[0]->Initialize(career[0].missions[0], {}, nullptr);
  badges[2]->Initialize(career[0].missions[2], {}, nullptr);
  // M3 is second in this list but third in the episode, so a lookup by index instead of id would
  // return the wrong badge or none.
  CareerMissionBlocks::AddMissionBlocks({badges[0], badges[2]});
  EXPECT_EQ(CareerMissionBlocks::GetMissionBlock("M3"), badges[2]);
  EXPECT_FALSE(CareerMissionBlocks::GetMissionBlock("M2"));
  EXPECT_FALSE(CareerMissionBlocks::GetMissionBlock(""));
  // Empties the static list, so that badges of this fixture do not stay in it for a later test.
  CareerMissionBlocks::Clear();
}

TEST_F(CareerMapTest, ThePopoverShowsOnlyTheRewardsAPlayerSees) {
  auto root = ui::Node::Root("Popover");
  auto view = root.With<CareerMissionView>();
  view->Build(root);
  Step();
  // Counts the active siblings of the layout's root. The root itself is no chip, and inactive
  // siblings left from an earlier Initialize do not count.
  auto shown = [&] {
    int n = 0;
    for (auto& chip : view->rewardLayout.root->Parent()->Children())
      if (chip != view->rewardLayout.root && chip->ActiveSelf()) ++n;
    return n;
  };
  using enum ResourceType;
  DataCareerMission five = career[0].missions[0];
  for (int i = 1; i <= 5; ++i) five.rewardResources.push_back(ResourceValue::Create(SoftCurrency, std::to_string(i)));
  view->Initialize(career[0], five, {}, false);
  EXPECT_EQ(shown(), 5);
  // Points, tickets and perks go to the player's state without a chip.
  DataCareerMission mixed = career[0].missions[1];
  mixed.claimableResources = {ResourceValue::Create(Reputation, "40"), ResourceValue::Create(SoftCurrency, "100"),
                              ResourceValue::Create(SeasonPoint, "3")};
  mixed.rewardResources = {ResourceValue::Create(HardCurrency, "5"),
                           ResourceValue::Create(Perk, R"({"id":"P","value":1})"), ResourceValue::Create(GarageToken, "2")};
  view->Initialize(career[0], mixed, {}, false);
  // Of the six resources, SoftCurrency 100 and HardCurrency 5 get a chip. The drop from five to
  // two also shows that a reused view hides its old chips.
  EXPECT_EQ(shown(), 2);
  EXPECT_TRUE(view->rewardRoot->ActiveSelf());
  DataCareerMission hiddenOnly = career[0].missions[2];
  hiddenOnly.rewardResources = {ResourceValue::Create(TicketGain, "1")};
  view->Initialize(career[0], hiddenOnly, {}, false);
  EXPECT_FALSE(view->rewardRoot->ActiveSelf()) << "no reward row without a reward to see";
}

}  // namespace
}  // namespace dravik
