// The car ranking page on the sample game's rungs: each rung shows whether it is claimed, claimable or
// out of reach; a claim's answer shows its rewards and is counted even when the rows were rebuilt
// under it; a refusal leaves the rung claimable; a second push for another car shows only that car.
#include <gtest/gtest.h>

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/recording_backend.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/rewards_popup.h"
#include "garage/garage/car_ranking_widget.h"
#include "garage/garage/ranking_info_page.h"
#include "garage_fixture.h"
#include "online/server_api.h"

namespace dravik::testing {
namespace {

// The rewards page, as far as a claim sees it: what it was handed.
class RecordingRewardsPage : public Page, public IRewardsPage {
 public:
  std::vector<std::vector<ResourceValue>> shown;
  std::vector<ItemSource> sources;
  void InitializeRewards(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>>,
                         std::optional<std::vector<DataOverflowActivation>>, ItemSource source, std::string,
                         std::function<void()>) override {
    shown.push_back(std::move(rewards));
    sources.push_back(source);
  }
  void InitializeLootbox(const ResourceValue&, std::optional<std::vector<DataPerkActivation>>,
                         std::optional<std::vector<DataOverflowActivation>>, ItemSource, std::string,
                         std::function<void()>) override {}
  bool IsRunning() const override { return false; }
  void ClearPending() override {}
  void Enqueue(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>> perks,
               std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source, std::string title,
               std::function<void()> done) override {
    InitializeRewards(std::move(rewards), perks, overflows, source, std::move(title), std::move(done));
  }
};

class AllowAll : public IAnalyticsConsent {
 public:
  bool Ready() const override { return true; }
  bool Allowed(AnalyticsService) const override { return true; }
};

class RankingInfoTest : public GarageTest {
 protected:
  void SetUp() override {
    auto analytics = Object::Create("Analytics")->Add<AnalyticsManager>();
    analytics->SetConsentSource(consent);
    backend = &static_cast<RecordingBackend&>(
        analytics->AddBackend(std::make_unique<RecordingBackend>(AnalyticsService::Engagement, analytics->Consent())));
    backend->Initialize("P1", 0);
    // Each rank badge its own sprite, to tell them apart.
    auto bank = Object::Create("Bank")->Add<UIBank>();
    for (int n = 0; n <= 4; ++n)
      bank->sprites.push_back({"CAR_RANK_" + std::to_string(n),
                               ui::Sprite{.texture = UIBank::WhiteTexture(), .pixelMin = {n, 0}, .pixelMax = {n + 1, 1}}});
    rewardsPage = Page::Create<RecordingRewardsPage>({.id = std::string(PageIds::Popup::LOOTBOX), .type = PageType::Popup});
    page = Page::Create<RankingInfoPage>({.id = std::string(PageIds::Overlay::RANKING_INFO), .type = PageType::Popup});
    PlugPopups();
    LogInFully();
    // The player's first car is past its third rung, the first one claimed; the second has no trophies.
    ServerAPI::API_GetIdentity(Priority::Major, {}, {});
    ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<PlayerIdentity>() != nullptr; }));
    auto player = Player();
    player.unlockedCars[0].matchmakingRank = 470;
    player.unlockedCars[0].claimedRewards = {"DRAVIK_BASIC_RUNG_1"};
    player.unlockedCars[1].matchmakingRank.reset();
    manager->SetCache(player);
  }
  Ref<RankingInfoPage> Open(const std::string& carId) {
    if (pages->IsStacked(*page)) pages->Pop(PageIds::Overlay::RANKING_INFO);
    pages->Push(PageIds::Overlay::RANKING_INFO, carId);
    EXPECT_TRUE(RunUntil([&] { return page->Ready() || page->Failed(); })) << carId;
    return page;
  }
  Ref<UIRankingReward> Row(const std::string& rungId) {
    for (auto& row : page->RewardItems())
      if (row && row->RewardId() == rungId) return row;
    return {};
  }
  static int SpriteShown(const Ref<ui::Image>& image) {
    if (!image || image->GetColor().a == 0) return -1;
    return image->GetSprite().texture ? image->GetSprite().pixelMin.x : -1;
  }
  static bool On(const Ref<Object>& o) { return o && o->ActiveSelf(); }
  void AnswerClaims(bool refuse) {
    Script("/v1/api/car/rating/claim", {[refuse](const Recorded& r, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             if (refuse) {
               res.SetHeader("x-status", "not_allowed");
               return res.SetContent("{}", "application/json");
             }
             auto body = Json::Parse(r.body);
             std::string rung = *body->Find("rewardId")->GetString();
             res.SetContent(R"({"carId":"DRAVIK_BASIC","rewardId":")" + rung +
                                R"(","rewards":{"rewards":[{"id":"SOFT_CURRENCY","value":"500"}]}})",
                            "application/json");
           }});
  }
  std::vector<std::string> EventsSent() {
    backend->Flush();
    std::vector<std::string> names;
    for (auto& e : backend->Received()) names.push_back(e.name);
    return names;
  }

  AllowAll consent;
  RecordingBackend* backend = nullptr;
  Ref<RecordingRewardsPage> rewardsPage;
  Ref<RankingInfoPage> page;
};

