/*
 * Checks the records that turn a score, a balance or a team's progress into something claimable:
 * season and reputation tracks, the shop, team boards, leaderboards and small reward lookups. Each
 * test builds its own data, much of it by position in aggregate initializers, so reordering a
 * record's fields changes what these tests mean. The two track tests share one pattern: the next
 * reward is the first step above the score, and progress is measured from the step below it.
 */
#include <gtest/gtest.h>

#include "data/common/reward_wrapper.h"
#include "data/leagues/league_leaderboard.h"
#include "data/player/ab_tests.h"
#include "data/player/player_identity.h"
#include "data/season/season.h"
#include "data/shop/shop_content.h"
#include "data/teams/team_track.h"
#include "data/teams/teams_data.h"

namespace dravik {
namespace {

TEST(SeasonRecords, TrackAndColumns) {
  SeasonData season;
  for (int score : {100, 300, 600})
    season.seasonRewardTrack.push_back({score, ResourceValue::Create(ResourceType::SoftCurrency, "1"),
                                        ResourceValue::Create(ResourceType::HardCurrency, "2")});
  EXPECT_EQ(season.TargetScore(), 600);
  // true picks the paid column. Score 50 is below the first step, so progress runs from 0: 50 of
  // 100.
  auto next = season.GetNextReward(true, 50);
  EXPECT_EQ(next.reward->ID(), ResourceType::HardCurrency);
  EXPECT_EQ(std::pair(next.relativeScore, next.relativeTarget), std::pair(50, 100));
  next = season.GetNextReward(false, 300);  // on a step: the next one, measured from it
  EXPECT_EQ(std::pair(next.relativeScore, next.relativeTarget), std::pair(0, 300));
  EXPECT_FALSE(season.GetNextReward(false, 600).reward);
  // A reward is found at an exact step only; 200 lies between two.
  EXPECT_FALSE(season.GetRewardForScore(200, false));

  // The two lists hold the steps still to be claimed, first the free column, then the paid one. So
  // step 100 is Collectable as free and, being absent from the paid list, Collected as paid. Step
  // 600 is in neither list, but the score of 350 has not reached it, so it must come out Locked.
  DataSeasonState state{5000, 350, {100, 300}, {300}, {}};
  EXPECT_EQ(state.GetButtonState(600, false), CollectButtonState::Locked);
  EXPECT_EQ(state.GetButtonState(100, true), CollectButtonState::Collected);
  EXPECT_EQ(state.GetButtonState(100, false), CollectButtonState::Collectable);
  auto latest = state.GetLatestUnclaimedReward(true);
  EXPECT_EQ(latest.score, 300);
  EXPECT_TRUE(latest.paid);  // a tie goes to the paid column
  EXPECT_FALSE(state.GetLatestUnclaimedReward(false).paid);
  state.missions.push_back({"M", "", "", "", false, true, 5, 5, {}, false});
  EXPECT_FALSE(state.HasClaimableMissions(false, 100));  // needs the pass
  EXPECT_TRUE(state.HasClaimableMissions(true, 100));
  EXPECT_FALSE(state.HasClaimableMissions(true, 5001));  // expired
}

TEST(ReputationRecords, TrackSteps) {
  std::vector<DataCareerRewardTrackItem> track = {{100, ResourceValue::Create(ResourceType::SoftCurrency, "50")},
                                                  {250, ResourceValue::Create(ResourceType::HardCurrency, "5")},
                                                  {400, ResourceValue::Create(ResourceType::SoftCurrency, "90")}};
  DataReputationTrackState state{.claimed = {100}};
  // Of the steps that 300 has reached, 100 is claimed, so 250 is the latest one left. When no step
  // is reached, the score is -1.
  auto latest = state.GetLatestUnclaimedReward(300, track);
  EXPECT_EQ(latest.score, 250);
  EXPECT_EQ(state.GetLatestUnclaimedReward(99, track).score, -1);
  auto first = DataReputationTrackState::GetNextReward(40, track);
  // The result points into track, so the track must outlive it.
  EXPECT_EQ(first.reward, &track[0].reward);
  EXPECT_EQ(first.relativeScore, 40);
  EXPECT_EQ(first.relativeTarget, 100);
  auto mid = DataReputationTrackState::GetNextReward(300, track);
  EXPECT_EQ(mid.reward, &track[2].reward);
  EXPECT_EQ(mid.relativeScore, 50);
  EXPECT_EQ(mid.relativeTarget, 150);
  EXPECT_EQ(DataReputationTrackState::GetNextReward(400, track).relativeTarget, -1);
  EXPECT_EQ(state.GetClaimedRewards(track, ResourceType::SoftCurrency).size(), 1u);
  EXPECT_TRUE(state.GetClaimedRewards(track, ResourceType::HardCurrency).empty());

  TeamsSeasonEnd end{.tiers = {{1, "GOLD", {ResourceValue::Create(ResourceType::HardCurrency, "100")}},
                               {3, "SILVER", {ResourceValue::Create(ResourceType::HardCurrency, "50")}}}};
  // The number of a tier is the last place it covers, so GOLD takes place 1 and SILVER places 2
  // and 3, giving three entries.
  auto rewards = end.GetPlacementRewards();
  ASSERT_EQ(rewards.size(), 3u);
  EXPECT_EQ(rewards[0][0].value, "100");
  EXPECT_EQ(rewards[2][0].value, "50");
  std::vector<DataTeamSeasonBadges> badges(2);
  badges[0].seasonNumber = 4;
  badges[0].isClaimed = false;
  badges[1].seasonNumber = 5;
  badges[1].isClaimed = true;
  EXPECT_FALSE(TeamsSeasonEnd::IsBadgeClaimed(badges, 4));
  EXPECT_TRUE(TeamsSeasonEnd::IsBadgeClaimed(badges, 5));
}

TEST(ShopRecords, PricesAndBlocks) {
  std::string error;
  auto shop = json::Parse<DataShopContent>(R"({"tabs": [{"tabId": "SHOP", "localizationTag": "SHOP_TAB"}],
    "blocks": [{"id": "hard", "tab": "SHOP", "items": [
      {"id": "GEMS", "type": "GENERIC", "priceData": {"ingamePrice": {"id": "SOFT_CURRENCY", "value": 500}},
       "contents": [{"id": "HARD_CURRENCY", "value": "10"}]},
      {"id": "BOX", "type": "FREE_DAILY_SPONSOR_BOX", "priceData": {"free": true},
       "contents": [{"id": "RANDOM_RESOURCE", "value": "{\"id\": \"BLUEPRINT\"}"}]},
      {"id": "BAD", "type": "GENERIC", "priceData": {"free": true, "watchAd": true}, "contents": []}]}]})",
                                          true, &error);
  ASSERT_TRUE(shop) << error;
  // gems refers into the block that ReplaceBlock drops further down, so nothing may use it after
  // that call.
  auto& gems = *shop->FindItemById("GEMS");
  EXPECT_EQ(gems.PriceType(), PurchasePriceType::GameCurrency);
  // Free and paid by an ad at once is ambiguous, so the type is Undefined and CanAfford refuses.
  EXPECT_EQ(shop->FindItemById("BAD")->PriceType(), PurchasePriceType::Undefined);
  // The content is a RANDOM_RESOURCE whose value is itself JSON; the type comes from the id inside
  // it.
  EXPECT_EQ(shop->FindItemById("BOX")->GetSingleResourceType(), ResourceType::Blueprint);
  EXPECT_FALSE(shop->FindItemById("BOX")->ShowPurchasePopup());
  PlayerIdentity identity;
  EXPECT_FALSE(gems.CanAfford(nullptr));
  EXPECT_FALSE(gems.CanAfford(&identity));
  identity.inventory = {ResourceValue::Create(ResourceType::SoftCurrency, "500")};
  EXPECT_TRUE(gems.CanAfford(&identity));
  EXPECT_FALSE(shop->FindItemById("BAD")->CanAfford(&identity));

