// The car upgrade page on a car with rank caps 5, 8 and 10: its bars, texts and buttons; purchases that
// show at once and wait as one batch in order; paint choices kept one per kind; and a car the player
// does not own, on which nothing is bought, ranked or painted.
#include <gtest/gtest.h>

#include "data/api/requests/account.h"
#include "data/api/requests/car.h"
#include "engine/animation/animation_clip.h"
#include "engine/render/camera.h"
#include "engine/render/render_features.h"
#include "frontend/menuscene/menu_camera_controller.h"
#include "frontend/menuscene/standalone_player_visual_loader.h"
#include "frontend/pages/page_ids.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "garage/garage_fixture.h"
#include "garage/upgrade/car_upgrade_page.h"
#include "garage/upgrade/upgrade_box.h"
#include "garage/upgrade/upgrade_car_camera.h"
#include "garage/upgrade/upgrade_icons.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "toolbox/core/searchable_scene_object.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/colors.h"

namespace dravik::testing {
namespace {

using request::CarModifications;

DataCarConfig TestCar(std::string id) {
  DataCarConfig car;
  car.id = std::move(id);
  car.tier = "D";
  car.rarity = "UNCOMMON";
  car.isCustomizable = true;
  car.maxFuel = 5;
  car.stats.statUpgradeStepsAtRank = {5, 8, 10};
  car.blueprintTokensAtRank = {10, 0};
  for (auto stat : {StatId::Engine, StatId::Nitro, StatId::Handling, StatId::Traction}) {
    DataCarStat s{.id = stat, .localizationTag = "STAT_" + EnumText(stat)};
    for (int level = 0; level <= 10; ++level) s.steps.push_back({level * 100, 2});
    s.dataImportParts = {{Rarity::Rare, 50, 2, 3}};
    car.stats.stats.push_back(s);
  }
  return car;
}

StaticDataBlob TestData() {
  StaticDataBlob blob;
  blob.configData = {TestCar("TEST_CAR"), TestCar("OTHER_CAR"), TestCar("RARE_CAR")};
  blob.configData.back().rarity = "RARE";
  auto& points = blob.garage.tiers["D"].rarity["UNCOMMON"];
  points.upgradePointGains = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  points.starUpPointGains = {0, 30};
  points.importPartPointGains = {{Rarity::Rare, 2}};
  blob.garage.levelPointRequirements = {10, 40};
  auto& items = blob.carCustomizations.items;
  items["PAINT_DEFAULT"] = {.type = "PAINT", .isDefault = true};
  items["PAINT_MATTE"] = {.type = "PAINT", .data = "cars/paints/matte"};
  items["PAINT_METALLIC"] = {.type = "PAINT", .data = "cars/paints/metallic"};
  items["DECAL_DEFAULT"] = {.type = "DECAL", .isDefault = true};
  items["DECAL_FLAMES"] = {.type = "DECAL", .data = "cars/decals/flames"};
  items["DECAL_STRIPES"] = {.type = "DECAL", .data = "cars/decals/stripes"};
  items["PAINT_COLOR_TEST_CAR_DEFAULT"] = {.type = "PAINT_COLOR", .data = "#C0392B", .isDefault = true,
                                           .carId = "TEST_CAR"};
  // Colours out of their ids' order, two of which do not parse.
  items["COLOR_ZINC"] = {.type = "COLOR", .data = "#777777"};
  items["COLOR_AMBER"] = {.type = "COLOR", .data = "amber-ish"};
  items["COLOR_MUD"] = {.type = "COLOR", .data = "#GGHHII"};
  return blob;
}

PlayerIdentity TestPlayer() {
  PlayerIdentity p;
  p.playerId = "p";
  DataCarState car = DataCarState::Create_DummyMinState(TestCar("TEST_CAR"));
  car.matchmakingRank.reset();
  car.availableCustomizations = {{CustomizationType::Paint, "PAINT_MATTE"},
                                 {CustomizationType::Paint, "PAINT_METALLIC"},
                                 {CustomizationType::Decal, "DECAL_FLAMES"}};
  p.unlockedCars = {car};
  p.selectedCarID = "TEST_CAR";
  p.Refresh_AddResource(ResourceType::SoftCurrency, 5000);
  p.Refresh_Blueprints("TEST_CAR", 3);
  return p;
}

// A page that stands for one another engineer's screen opens.
class BlankPage : public Page {
 protected:
  void Build(ui::Node) override {}
};

// Against the scripted server, which serves the test data and answers the identity update with the
// test player; every request the page sends is recorded.
class CarUpgradePageTest : public PageStackTest<OnlineTest> {
 protected:
  CarUpgradePageTest() {
    auto data = TestData();
    staticText = json::ToJson(data);
  }
  void SetUp() override {
    LogInFully();
    auto player = TestPlayer();
    Script("/v1/api/player/update", {[player](const Recorded&, Reply& res) mutable {
             res.SetHeader("x-time", "1700000000");
             res.SetContent(json::ToJson(player), "application/json");
           }});
    manager->SetCache(TestPlayer());
    page = Page::Create<CarUpgradePage>({.id = std::string(PageIds::Overlay::CAR_UPGRADE),
                                         .type = PageType::Fullscreen, .hideCameraView = false});
    ClearReceived();
  }
  void Open(const std::string& carId, const std::string& tab = {}) {
    pages->Push(PageIds::Overlay::CAR_UPGRADE, tab.empty() ? carId : carId + "|" + tab);
    Step(3);
  }
  const PlayerIdentity& Cached() { return *manager->TryGetCache<PlayerIdentity>(); }
  const CarModifications* Waiting() { return manager->DeferredRequest<CarModifications>(); }
  CarStatsUpgradeView& Power() { return *page->View()->carStatsUpgradeView; }
  Ref<CarUpgradeTab> Tab(StatId stat) {
    for (auto& t : Power().carUpgradeTabsView->Tabs())
      if (t->TabType() == stat) return t;
    return {};
  }
  void SelectStat(StatId stat) { Tab(stat)->OnClick_Select(); }
  void SetEngineLevel(int32_t level, int32_t rank = 0) {
    auto player = TestPlayer();
    player.GetCarStateToRefresh("TEST_CAR")->Refresh_StatLevel(StatId::Engine, level);
    player.GetCarStateToRefresh("TEST_CAR")->rank = rank;
    manager->SetCache(player);
    manager->OnCacheRefreshed(typeid(PlayerIdentity));
    Step();
  }