TEST_F(RankingInfoTest, EachRungShowsWhetherItIsClaimedClaimableOrOutOfReach) {
  Open("DRAVIK_BASIC");
  ASSERT_TRUE(page->Ready());
  ASSERT_EQ(page->RewardItems().size(), 4u);
  EXPECT_EQ(page->ProgressText()->GetText(), "470");
  EXPECT_NEAR(page->ProgressSlider()->FillAmount(), 20.0f / 150.0f, 1e-4f);
  EXPECT_EQ(SpriteShown(page->IconCurrent()), 3);
  EXPECT_EQ(SpriteShown(page->IconNext()), 4);

  struct Case {
    const char* rung;
    bool button, lock, claimed, reward, grey;
  };
  for (auto c : {Case{"DRAVIK_BASIC_RUNG_1", false, false, true, false, false},  // claimed, no reward
                 Case{"DRAVIK_BASIC_RUNG_2", true, false, false, true, false},   // reached, 500 coins
                 Case{"DRAVIK_BASIC_RUNG_3", true, false, false, false, false},  // reached, no reward
                 Case{"DRAVIK_BASIC_RUNG_4", false, true, false, true, true}}) {  // 600: out of reach
    auto row = Row(c.rung);
    ASSERT_TRUE(row) << c.rung;
    EXPECT_EQ(row->Claimable(), c.button) << c.rung;
    EXPECT_EQ(On(row->buttonRoot->OwnerRef()), c.button) << c.rung;
    EXPECT_EQ(On(row->lockRoot), c.lock) << c.rung;
    EXPECT_EQ(On(row->claimedRoot), c.claimed) << c.rung;
    EXPECT_EQ(On(row->rewardRoot), c.reward) << c.rung;
    if (c.reward) EXPECT_EQ(row->rewardLayout->Shown()->bgBadge->Material() == CanvasMaterial::Greyscale, c.grey) << c.rung;
  }

  // A claimed rung keeps its mark and no lock however few trophies the car has now.
  auto player = *manager->TryGetCache<PlayerIdentity>();
  player.unlockedCars[0].matchmakingRank = 10;
  manager->SetCache(player);
  Open("DRAVIK_BASIC");
  EXPECT_TRUE(On(Row("DRAVIK_BASIC_RUNG_1")->claimedRoot));
  EXPECT_FALSE(On(Row("DRAVIK_BASIC_RUNG_1")->lockRoot));
  EXPECT_FALSE(Row("DRAVIK_BASIC_RUNG_2")->Claimable());
}

TEST_F(RankingInfoTest, AnUnrankedOrUnownedCarReachesOnlyARungOfLimitZero) {
  // A rung of limit 0 is reached without a single trophy.
  auto config = Config("KESTREL_DUNE");
  config.rankings[0].limit = 0;
  for (const char* car : {"KESTREL_DUNE", "VESPER_SCOUT"}) {  // owned without trophies; not owned
    config.id = car;
    for (size_t i = 0; i < config.rankings.size(); ++i) config.rankings[i].id = std::string(car) + std::to_string(i);
    pages->Push(PageIds::Overlay::RANKING_INFO, car);
    page->Initialize(config);
    ASSERT_TRUE(RunUntil([&] { return page->Ready(); })) << car;
    EXPECT_EQ(page->ProgressText()->GetText(), "0") << car;
    EXPECT_EQ(page->RewardItems().size(), 4u);
    for (auto& row : page->RewardItems()) {
      bool zero = row->RewardId() == std::string(car) + "0";
      EXPECT_EQ(row->Claimable(), zero) << row->RewardId();
      EXPECT_EQ(On(row->lockRoot), !zero) << row->RewardId();
    }
    pages->Pop(PageIds::Overlay::RANKING_INFO);
  }

  // Past the last rung the bar is full and there is no next badge.
  auto player = *manager->TryGetCache<PlayerIdentity>();
  player.unlockedCars[1].matchmakingRank = 5000;
  manager->SetCache(player);
  Open("KESTREL_DUNE");
  EXPECT_FLOAT_EQ(page->ProgressSlider()->FillAmount(), 1.0f);
  EXPECT_EQ(SpriteShown(page->IconCurrent()), 4);
  EXPECT_EQ(SpriteShown(page->IconNext()), -1);
  EXPECT_EQ(page->IconNext()->GetColor().a, 0.0f);
}