  // The first call carries the id of an existing block and takes its place; the second id is new
  // and is added, making two blocks.
  shop->ReplaceBlock({"hard", "", {}, "SHOP"});
  shop->ReplaceBlock({"main_menu_widget", "", {}, "SHOP"});
  EXPECT_EQ(shop->FindBlocksByTab(shop->tabs[0]).size(), 2u);
  EXPECT_EQ(shop->FindItemById("GEMS"), nullptr);
}

TEST(TeamRecords, PermissionsAndBoardClaims) {
  DataTeamMember leader{1, "pL", "Lea", "LEADER"}, co{2, "pC", "Cor", "CO_LEADER"}, member{3, "pM", "Mo", "MEMBER"};
  member.trophies = 9;
  DataTeamMember me{4, "pMe", "Me", "MEMBER"};
  me.isPlayer = true;
  DataTeamMemberPermissions rights{false, {"MEMBER", "CO_LEADER"}, {"MEMBER"}, {"MEMBER", "CO_LEADER"}};
  EXPECT_TRUE(rights.CanKick(member));
  // me has the same role as member, but players cannot kick themselves.
  EXPECT_FALSE(rights.CanKick(me));
  EXPECT_FALSE(rights.CanDemote(member));  // nothing below a member
  EXPECT_TRUE(rights.CanDemote(co));
  EXPECT_FALSE(rights.CanManageMember(leader));
  EXPECT_TRUE(DataTeamMember::MemberComparer(co, member));
  EXPECT_EQ(member.MinutesSinceLastAction(std::nullopt), 0);

  DataTeamsBoard board{1, {{7, "WIN", "", 5, "", "", "", "", "R7"}, {8, "DRIFT", "", 10, "", "", "", "", "R8"}},
                       {{"CompleteMissions", 1, "LB1", 1, "box"}, {"CompleteBoard", 0, "LB2", 1, "box"}}};
  DataTeamsTrack track;
  track.teamContent.members = {leader, me};
  // Mission 8 gets no progress entry and counts as 0.
  track.teamProgress.missionProgresses.push_back({});
  auto& p7 = track.teamProgress.missionProgresses.back();
  p7.missionId = 7, p7.currentProgress = 5, p7.target = 5, p7.playerContribution = 2;
  EXPECT_TRUE(track.IsMissionRewardClaimable(board.missions[0]));
  // One finished mission satisfies the first box; CompleteBoard waits for mission 8 too.
  EXPECT_TRUE(track.IsLootboxRewardClaimable(board, board.rewardLootboxes[0]));
  EXPECT_FALSE(track.IsLootboxRewardClaimable(board, board.rewardLootboxes[1]));
  EXPECT_EQ(track.GetPlayerEffort(board), "20.00%");  // (2/5 + 0) / 2
  // The team's share leaves out the player's 2 of 5: (3/5 + 0) / 2.
  EXPECT_EQ(track.GetTeamEffort(board), "30.00%");
  EXPECT_EQ(track.GetBestContributionPlayerName(board.missions[0]), "Me");  // no list: the player
  track.claimedRewardIds = {"R7", "LB1"};
  EXPECT_FALSE(track.HasUnclaimedRewards(board));
  EXPECT_EQ(track.GetNextRewardLootbox(board)->rewardId, "LB2");
}