  Ref<CarUpgradePage> page;
};

TEST_F(CarUpgradePageTest, ThePowerPageReadsTheCapsOfTheCarsRank) {
  Open("TEST_CAR");
  EXPECT_EQ(page->ActiveTab(), "MENU_UPGRADE_POWER");
  EXPECT_EQ(page->CurrentUpgradeTabType(), StatId::Engine);
  auto& rank = *Power().rankUpgradePanel;
  EXPECT_EQ(rank.stars.size(), 2u);
  // The bar: 14 elements, the last 4 past the absolute cap switched off.
  auto& bar = Tab(StatId::Engine)->upgradeBar;
  ASSERT_EQ(bar.images.size(), 14u);
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(bar.images[i]->Enabled(), i < 10) << i;
  // A step of 2 shows +9 (2 x 4.4 = 8.8).
  auto& panel = *Power().upgradePanel;
  EXPECT_EQ(panel.upgradeAmountText->GetText(), "+9");
  EXPECT_EQ(panel.levelText->GetText(), "0/10");
  EXPECT_TRUE(panel.CanUpgrade());

  // At the rank's cap: the star-up prompt and no price.
  SetEngineLevel(5);
  EXPECT_EQ(panel.levelText->GetText(), "5/10");
  EXPECT_TRUE(panel.unableToUpgradeText->Owner().ActiveSelf());
  EXPECT_EQ(panel.unableToUpgradeText->Key(), PartUpgradePanel::STAR_UP_PROMPT_TAG);
  EXPECT_FALSE(panel.prizeLabel->ActiveSelf());
  EXPECT_FALSE(panel.CanUpgrade());
  EXPECT_TRUE(Tab(StatId::Engine)->IsMaxed());
  // Short of blueprints (3 of 10): the rank button is dimmed, and its tap ranks nothing.
  EXPECT_FLOAT_EQ(rank.upgradeButton->canvasGroup->alpha, 0.25f);
  EXPECT_FLOAT_EQ(rank.tokenSlider->Value(), 0.3f);
  rank.upgradeButton->OnClick();
  EXPECT_EQ(Waiting(), nullptr);

  // A level stored above the caps (the data lowered them since) is not for sale and reads no step
  // past the list.
  SetEngineLevel(12, 2);
  EXPECT_TRUE(Tab(StatId::Engine)->IsMaxed());
  EXPECT_FALSE(panel.CanUpgrade());
  EXPECT_EQ(panel.unableToUpgradeText->Key(), PartUpgradePanel::FULLY_UPGRADED_TAG);
  Power().OnClick_UpgradeStat();
  EXPECT_EQ(Waiting(), nullptr);
  // At the top rank the rank button hides and the tokens read as maxed.
  EXPECT_TRUE(rank.upgradeButton->Hidden());
  EXPECT_TRUE(rank.tokensMaxedText->Owner().ActiveSelf());
}

TEST_F(CarUpgradePageTest, ARequirementOfNoBlueprintsIsAFullSliderAndTheRankUpIsOpen) {
  SetEngineLevel(0, 1);
  Open("TEST_CAR");
  auto& rank = *Power().rankUpgradePanel;
  EXPECT_EQ(rank.NextLevelBlueprintCount(), 0);
  EXPECT_FLOAT_EQ(rank.tokenSlider->Value(), 1.0f);
  EXPECT_FLOAT_EQ(rank.upgradeButton->canvasGroup->alpha, 1.0f);
  rank.upgradeButton->OnClick();
  ASSERT_NE(Waiting(), nullptr);
  EXPECT_EQ(Cached().FindCarState("TEST_CAR")->rank, 2);
  EXPECT_EQ(Cached().garageState.currentGarageTokens, 30 - 10);
  EXPECT_EQ(Cached().garageState.garageLevel, 1);
}

TEST_F(CarUpgradePageTest, UpgradesShowAtOnceAndWaitInOrderUntilThePageCloses) {
  Open("TEST_CAR");
  Power().OnClick_UpgradeStat();
  Power().OnClick_UpgradeStat();
  SelectStat(StatId::Nitro);
  Power().OnClick_UpgradeStat();
  // Money, bars and power changed with the clicks, before any frame or answer.
  EXPECT_EQ(Cached().GetResourceCount(ResourceType::SoftCurrency), 5000 - 100 - 200 - 100);
  EXPECT_EQ(Cached().FindCarState("TEST_CAR")->GetStatLevel(StatId::Engine), 2);
  EXPECT_EQ(Tab(StatId::Engine)->upgradeBar.currentLevel, 2);
  EXPECT_EQ(Tab(StatId::Nitro)->Level(), 1);
  auto stats = TestCar("TEST_CAR").stats;
  EXPECT_EQ(page->View()->powerText->GetText(),
            std::to_string(stats.GetStatsCombinedFullDisplayValue(*Cached().FindCarState("TEST_CAR"), nullptr, nullptr)));
  auto* waiting = Waiting();
  ASSERT_NE(waiting, nullptr);
  ASSERT_EQ(waiting->serialized.size(), 3u);
  auto first = waiting->serialized[0];
  EXPECT_EQ(json::ToJson(first), R"({"upgrade":{"carId":"TEST_CAR","stat":"ENGINE","toLevel":1}})");
  EXPECT_EQ(waiting->serialized[1].upgrade->toLevel, 2);
  EXPECT_EQ(waiting->serialized[2].upgrade->stat, StatId::Nitro);
  // Three predictions of 4 points each accumulate on the page.
  EXPECT_EQ(Cached().garageState.garageLevel, 1);
  EXPECT_EQ(Cached().garageState.currentGarageTokens, 2);
  // Closing sends the batch: one request, the three entries in the order they were bought.
  pages->Pop(PageIds::Overlay::CAR_UPGRADE);
  ASSERT_TRUE(RunUntil([&] { return !Received("/v1/api/car/upgrade").empty() && manager->QueueSize() == 0; }));
  EXPECT_EQ(Waiting(), nullptr);
  auto sent = Received("/v1/api/car/upgrade");
  ASSERT_EQ(sent.size(), 1u);
  auto body = Json::Parse(sent[0].body);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->Dump(), R"([{"upgrade":{"carId":"TEST_CAR","stat":"ENGINE","toLevel":1}},)"
                          R"({"upgrade":{"carId":"TEST_CAR","stat":"ENGINE","toLevel":2}},)"
                          R"({"upgrade":{"carId":"TEST_CAR","stat":"NITRO","toLevel":1}}])");
  EXPECT_TRUE(Received("/v1/api/player/update").empty());  // the car was the selected one already
}

TEST_F(CarUpgradePageTest, AnOwnedCarOpenedIsSelectedOnceAndAPauseSendsOnlyTheCarChanges) {
  auto player = TestPlayer();
  player.unlockedCars.push_back(DataCarState::Create_DummyMinState(TestCar("OTHER_CAR")));
  manager->SetCache(player);
  Open("OTHER_CAR");
  ASSERT_FALSE(page->IsPreview());
  // Opening an owned car that is not the selected one selects it: a waiting identity update.
  EXPECT_EQ(Cached().selectedCarID, "OTHER_CAR");
  EXPECT_TRUE(manager->HasDeferredRequest<request::UpdateIdentity>());
  Power().OnClick_UpgradeStat();
  // A pause sends the car's changes and keeps the selection waiting.
  World::Get().onPause.Invoke(true);
  ASSERT_TRUE(RunUntil([&] { return !Received("/v1/api/car/upgrade").empty() && manager->QueueSize() == 0; }));
  auto body = Json::Parse(Received("/v1/api/car/upgrade").front().body);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->Dump(), R"([{"upgrade":{"carId":"OTHER_CAR","stat":"ENGINE","toLevel":1}}])");
  EXPECT_TRUE(Received("/v1/api/player/update").empty());
  EXPECT_TRUE(manager->HasDeferredRequest<request::UpdateIdentity>());
  // Closing sends the selection, once, and no second batch.
  pages->Pop(PageIds::Overlay::CAR_UPGRADE);
  ASSERT_TRUE(RunUntil([&] { return !Received("/v1/api/player/update").empty() && manager->QueueSize() == 0; }));
  auto updates = Received("/v1/api/player/update");
  ASSERT_EQ(updates.size(), 1u);
  auto update = Json::Parse(updates[0].body);
  ASSERT_TRUE(update);
  ASSERT_TRUE(update->Find("selectedCar"));
  EXPECT_EQ(*update->Find("selectedCar")->GetString(), "OTHER_CAR");
  EXPECT_EQ(Received("/v1/api/car/upgrade").size(), 1u);
}