TEST_F(RankingInfoTest, AClaimShowsItsRewardsAndIsCountedEvenWhenItsRowIsGone) {
  AnswerClaims(false);
  Open("DRAVIK_BASIC");
  auto row = Row("DRAVIK_BASIC_RUNG_2");
  row->OnClick_Collect();
  row->OnClick_Collect();  // the spinner shows: a second tap sends nothing
  EXPECT_TRUE(row->Claiming());
  ASSERT_TRUE(RunUntil([&] { return !row->Claiming(); }));
  EXPECT_EQ(Received("/v1/api/car/rating/claim").size(), 1u);
  EXPECT_FALSE(row->Claimable());
  EXPECT_FALSE(On(row->buttonRoot->OwnerRef()));
  EXPECT_TRUE(row->rewardLayout->IsSelected());
  ASSERT_EQ(rewardsPage->shown.size(), 1u);
  EXPECT_EQ(rewardsPage->sources.back(), ItemSource::CarRanking);
  auto* car = manager->TryGetCache<PlayerIdentity>()->FindCarState("DRAVIK_BASIC");
  EXPECT_EQ(car->claimedRewards, (std::vector<std::string>{"DRAVIK_BASIC_RUNG_1", "DRAVIK_BASIC_RUNG_2"}));
  pages->Pop(PageIds::Popup::LOOTBOX);

  // The rows are destroyed (a rebuild, a page turn) while the next claim is on its way: the answer
  // still shows the rewards and counts the claim.
  auto old = Row("DRAVIK_BASIC_RUNG_3");
  old->OnClick_Collect();
  Object::Destroy(old->OwnerRef());
  ASSERT_TRUE(RunUntil([&] { return rewardsPage->shown.size() == 2; }));
  EXPECT_FALSE(old);
  int claims = 0;
  for (auto& name : EventsSent()) claims += name == "CarRankingClaim";
  EXPECT_EQ(claims, 2);
  // Built again, the page shows the claim from the cache.
  pages->Pop(PageIds::Popup::LOOTBOX);
  Open("DRAVIK_BASIC");
  EXPECT_FALSE(Row("DRAVIK_BASIC_RUNG_3")->Claimable());
  EXPECT_TRUE(On(Row("DRAVIK_BASIC_RUNG_3")->claimedRoot));
}

TEST_F(RankingInfoTest, ARefusedClaimLeavesTheRungClaimable) {
  AnswerClaims(true);
  Open("DRAVIK_BASIC");
  auto row = Row("DRAVIK_BASIC_RUNG_2");
  row->OnClick_Collect();
  // The queue's retry-or-cancel dialog; the player cancels.
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  EXPECT_TRUE(row->Claiming());
  popups->shown.back().first();
  ASSERT_TRUE(RunUntil([&] { return !row->Claiming(); }));
  EXPECT_TRUE(row->Claimable());
  EXPECT_TRUE(On(row->buttonRoot->OwnerRef()));
  EXPECT_EQ(row->buttonRoot->ButtonState(), SpinnerButton::State::Active);
  EXPECT_TRUE(rewardsPage->shown.empty());
}

TEST_F(RankingInfoTest, BothWidgetsOpenThePageAndALaterPushShowsOnlyThatCar) {
  auto root = ui::Node::Root("Badge");
  auto badge = CarRankingWidget::Create(root, "Ranking");
  badge->SetContent(Config("KESTREL_DUNE"), manager->TryGetCache<PlayerIdentity>()->unlockedCars[1]);
  badge->OnClick_ShowRankingPopup();
  EXPECT_EQ(PageManager::TopmostPageId(), PageIds::Overlay::RANKING_INFO);
  // Before the first car's rows are in, the page is initialised again for another.
  EXPECT_FALSE(page->Ready());
  page->Initialize(Config("DRAVIK_BASIC"));
  ASSERT_TRUE(RunUntil([&] { return page->Ready(); }));
  RunFor(0.5);
  ASSERT_EQ(page->RewardItems().size(), 4u);
  for (auto& row : page->RewardItems()) EXPECT_EQ(row->CarId(), "DRAVIK_BASIC");

  // A car the game data lacks says so.
  pages->Pop(PageIds::Overlay::RANKING_INFO);
  Open("NO_SUCH_CAR");
  EXPECT_TRUE(page->Failed());
  EXPECT_TRUE(page->RewardItems().empty());
}

}  // namespace
}  // namespace dravik::testing