TEST(SmallRecords, LeaderboardTestsAndRewards) {
  std::vector<DataLeaderboardItem> rows{{"a", "A", 50}, {"me", "Me", 10}, {"b", "B", 30}};
  // The row of an id already present is replaced, not doubled: 40 falls between 50 and 30, index
  // 1.
  EXPECT_EQ(UpdateAndGetRows(rows, {"me", "Me", 40}), 1);
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(UpdateAndGetRows(rows, {"new", "N", 60}), 0);
  std::vector<DataPlacementReward> rewards{{9, ResourceValue::Create(ResourceType::SoftCurrency, "10")},
                                           {2, ResourceValue::Create(ResourceType::SoftCurrency, "50")}};
  // Limits count from 0 and places from 1, so place 3 falls under limit 2 and place 4 under limit
  // 9. The list arrives out of order; place 3 must get the 50 of the tighter limit, though the
  // wider one covers it as well.
  SortPlacementRewards(rewards);
  EXPECT_EQ(GetPlacementReward(rewards, 3)->value, "50");
  EXPECT_EQ(GetPlacementReward(rewards, 4)->value, "10");
  EXPECT_EQ(GetPlacementReward(rewards, 11), nullptr);

  std::map<std::string, std::string> groups{{"VideoEnabled", "skip"}};
  // Case is ignored, but the whole word has to match.
  EXPECT_TRUE(ABTests::IsTypeActive(groups, "VideoEnabled", "Skip"));
  EXPECT_FALSE(ABTests::IsTypeActive(groups, "VideoEnabled", "Skipped"));
  EXPECT_FALSE(ABTests::IsTypeActive(groups, "TrackLength", "Short"));

  RewardWrapper wrapper;
  auto gold = ResourceValue::Create(ResourceType::HardCurrency, "5");
  EXPECT_EQ(RewardWrapper::GetMatchingOverflow(gold, wrapper.triggeredOverflows), nullptr);
  wrapper.triggeredOverflows = std::vector<DataOverflowActivation>{
      {ResourceValue::Create(ResourceType::Blueprint, "1"), ResourceValue::Create(ResourceType::HardCurrency, "5")}};
  // An overflow matches on both the type and the value of its second resource, so 6 instead of 5
  // finds nothing.
  EXPECT_NE(RewardWrapper::GetMatchingOverflow(gold, wrapper.triggeredOverflows), nullptr);
  gold.value = "6";
  EXPECT_EQ(RewardWrapper::GetMatchingOverflow(gold, wrapper.triggeredOverflows), nullptr);
}

}  // namespace
}  // namespace dravik