TEST_F(CarUpgradePageTest, PaintsAreKeptOnePerKindAndALockedItemSendsNothing) {
  Open("TEST_CAR", "MENU_UPGRADE_CUSTOMIZE");
  auto& custom = *page->View()->carCustomizationView;
  ASSERT_EQ(page->ActiveTab(), "MENU_UPGRADE_CUSTOMIZE");
  EXPECT_EQ(page->CurrentUpgradeTabType(), StatId::Undefined);
  // The empty default first, then the unlocked, then the locked.
  std::vector<std::string> order;
  for (auto& item : custom.TextureItems()) order.push_back(item->ID());
  EXPECT_EQ(order, (std::vector<std::string>{"PAINT_DEFAULT", "PAINT_MATTE", "PAINT_METALLIC"}));
  // No stored paint: the default is chosen without a request.
  EXPECT_TRUE(custom.TextureItems()[0]->Selected());
  EXPECT_EQ(Waiting(), nullptr);
  for (auto id : {"PAINT_MATTE", "PAINT_METALLIC", "PAINT_DEFAULT"}) custom.OnTextureItemClicked(id);
  EXPECT_EQ(Cached().FindCarState("TEST_CAR")->CurrentCustomizationsMapped().at(CustomizationType::Paint),
            "PAINT_DEFAULT");
  custom.OnTabButtonClicked(CustomizationType::Decal);
  auto& decals = custom.TextureItems();
  ASSERT_EQ(decals.size(), 3u);
  EXPECT_EQ(decals.back()->ID(), "DECAL_STRIPES");
  EXPECT_TRUE(decals.back()->Locked());
  decals.back()->OnClick_Button();
  custom.OnTextureItemClicked("DECAL_FLAMES");
  ASSERT_NE(Waiting(), nullptr);
  ASSERT_EQ(Waiting()->serialized.size(), 2u);
  EXPECT_EQ(Waiting()->serialized[0].customization->customizationId, "PAINT_DEFAULT");
  EXPECT_EQ(Waiting()->serialized[1].customization->customizationId, "DECAL_FLAMES");
}

TEST_F(CarUpgradePageTest, SwatchesFollowTheDataOrderAndAnUnreadableColourIsARandomOne) {
  auto& custom = *page->View()->carCustomizationView;
  custom.SetRandom(Random(7));
  Open("TEST_CAR", "MENU_UPGRADE_CUSTOMIZE");
  std::vector<std::string> order;
  for (auto& item : custom.ColorItems()) order.push_back(item->ID());
  EXPECT_EQ(order, (std::vector<std::string>{"PAINT_COLOR_TEST_CAR_DEFAULT", "COLOR_ZINC", "COLOR_AMBER", "COLOR_MUD"}));
  Random expected(7);
  auto draw = [&] {
    float r = static_cast<float>(expected.Range(0, 255)) / 255, g = static_cast<float>(expected.Range(0, 255)) / 255,
          b = static_cast<float>(expected.Range(0, 255)) / 255;
    return Color(r, g, b, 1);
  };
  ASSERT_EQ(custom.ColorItems().size(), 4u);
  EXPECT_EQ(custom.ColorItems()[1]->image->GetColor(), *Color::Parse("#777777"));
  EXPECT_EQ(custom.ColorItems()[2]->image->GetColor(), draw());
  EXPECT_EQ(custom.ColorItems()[3]->image->GetColor(), draw());
}

TEST_F(CarUpgradePageTest, APartGoesIntoItsSlotUntilTheSlotIsFull) {
  auto player = TestPlayer();
  auto* car = player.GetCarStateToRefresh("TEST_CAR");
  car->Refresh_InstalledImportParts(DataImportPart::Refresh_Create(Rarity::Rare, CarTier::D, StatId::Engine, 1));
  player.Refresh_ImportPartsAvailable(DataImportPart::Refresh_Create(Rarity::Rare, CarTier::D, StatId::Engine, 1));
  // Parts of another class never count.
  player.Refresh_ImportPartsAvailable(DataImportPart::Refresh_Create(Rarity::Rare, CarTier::C, StatId::Nitro, 4));
  manager->SetCache(player);
  Open("TEST_CAR", "MENU_UPGRADE_TUNING");
  ASSERT_EQ(page->ActiveTab(), "MENU_UPGRADE_TUNING");
  auto& tuning = *page->View()->carTuningUpgradeView;
  ASSERT_EQ(tuning.PurchaseButtons().size(), 3u);
  auto rare = tuning.PurchaseButtons()[1];
  ASSERT_EQ(rare->GetRarity(), Rarity::Rare);
  EXPECT_EQ(rare->installedText->GetText(), "1/2");
  EXPECT_TRUE(rare->Buyable());
  EXPECT_FALSE(tuning.PurchaseButtons()[0]->Buyable()) << "no uncommon slot";
  rare->OnClick_Purchase();
  auto* waiting = Waiting();
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->installedCount, 2);
  EXPECT_EQ(waiting->availableCount, 0);
  EXPECT_EQ(Cached().GetResourceCount(ResourceType::SoftCurrency), 5000 - 50);
  // The refresh filled the slot and emptied the held count.
  rare = tuning.PurchaseButtons()[1];
  EXPECT_EQ(rare->installedText->GetText(), "2/2");
  EXPECT_FALSE(rare->Buyable());
  EXPECT_FLOAT_EQ(rare->canvasGroup->alpha, 0.5f);
  auto details = tuning.Details()[1];
  EXPECT_EQ(details->partsLeft->GetText(), "0");
  EXPECT_FLOAT_EQ(details->canvasGroup->alpha, 0.25f);
  // Another stat's tab reads the same data without a new refresh.
  tuning.carUpgradeTabsView->ChangeTab(StatId::Nitro, 0);
  EXPECT_EQ(tuning.PurchaseButtons()[1]->installedText->GetText(), "0/2");
  EXPECT_EQ(tuning.Details()[1]->partsLeft->GetText(), "0");
}

TEST_F(CarUpgradePageTest, ACarNotOwnedIsOnlyLookedAt) {
  // Parts that would fit the looked-at car's class, so its install button can be touched.
  auto player = TestPlayer();
  player.Refresh_ImportPartsAvailable(DataImportPart::Refresh_Create(Rarity::Rare, CarTier::D, StatId::Engine, 2));
  manager->SetCache(player);
  int64_t soft = Cached().GetResourceCount(ResourceType::SoftCurrency);
  // The owned car's paints first; the car looked at next never shows them as its own.
  Open("TEST_CAR", "MENU_UPGRADE_CUSTOMIZE");
  pages->Pop(PageIds::Overlay::CAR_UPGRADE);
  Step(2);
  Open("OTHER_CAR", "MENU_UPGRADE_CUSTOMIZE");
  for (auto& item : page->View()->carCustomizationView->TextureItems())
    EXPECT_EQ(item->Locked(), item->ID() != "PAINT_DEFAULT") << item->ID();
  page->View()->OpenTabPage(page->View()->carStatsUpgradeView.Get());
  EXPECT_TRUE(page->IsPreview());
  EXPECT_TRUE(page->View()->rootPreview->ActiveSelf());
  auto& rank = *Power().rankUpgradePanel;
  EXPECT_TRUE(rank.upgradeButton->Hidden());
  Power().OnClick_UpgradeStat();
  Power().UpgradeRank();
  page->View()->OpenTabPage(page->View()->carTuningUpgradeView.Get());
  // The rare slot offers itself; a finger on it buys nothing for a car the player does not own.
  auto rare = page->View()->carTuningUpgradeView->PurchaseButtons()[1];
  ASSERT_EQ(rare->GetRarity(), Rarity::Rare);
  ASSERT_TRUE(rare->Buyable());
  Tap(rare->button->OwnerRef());
  Tap(rare->button->OwnerRef());
  EXPECT_EQ(Cached().GetAvailableImportPartsCount(Rarity::Rare, CarTier::D, StatId::Engine), 2);
  page->View()->OpenTabPage(page->View()->carCustomizationView.Get());
  page->View()->carCustomizationView->OnTextureItemClicked("PAINT_DEFAULT");
  EXPECT_EQ(Waiting(), nullptr);
  EXPECT_FALSE(manager->HasDeferredRequest<request::UpdateIdentity>());
  EXPECT_EQ(Cached().GetResourceCount(ResourceType::SoftCurrency), soft);
  EXPECT_EQ(Cached().selectedCarID, "TEST_CAR");
  // Closing the preview sends nothing.
  pages->Pop(PageIds::Overlay::CAR_UPGRADE);
  RunFor(0.5);
  EXPECT_TRUE(Received("/v1/api/car/upgrade").empty());
  EXPECT_TRUE(Received("/v1/api/player/update").empty());
}

TEST_F(CarUpgradePageTest, TheCustomizePageDimsTheOtherPanelsAndBlursTheSceneBehindTheCarWhileOpen) {
  auto camera = Object::Create("MenuCamera")->Add<Camera>();
  Object::Create("MenuCameraController")->Add<MenuCameraController>()->sceneCamera = camera;
  auto car = Object::Create("Podium");
  car->Add<SearchableSceneObject>("PlayerDisplay");
  car->SetPosition({0, 0, 10});
  Open("TEST_CAR");
  auto& custom = *page->View()->carCustomizationView;
  // The car's header and what stands beside the column: the garage level and the trophies.
  auto dimmed = [&](Ref<Object> o) {
    for (; o; o = o->Parent())
      for (auto& group : custom.fadeCanvasGroups)
        if (group->OwnerRef() == o) return true;
    return false;
  };
  EXPECT_TRUE(dimmed(page->View()->carNameLabel->OwnerRef()));
  EXPECT_TRUE(dimmed(page->View()->garageLevelWidget->OwnerRef()));
  EXPECT_FALSE(dimmed(custom.OwnerRef()));
  auto looksOpen = [&](float alpha, bool blurred) {
    for (auto& group : custom.fadeCanvasGroups) EXPECT_FLOAT_EQ(group->alpha, alpha) << group->Owner().Name();
    EXPECT_EQ(camera->HasFeature(RenderFeatures::DEPTH_OF_FIELD), blurred);
  };
  looksOpen(1, false);
  page->View()->OpenTabPage(&custom);
  looksOpen(CarCustomizationView::FADE_ALPHA, true);
  // Sharp as far as just behind the car.
  EXPECT_FLOAT_EQ(camera->featureSettings.GetFloat("focusDistance"), 10 + CarCustomizationView::FOCUS_BEHIND_CAR);
  page->View()->OpenTabPage(page->View()->carStatsUpgradeView.Get());
  looksOpen(1, false);
  // Closing the whole page with the Customize page open puts everything back as well.
  page->View()->OpenTabPage(&custom);
  pages->Pop(PageIds::Overlay::CAR_UPGRADE);
  Step();
  looksOpen(1, false);
}

TEST_F(CarUpgradePageTest, TheHeaderShowsTheGarageLevelAndTheTrophiesOfARankedCar) {
  Page::Create<BlankPage>({.id = std::string(PageIds::Overlay::RANKING_INFO), .type = PageType::Popup});
  Open("TEST_CAR");
  auto& view = *page->View();
  EXPECT_EQ(view.garageLevelWidget->GetCurrentLevel(), 0);
  EXPECT_EQ(view.garageLevelWidget->tokenSliderText->GetText(), "0/10");
  // The car has no trophies yet: no badge.
  EXPECT_FALSE(view.carRankingWidget->Owner().ActiveSelf());
  // A bought level's points reach the header at once.
  Power().OnClick_UpgradeStat();
  EXPECT_EQ(view.garageLevelWidget->tokenSliderText->GetText(), "4/10");

  auto player = TestPlayer();
  player.GetCarStateToRefresh("TEST_CAR")->matchmakingRank = 120;
  manager->SetCache(player);
  manager->OnCacheRefreshed(typeid(PlayerIdentity));
  Step();
  ASSERT_TRUE(view.carRankingWidget->Owner().ActiveSelf());
  EXPECT_EQ(view.carRankingWidget->textTrophies->GetText(), "120");
  view.carRankingWidget->OnClick_ShowRankingPopup();
  Step(2);
  ASSERT_TRUE(pages->TopmostPage());
  EXPECT_EQ(pages->TopmostPage()->PageId(), PageIds::Overlay::RANKING_INFO);
}

TEST_F(CarUpgradePageTest, TheRaritysColourTintsTheHeaderAndTheRankButtonsStates) {
  Open("TEST_CAR");
  auto& view = *page->View();
  Color blue = Colors::BluePrintColor(RarityName(Rarity::Uncommon));
  ASSERT_FALSE(view.coloredRegularImages.empty());
  for (auto* images : {&view.coloredImages, &view.coloredRegularImages})
    for (auto& image : *images) {
      Color c = image->GetColor();
      EXPECT_FLOAT_EQ(c.r, blue.r);
      EXPECT_FLOAT_EQ(c.g, blue.g);
      EXPECT_FLOAT_EQ(c.b, blue.b);
    }
  ASSERT_TRUE(view.rankButton);
  Color disabled = view.rankButton->colors.disabled;
  pages->Pop(PageIds::Overlay::CAR_UPGRADE);
  Step(2);
  // The next car's colour replaces the last one's; the disabled colour stays the button's own.
  Open("RARE_CAR");
  Color purple = Colors::BluePrintColor(RarityName(Rarity::Rare));
  ASSERT_NE(purple, blue);
  EXPECT_EQ(view.rankButton->colors.normal, purple);
  EXPECT_EQ(view.rankButton->colors.highlighted, purple);
  Color pressed = view.rankButton->colors.pressed;
  EXPECT_FLOAT_EQ(pressed.r, purple.r / 2);
  EXPECT_FLOAT_EQ(pressed.g, purple.g / 2);
  EXPECT_FLOAT_EQ(pressed.b, purple.b / 2);
  EXPECT_FLOAT_EQ(pressed.a, 1);
  EXPECT_EQ(view.rankButton->colors.disabled, disabled);
  EXPECT_EQ(view.carNameLabel->GetColor(), purple);
}

TEST_F(CarUpgradePageTest, TheChosenTabsBarIsBlackAndPulsesOnTheNextLevelAlsoAtTheRanksCap) {
  Open("TEST_CAR");
  auto channels = [](const Ref<ui::Image>& image) { return image->GetColor().r + image->GetColor().g + image->GetColor().b; };
  struct Case {
    int32_t level, rank;
    bool pulse;  // the element at the level
  };
  // Caps 5, 8, 10: level 2 (open), at rank 0's cap, above it, and at the last cap.
  for (Case c : {Case{2, 0, true}, Case{5, 0, true}, Case{6, 0, false}, Case{10, 2, false}}) {
    SetEngineLevel(c.level, c.rank);
    auto& bar = Tab(StatId::Engine)->upgradeBar;
    auto at = static_cast<size_t>(c.level);
    EXPECT_EQ(bar.animators[at]->Enabled(), c.pulse) << c.level;
    EXPECT_EQ(bar.glows[at]->ActiveSelf(), c.pulse) << c.level;
    for (size_t i = 0; i < bar.images.size(); ++i) {
      if (i == at && c.pulse) continue;
      EXPECT_FLOAT_EQ(channels(bar.images[i]), 0) << c.level << " " << i;
      if (i != at) EXPECT_FALSE(bar.animators[i]->Enabled()) << c.level << " " << i;
    }
    if (c.pulse) EXPECT_EQ(bar.images[at]->GetColor(), bar.highlightColor);
    // Reached, open and closed levels differ by their alpha alone.
    if (c.level == 6) {
      EXPECT_FLOAT_EQ(bar.images[0]->GetColor().a, bar.upgradedColor.a);
      EXPECT_FLOAT_EQ(bar.images[6]->GetColor().a, bar.disabledColor.a);
    }
    // The other tabs' bars are white and still.
    auto& other = Tab(StatId::Nitro)->upgradeBar;
    for (size_t i = 0; i < other.images.size(); ++i) {
      EXPECT_FLOAT_EQ(channels(other.images[i]), 3) << i;
      EXPECT_FALSE(other.animators[i]->Enabled()) << i;
    }
    EXPECT_FLOAT_EQ(other.images[0]->GetColor().a, other.baseColor.a);
  }
  // Choosing another tab moves the pulse there.
  SetEngineLevel(2);
  SelectStat(StatId::Nitro);
  EXPECT_FALSE(Tab(StatId::Engine)->upgradeBar.animators[2]->Enabled());
  EXPECT_TRUE(Tab(StatId::Nitro)->upgradeBar.animators[0]->Enabled());
  EXPECT_EQ(Tab(StatId::Engine)->upgradeBar.images[2]->Owner().LocalScale(), Vec3(1));
}

TEST_F(CarUpgradePageTest, ABoughtLevelAndAnInstalledPartBurstOverTheirPanelsUntilThePageHides) {
  auto player = TestPlayer();
  player.Refresh_ImportPartsAvailable(DataImportPart::Refresh_Create(Rarity::Rare, CarTier::D, StatId::Engine, 2));
  manager->SetCache(player);
  Open("TEST_CAR");
  auto& panel = *Power().upgradePanel;
  EXPECT_FALSE(panel.levelupAnimator->Playing());
  Power().OnClick_UpgradeStat();
  EXPECT_TRUE(panel.levelupAnimator->Playing());
  Step(6);
  EXPECT_GT(panel.levelupAnimator->Owner().Get<ui::CanvasGroup>()->alpha, 0.5f);
  StepSeconds(1);
  // Played out: hidden again.
  EXPECT_FALSE(panel.levelupAnimator->Playing());
  EXPECT_FLOAT_EQ(panel.levelupAnimator->Owner().Get<ui::CanvasGroup>()->alpha, 0);

  page->View()->OpenTabPage(page->View()->carTuningUpgradeView.Get());
  Step();
  auto& rare = *page->View()->carTuningUpgradeView->PurchaseButtons()[1];
  EXPECT_FALSE(rare.levelupAnimator->Playing());
  rare.OnClick_Purchase();
  EXPECT_TRUE(rare.levelupAnimator->Playing());
  Step(6);
  // Leaving the page switches the bursts off where they stand.
  page->View()->OpenTabPage(page->View()->carStatsUpgradeView.Get());
  Power().OnClick_UpgradeStat();
  pages->Pop(PageIds::Overlay::CAR_UPGRADE);
  Step(2);
  EXPECT_FALSE(panel.levelupAnimator->Playing());
  EXPECT_FLOAT_EQ(panel.levelupAnimator->Owner().Get<ui::CanvasGroup>()->alpha, 0);
}

TEST_F(CarUpgradePageTest, TheMenuCameraGoesOntoThePodiumCarAndBackOntoItsRig) {
  auto rig = Object::Create("Rig");
  rig->SetPosition({0, 2, -10});
  auto eye = Object::Create("Camera", rig);
  eye->SetLocalPosition({0, 0, -8});
  auto controller = Object::Create("Controller")->Add<MenuCameraController>();
  controller->sceneCamera = eye->Add<Camera>();
  auto pose = Object::Create("Pose");
  pose->SetPosition({-5, 3, -6});
  pose->SetRotation(Euler(12, 50, 0));
  pose->Add<SearchableSceneObject>(UpgradeCarCamera::POSE_ID);
  Step();

  Open("TEST_CAR");
  StepSeconds(0.2);
  // Half way: neither on the rig nor at the pose.
  EXPECT_GT(glm::distance(eye->Position(), pose->Position()), 0.5f);
  StepSeconds(0.5);
  EXPECT_LT(glm::distance(eye->Position(), pose->Position()), 1e-3f);
  EXPECT_NEAR(glm::dot(eye->Forward(), pose->Forward()), 1, 1e-4f);
  // In portrait the car's frame spans the screen's width, above the panels: the picture slides up.
  EXPECT_NEAR(controller->sceneCamera->lensShift.x, 0, 1e-3f);
  EXPECT_GT(controller->sceneCamera->lensShift.y, 0);
  EXPECT_TRUE(controller->CameraFocused());

  // The rig moves meanwhile (a tab's view); the camera comes back onto it wherever it went.
  pages->Pop(PageIds::Overlay::CAR_UPGRADE);
  rig->SetPosition({1, 2, -12});
  StepSeconds(0.7);
  EXPECT_FALSE(controller->CameraFocused());
  EXPECT_LT(glm::distance(eye->LocalPosition(), Vec3(0, 0, -8)), 1e-4f);
  EXPECT_LT(glm::distance(eye->Position(), Vec3(1, 2, -20)), 1e-3f);
  EXPECT_EQ(controller->sceneCamera->lensShift, Vec2(0));
}

TEST_F(CarUpgradePageTest, ARankUpShortOfBlueprintsExplainsItselfNextToTheFinger) {
  auto tooltips = TooltipManager::Create();
  Open("TEST_CAR");
  auto& rank = *Power().rankUpgradePanel;
  ASSERT_FLOAT_EQ(rank.upgradeButton->canvasGroup->alpha, 0.25f);
  ui::EnsureLayout();
  Vec2 at = page->View()->rankButton->Owner().Get<ui::Rect>()->ScreenRect().Center();
  input.Feed({.kind = InputEventKind::FingerDown, .position = at, .time = 1});
  Step();
  input.Feed({.kind = InputEventKind::FingerUp, .position = at, .time = 1.05});
  Step();
  EXPECT_EQ(Waiting(), nullptr);
  EXPECT_EQ(tooltips->Tooltip()->textContent->Key(), "MENU_UPGRADE_RANK_UP_HINT");
  StepSeconds(0.4);
  ASSERT_EQ(tooltips->CurrentState(), TooltipManager::State::Visible);
  // The first bubble of the run stands on the screen, above the finger.
  auto bubble = tooltips->Tooltip()->TooltipBody()->ScreenRect();
  EXPECT_GE(bubble.min.x, 0);
  EXPECT_LE(bubble.max.x, 1080);
  EXPECT_GT(bubble.min.y, at.y);
  EXPECT_LT(bubble.max.y, 1920);
}


TEST_F(CarUpgradePageTest, EachPageEasesTheBoxToItsHeightAndTheStatTabsFoldTheirBars) {
  Open("TEST_CAR");
  auto box = Power().boxAnimator;
  ASSERT_TRUE(box);
  auto height = [&] { return box->Owner().Get<ui::LayoutElement>()->preferredHeight; };
  auto gainScale = [&](Ref<CarUpgradeTab> tab) { return tab->Owner().Find("Content/Gain")->LocalScale().y; };
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(height(), upgrade::BOX_SHRUNK);
  EXPECT_FLOAT_EQ(gainScale(Tab(StatId::Engine)), 1);  // the Power page's tabs show bar and gain
  auto& tuning = *page->View()->carTuningUpgradeView;
  page->View()->OpenTabPage(&tuning);
  Step(2);
  // On its way: between the two heights, not there at once.
  EXPECT_GT(height(), upgrade::BOX_SHRUNK);
  EXPECT_LT(height(), upgrade::BOX_EXPANDED);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(height(), upgrade::BOX_EXPANDED);
  EXPECT_EQ(tuning.carUpgradeTabsView->Tabs().front()->animator->CurrentStateName(), "Shrunk");
  page->View()->OpenTabPage(page->View()->carCustomizationView.Get());
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(height(), upgrade::BOX_FULL);
  // Back to Power: its look again, whatever was asked on the way.
  page->View()->OpenTabPage(&Power());
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(height(), upgrade::BOX_SHRUNK);
  EXPECT_EQ(Tab(StatId::Nitro)->animator->CurrentStateName(), "Expanded");
  // Refreshes fire the tab's trigger again; it is used up, so the look stays.
  SetEngineLevel(2);
  StepSeconds(0.5);
  EXPECT_EQ(Tab(StatId::Engine)->animator->CurrentStateName(), "Expanded");
  EXPECT_FLOAT_EQ(height(), upgrade::BOX_SHRUNK);
}

TEST_F(CarUpgradePageTest, TheChosenStatsPictureAndHeldPartsFollowTheStatTab) {
  Open("TEST_CAR");
  auto& power = Power();
  EXPECT_TRUE(power.backgroundImage->Owner().ActiveSelf());
  EXPECT_EQ(power.backgroundImage->Address(), upgrade::StatSchematicAddress(StatId::Engine));
  SelectStat(StatId::Handling);
  EXPECT_EQ(power.backgroundImage->Address(), upgrade::StatSchematicAddress(StatId::Handling));
  auto& tuning = *page->View()->carTuningUpgradeView;
  page->View()->OpenTabPage(&tuning);
  Step();
  EXPECT_FALSE(power.backgroundImage->Owner().ActiveSelf());
  EXPECT_EQ(tuning.backgroundImage->Address(), upgrade::StatSchematicAddress(StatId::Engine));
  ASSERT_EQ(tuning.Details().size(), 3u);
  auto& rare = *tuning.Details()[1];
  EXPECT_EQ(rare.rarityImage->Address(), upgrade::TuningIconAddress(Rarity::Rare, StatId::Engine));
  EXPECT_TRUE(rare.rarityText->Owner().ActiveInHierarchy());
  EXPECT_EQ(rare.rarityText->Key(), LocalizationHelper::FindRarityTag(RarityName(Rarity::Rare)));
  for (auto& t : tuning.carUpgradeTabsView->Tabs())
    if (t->TabType() == StatId::Nitro) t->OnClick_Select();
  EXPECT_EQ(rare.rarityImage->Address(), upgrade::TuningIconAddress(Rarity::Rare, StatId::Nitro));
  EXPECT_EQ(tuning.backgroundImage->Address(), upgrade::StatSchematicAddress(StatId::Nitro));
}

TEST_F(CarUpgradePageTest, ThePageHasItsCloseAndSelectControlsAndResetsThePodiumCarsAnimation) {
  // The podium car and its animation, moved to its end before the page shows.
  auto display = Object::Create("PlayerDisplay");
  auto root = Object::Create("PlayerDataRoot", display);
  auto clip = std::make_shared<AnimationClip>("Settle", 1.0f);
  clip->Track("PlayerDataRoot", Channel::PositionY, Curve::Linear(0, 0.5f, 1, 0));
  auto controller = std::make_shared<AnimatorController>();
  controller->State("Settle", clip);
  auto loader = display->Add<StandalonePlayerVisualLoader>();
  loader->animator = display->Add<Animator>(controller);
  display->Add<SearchableSceneObject>("PlayerDisplay");
  StepSeconds(2);
  EXPECT_FLOAT_EQ(root->LocalPosition().y, 0);
  Open("TEST_CAR");
  EXPECT_EQ(page->CarAnimator(), loader->animator);
  EXPECT_LT(loader->animator->NormalizedTime(), 0.2f);
  EXPECT_GT(root->LocalPosition().y, 0.3f);  // playing again from its start

  auto control = [&](const char* name) { return page->Owner().FindDeep(name, true); };
  // An owned car: close and select; the preview strip stays away.
  EXPECT_TRUE(control("SelectCar")->ActiveInHierarchy());
  EXPECT_FALSE(control("Preview")->ActiveInHierarchy());
  Tap(control("CloseView"));
  EXPECT_NE(Top(), PageIds::Overlay::CAR_UPGRADE);
  Open("TEST_CAR");
  Tap(control("SelectCar"));
  EXPECT_NE(Top(), PageIds::Overlay::CAR_UPGRADE);
  // A car the player does not own is not the selected one: no select button, the strip instead.
  Open("OTHER_CAR");
  EXPECT_FALSE(control("SelectCar")->ActiveInHierarchy());
  EXPECT_TRUE(control("Preview")->ActiveInHierarchy());
  EXPECT_TRUE(control("CloseView")->ActiveInHierarchy());
}

TEST_F(CarUpgradePageTest, PaintsAndDecalsSortByTheirNamesAsPeopleReadThem) {
  // Three generic paints the player owns, named so that byte order would put the capital first.
  ASSERT_TRUE(LocalizationHelper::LoadTable(
      Language::English, "KEY,en\nPAINT_NAME_PAINT_MATTE,matte\nPAINT_NAME_PAINT_METALLIC,Zinc\nPAINT_NAME_PAINT_DEFAULT,x\n"));
  Open("TEST_CAR", "MENU_UPGRADE_CUSTOMIZE");
  std::vector<std::string> order;
  for (auto& item : page->View()->carCustomizationView->TextureItems()) order.push_back(item->ID());
  // The empty default first, then "matte" before "Zinc".
  EXPECT_EQ(order, (std::vector<std::string>{"PAINT_DEFAULT", "PAINT_MATTE", "PAINT_METALLIC"}));
  LocalizationHelper::Clear();
}

}  // namespace
}  // namespace dravik::testing
