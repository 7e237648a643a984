// The reward reveal against a scripted server: the order of cards and boxes in a batch, the counter of
// cards to come, the summary, the hold that skips everything, and the gain badges' count-up when the
// player's numbers come late, never or after the card has gone.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/rewards_popup.h"
#include "online/online_fixture.h"
#include "shop/lootbox/lootbox_page.h"
#include "support/sample_tables.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/colors.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik::testing {
namespace {

class Tabs : public Component, public IMainTabs, public IMenuAnalytics {
 public:
  Ref<Page> CurrentUIPage() const override { return {}; }
  void SetVisible(bool) override {}
  bool ActivateTab(const std::string&, const std::string&) override { return true; }
  void MenuEntered(std::string_view) override { ++opened; }
  int opened = 0;  // pages pushed
};

ResourceValue Soft(int amount) { return ResourceValue::Create(ResourceType::SoftCurrency, std::to_string(amount)); }
ResourceValue Hard(int amount) { return ResourceValue::Create(ResourceType::HardCurrency, std::to_string(amount)); }
ResourceValue Box(const char* look, std::vector<ResourceValue> contents) {
  auto box = DataLootbox::Create_DataLootBox(look, 2, std::move(contents), "test_box");
  return ResourceValue::Create(ResourceType::LootboxOpen, json::ToJson(box));
}

class LootBoxPageTest : public OnlineTest {
 protected:
  LootBoxPageTest() {
    world.AddSystem(&input);
    world.AddSystem(&ui);
    input.SetScreenSize({1080, 1920});
    auto canvasRoot = Object::Create("Canvas");
    canvasRoot->Add<ui::Canvas>();
    canvasRoot->Add<ui::Raycaster>();
    Object::Create("Back")->Add<AndroidBackListener>();
    auto data = Object::Create("Data")->Add<DataManager>();
    EXPECT_TRUE(data->LoadTexts(testing::SampleTables()));
    pages = Object::Create("Pages")->Add<PageManager>();
    tabs = Object::Create("Tabs")->Add<Tabs>();
    pages->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    pages->SetAnalytics(Ref<IMenuAnalytics>(tabs.Get()));
    page = Page::Create<LootBoxPage>({.id = std::string(PageIds::Popup::LOOTBOX), .type = PageType::Fullscreen});
    LootBoxPage::DeferredLootboxes().clear();
    PlugPopups();
    LogInFully();
  }
  ~LootBoxPageTest() override {
    LootBoxPage::DeferredLootboxes().clear();
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
  }

  void Show(std::vector<ResourceValue> rewards) {
    RewardWrapper wrapper;
    wrapper.rewards = std::move(rewards);
    EXPECT_TRUE(RewardsPopup::Show(wrapper, ItemSource::Debug, [this] { finished++; }));
  }
  // A tap of the whole page, then time for the card to come in and its count-up to end.
  void TapAndSettle(double settle = 1.2) {
    Vec2 centre(540, 300);
    input.Feed({.kind = InputEventKind::FingerDown, .position = centre, .time = clock += 0.02});
    Step();
    input.Feed({.kind = InputEventKind::FingerUp, .position = centre, .time = clock += 0.02});
    Step();
    RunFor(settle);
  }
  bool Stacked() const { return pages->IsStacked(*page); }
  std::string Shown() const {
    if (!Stacked()) return "closed";
    if (page->SummaryShown()) return "summary " + std::to_string(page->SummaryCount());
    std::string where = page->HasBoxShown() ? "box" : "cards";
    if (!page->CurrentCard()) return where + " waits";
    return where + " " + page->CurrentCard()->CardResource().typeTag;
  }
  // Holds a finger down for the given seconds in frames of 1/8 s (the last one shorter).
  void Hold(double seconds) {
    Vec2 at(540, 300);
    input.Feed({.kind = InputEventKind::FingerDown, .position = at, .time = clock += 0.02});
    double held = 0;
    while (held + 1e-9 < seconds) {
      double frame = std::min(0.125, seconds - held);
      http.Poll(0.001);
      Step(1, frame);
      held += frame;
    }
    input.Feed({.kind = InputEventKind::FingerUp, .position = at, .time = clock += 0.02});
    Step();
  }
  // The player's numbers are held back by the server until `release` is set.
  void HoldPlayerAnswers(const std::atomic<bool>& release) {
    Script("/v1/api/player/get", {[this, &release](const Recorded&, Reply& res) {
             while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
             res.SetHeader("x-time", "1700000000");
             res.SetContent(playerText, "application/json");
           }});
  }
  // The player's soft currency in the server's next answers.
  void AnswerSoft(int amount) {
    static const std::string HELD = R"({"id": "SOFT_CURRENCY", "value": "1500"})";
    auto text = test::ReadFixture("player_state.json");
    auto at = text.find(HELD);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, HELD.size(), fmt::format(R"({{"id": "SOFT_CURRENCY", "value": "{}"}})", amount));
    {
      std::lock_guard lock(mutex);
      playerText = text;
    }
    manager->ClearCache(typeid(PlayerIdentity));
  }
  // The page's own coin badge, on the shown page.
  Ref<LootboxCurrencyGainBadge> CurrencyBadge() {
    if (!Stacked()) EXPECT_TRUE(pages->Push(PageIds::Popup::LOOTBOX));
    auto badge = page->AllBadges()[0].As<LootboxCurrencyGainBadge>();
    EXPECT_TRUE(badge);
    return badge;
  }

  Input input;
  ui::UiSystem ui;
  Ref<PageManager> pages;
  Ref<Tabs> tabs;
  Ref<LootBoxPage> page;
  int finished = 0;
  double clock = 0;
};

TEST_F(LootBoxPageTest, PlainRewardsComeFirstThenEachBoxInTurnAndTheCallbackOnceAtTheEnd) {
  Show({Soft(500), Box("lootbox_blue", {Soft(100), Hard(5), Soft(50)}), Hard(25), Box("lootbox_gold", {Hard(10)})});
  RunFor(1.2);
  std::vector<std::string> seen{Shown()};
  std::vector<std::string> counters{page->LeftText()};
  for (int i = 0; i < 12 && Stacked(); ++i) {
    TapAndSettle(2.0);
    seen.push_back(Shown());
    counters.push_back(page->LeftText());
    EXPECT_EQ(finished, Stacked() ? 0 : 1) << "after " << seen.back();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"cards RESOURCE_SOFT_CURRENCY", "cards RESOURCE_HARD_CURRENCY",
                                            // the first box drops and waits for its tap
                                            "box waits", "box RESOURCE_SOFT_CURRENCY", "box RESOURCE_HARD_CURRENCY",
                                            "box RESOURCE_SOFT_CURRENCY", "summary 3",
                                            // the second box: one item, no summary
                                            "box waits", "box RESOURCE_HARD_CURRENCY", "closed"}));
  // Three items count down 3, 2, 1 as they come.
  EXPECT_EQ(std::vector<std::string>(counters.begin() + 3, counters.begin() + 6),
            (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(LootBoxPage::DeferredLootboxes().empty());
}

TEST_F(LootBoxPageTest, ATapDuringACountUpOnlyCompletesItAndTheBadgeCountsFromBeforeTheGain) {
  Show({Soft(500), Soft(300)});
  Step(3);
  RunUntil([&] { return page->CurrentCard() != nullptr; });
  auto badges = page->AllBadges();
  auto* currency = dynamic_cast<LootboxCurrencyGainBadge*>(badges[0].Get());
  ASSERT_NE(currency, nullptr);
  RunUntil([&] { return currency->Visible() && !currency->IsFinished(); }, 0.01);
  // The player holds 1500 after the gain of 500.
  EXPECT_EQ(currency->StartValue(), 1000);
  EXPECT_EQ(currency->EndValue(), 1500);
  // The card is still coming in: the tap hurries it and then completes the count.
  page->OnClick_Continue();
  RunFor(0.25, 0.01);
  EXPECT_TRUE(currency->IsFinished());
  EXPECT_EQ(currency->ShownAmount(), "1500");
  EXPECT_EQ(page->CurrentCard()->CardResource().amount, 500) << "the tap did not advance";
  page->OnClick_Continue();
  RunFor(0.3);
  EXPECT_EQ(page->CurrentCard()->CardResource().amount, 300);
}

TEST_F(LootBoxPageTest, AGainBeforeTheBadgeIsSetUpWaitsForItAndAHiddenBadgeStaysHidden) {
  auto badge = CurrencyBadge();
  LootboxCardData card(Soft(200), nullptr, nullptr, badge.Get(), {});
  // The player's numbers are slow to come: the gain event arrives first.
  std::atomic<bool> release = false;
  HoldPlayerAnswers(release);
  AnswerSoft(1700);
  badge->Initialize(card);
  badge->BeginAnimation();
  EXPECT_FALSE(badge->IsFinished()) << "a started gain is not finished while the set-up runs";
  RunFor(0.2);
  release = true;
  ASSERT_TRUE(RunUntil([&] { return badge->Visible(); }, 0.01));
  EXPECT_EQ(badge->StartValue(), 1500);
  RunFor(0.6);
  EXPECT_TRUE(badge->IsFinished());
  EXPECT_EQ(badge->ShownAmount(), "1700");

  // Hidden while its set-up still runs: the late answer does not show it again.
  release = false;
  badge->Initialize(card);
  badge->Hide();
  release = true;
  RunFor(0.8);
  EXPECT_FALSE(badge->Visible());
}

// The gain has fired while the player's numbers are still on their way, and the player taps: the tap
// completes the gain once the numbers are in, instead of leaving the badge on the old holding.
TEST_F(LootBoxPageTest, ATapWhileTheGainWaitsForThePlayersNumbersEndsOnTheGain) {
  std::atomic<bool> release = false;
  HoldPlayerAnswers(release);
  AnswerSoft(1700);
  Show({Soft(200), Soft(300)});
  auto badge = page->AllBadges()[0].As<LootboxCurrencyGainBadge>();
  ASSERT_TRUE(badge);
  ASSERT_TRUE(RunUntil([&] { return page->CurrentCard() && !badge->IsFinished(); }, 0.01)) << "the gain fired";
  EXPECT_FALSE(badge->Visible()) << "its numbers are not in yet";
  page->OnClick_Continue();
  RunFor(0.3, 0.01);
  release = true;
  ASSERT_TRUE(RunUntil([&] { return badge->Visible(); }, 0.01));
  Step(2);
  EXPECT_TRUE(badge->IsFinished());
  EXPECT_EQ(badge->ShownAmount(), "1700");
  EXPECT_EQ(page->CurrentCard()->CardResource().amount, 200) << "the tap did not advance";
}

// The records carry the wire's rarity ("RARE"); the badge shows its colour and its name as players read it.
TEST_F(LootBoxPageTest, AnImportPartShowsItsRaritysColourAndName) {
  Script("/v1/api/player/get", {[this](const Recorded&, Reply& res) {
           res.SetHeader("x-time", "1700000000");
           res.SetContent(playerText, "application/json");
         }});
  ASSERT_TRUE(pages->Push(PageIds::Popup::LOOTBOX));
  auto badge = page->AllBadges()[3].As<LootboxImportPartGainBadge>();
  ASSERT_TRUE(badge);
  ImportPartCardData card(ResourceValue::Create(ResourceType::ImportPart,
                                                R"({"rarity":"RARE","tier":"D","stat":"ENGINE","partsCount":2})"),
                          nullptr, nullptr, badge.Get());
  badge->Initialize(card);
  ASSERT_TRUE(RunUntil([&] { return badge->Visible(); }, 0.01));
  EXPECT_EQ(badge->EndValue(), 3) << "the player's parts of that kind";
  EXPECT_EQ(badge->tierLabel->GetColor(), Colors::print_rare);
  EXPECT_EQ(badge->rarityLabel->GetText(), LocalizationHelper::Find("RARITY_RARE"));
  EXPECT_NE(badge->rarityLabel->GetText(), "RARE");
}

TEST_F(LootBoxPageTest, TheStartNeverGoesBelowNothingAndHalvesRoundToEven) {
  struct Case {
    int held, gain;
    int64_t start;
  };
  for (auto c : {Case{1200, 500, 700}, Case{300, 500, 0}}) {
    AnswerSoft(c.held);
    Script("/v1/api/player/get", {[this](const Recorded&, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             res.SetContent(playerText, "application/json");
           }});
    auto badge = CurrencyBadge();
    badge->Hide();
    LootboxCardData card(Soft(c.gain), nullptr, nullptr, badge.Get(), {});
    badge->Initialize(card);
    ASSERT_TRUE(RunUntil([&] { return badge->Visible(); }, 0.01));
    EXPECT_EQ(badge->StartValue(), c.start) << c.held;
    EXPECT_EQ(badge->EndValue(), c.held);
  }
  EXPECT_EQ(LootboxCountingBadge::Interpolate(2, 3, 0.5f), 2);
  EXPECT_EQ(LootboxCountingBadge::Interpolate(3, 4, 0.5f), 4);
  EXPECT_EQ(LootboxCountingBadge::Interpolate(700, 1200, 2.0f), 1200);
}

TEST_F(LootBoxPageTest, BlueprintsLevelUpOnceWhenTheCountReachesTheNextRankAndNeverAtTheReveal) {
  ASSERT_TRUE(pages->Push(PageIds::Popup::LOOTBOX));
  auto badge = page->AllBadges()[1].As<LootboxCarRankTokenGainBadge>();
  ASSERT_TRUE(badge);
  auto* config = login->StaticData().Blob().GetDataWithID<DataCarConfig>("DRAVIK_BASIC");
  ASSERT_NE(config, nullptr);
  int next = config->GetBlueprintsForNextRank(1);  // the player's car is at rank 1
  ASSERT_GT(next, 2);
  // The player now holds two past the next rank.
  auto setHeld = [&](int held) {
    auto text = test::ReadFixture("player_state.json");
    const std::string was = R"("blueprints": [{"id": "DRAVIK_BASIC", "value": 4}])";
    auto at = text.find(was);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, was.size(), fmt::format(R"("blueprints": [{{"id": "DRAVIK_BASIC", "value": {}}}])", held));
    {
      std::lock_guard lock(mutex);
      playerText = text;
    }
    manager->ClearCache(typeid(PlayerIdentity));
  };
  int levelUps = 0;
  auto blueprints = [](int amount) {
    return ResourceValue::Create(ResourceType::Blueprint, fmt::format(R"({{"id":"DRAVIK_BASIC","value":{}}})", amount));
  };
  setHeld(next + 2);
  BlueprintCardData crossing(blueprints(4), nullptr, nullptr, badge.Get(), [&] { levelUps++; });
  badge->Initialize(crossing);
  ASSERT_TRUE(RunUntil([&] { return badge->Visible(); }, 0.01));
  EXPECT_EQ(badge->StartValue(), next - 2);
  EXPECT_EQ(badge->StarCount(), config->stats.statUpgradeStepsAtRank.size() - 1);
  EXPECT_TRUE(badge->upgradeArrow->ActiveSelf());
  EXPECT_EQ(levelUps, 0);
  badge->BeginAnimation();
  RunFor(0.6, 0.02);
  EXPECT_TRUE(badge->IsFinished());
  EXPECT_EQ(levelUps, 1);
  EXPECT_TRUE(badge->levelupText->ActiveSelf()) << "an owned car ranks up";
  EXPECT_FALSE(badge->unlockText->ActiveSelf());

  // The next card starts past the rank already: no level-up at its reveal, none during its count, and
  // the texts of the card before are gone.
  setHeld(next + 3);
  BlueprintCardData past(blueprints(1), nullptr, nullptr, badge.Get(), [&] { levelUps++; });
  badge->Hide();
  badge->Initialize(past);
  EXPECT_FALSE(badge->levelupText->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return badge->Visible(); }, 0.01));
  badge->BeginAnimation();
  RunFor(1.0, 0.02);
  EXPECT_TRUE(badge->IsFinished());
  EXPECT_EQ(levelUps, 1);

  // A card of more blueprints than the player now holds (the rest overflowed): from 0 to the holding.
  setHeld(1);
  BlueprintCardData overflowed(blueprints(4), nullptr, nullptr, badge.Get(), [&] { levelUps++; });
  badge->Hide();
  badge->Initialize(overflowed);
  ASSERT_TRUE(RunUntil([&] { return badge->Visible(); }, 0.01));
  EXPECT_EQ(badge->StartValue(), 0);
  EXPECT_EQ(badge->EndValue(), 1);
  EXPECT_FALSE(badge->upgradeArrow->ActiveSelf());
}

TEST_F(LootBoxPageTest, AHoldOfOneSecondSkipsToOneSummaryOfEverythingLeftIncludingQueuedBoxes) {
  Show({Box("lootbox_blue", {Soft(100), Hard(5), Soft(50)}), Box("lootbox_gold", {Hard(10), Soft(20)}),
        Box("lootbox_blue", {Soft(30)})});
  RunFor(1.2);
  ASSERT_EQ(Shown(), "box waits");
  ASSERT_EQ(LootBoxPage::DeferredLootboxes().size(), 2u);

  Hold(0.99);
  EXPECT_EQ(page->PressTimer(), 0.0f) << "the release resets the hold";
  EXPECT_EQ(LootBoxPage::DeferredLootboxes().size(), 2u);
  RunFor(1.2);
  // That release was an ordinary tap: it opened the box.
  EXPECT_EQ(Shown(), "box RESOURCE_SOFT_CURRENCY");

  Hold(1.0);
  RunFor(0.5);
  EXPECT_EQ(Shown(), "summary 6");
  EXPECT_TRUE(LootBoxPage::DeferredLootboxes().empty());
  EXPECT_EQ(finished, 0) << "the release that ended the hold is no tap";
  TapAndSettle();
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(finished, 1);
}

// The coin badge shows the kind's picture and the card's overflow line the small picture of what the
// reward became, both from the shared resource visuals; where they have none the glyph stands in.
TEST_F(LootBoxPageTest, TheBadgesAndTheOverflowLineShowTheResourcesPictures) {
  auto bank = Object::Create("Bank")->Add<UIBank>();
  for (std::string id : {"ICON_SOFT_CURRENCY", "ICON_HARD_CURRENCY"})
    bank->sprites.emplace_back(id, ui::Sprite{.texture = std::make_shared<Texture>(Image(2, 2), id)});
  auto named = [](const Ref<StreamedIcon>& icon) {
    if (!icon->Owner().ActiveSelf()) return std::string();
    auto& sprite = icon->Owner().Get<ui::Image>()->GetSprite();
    return sprite.texture ? sprite.texture->Name() : std::string();
  };
  auto blueprints = ResourceValue::Create(ResourceType::Blueprint, R"({"id":"DRAVIK_BASIC","value":2})");
  RewardWrapper wrapper;
  wrapper.rewards = {Soft(500), Hard(5)};
  wrapper.triggeredOverflows = std::vector<DataOverflowActivation>{{blueprints, Hard(5)}};
  ASSERT_TRUE(RewardsPopup::Show(wrapper, ItemSource::Debug, [this] { finished++; }));
  RunFor(1.2);
  ASSERT_EQ(Shown(), "cards RESOURCE_SOFT_CURRENCY");
  auto coins = page->AllBadges()[0].As<LootboxCurrencyGainBadge>();
  ASSERT_TRUE(coins && coins->Visible());
  EXPECT_EQ(named(coins->resourcePicture), "ICON_SOFT_CURRENCY");
  EXPECT_EQ(coins->resourceImage->GetText(), "") << "the picture stands in the glyph's place";
  auto cards = page->Owner().GetAllInChildren<LootboxCard>(true);
  ASSERT_EQ(cards.size(), 1u);
  auto card = cards[0];
  EXPECT_FALSE(card->overflowRoot->ActiveSelf());

  TapAndSettle();
  ASSERT_EQ(Shown(), "cards RESOURCE_BLUEPRINT") << "the card shows what was won";
  EXPECT_TRUE(card->overflowRoot->ActiveSelf());
  EXPECT_EQ(named(card->overflowPicture), "ICON_HARD_CURRENCY");
  EXPECT_EQ(card->overflowIcon->GetText(), "");
  EXPECT_EQ(card->overflowAmount->GetText(), "5");
  auto ranks = page->AllBadges()[1].As<LootboxCarRankTokenGainBadge>();
  ASSERT_TRUE(ranks);
  RunUntil([&] { return ranks->Visible(); });
  EXPECT_EQ(named(ranks->resourcePicture), "") << "no picture of the kind here";
  EXPECT_NE(ranks->resourceImage->GetText(), "") << "its glyph shows";
}

TEST_F(LootBoxPageTest, CardsWhosePictureCanNeverComeStillRevealAndClose) {
  // An unknown piece of clothing and an unknown paint: nothing will ever stream in for them.
  Show({ResourceValue::Create(ResourceType::Clothing, "NO_SUCH_JACKET"),
        ResourceValue::Create(ResourceType::Customization, R"({"carId":"NONE","customizationId":"NONE","type":2})")});
  RunFor(1.2);
  EXPECT_EQ(Shown(), "cards RESOURCE_CLOTHING");
  TapAndSettle();
  EXPECT_EQ(Shown(), "cards RESOURCE_CUSTOMIZATION");
  TapAndSettle();
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(finished, 1);
}

TEST_F(LootBoxPageTest, ACustomizationCardWaitsForBothPicturesAndItsBadgeNamesTheCar) {
  auto item = [](const char* id, const char* type) {
    return ResourceValue::Create(ResourceType::Customization,
                                 fmt::format(R"({{"carId":"DRAVIK_BASIC","customizationId":"{}","customizationType":"{}"}})", id, type));
  };
  Show({item("DECAL_DEFAULT", "DECAL"), item("PAINT_COLOR_DRAVIK_BASIC_DEFAULT", "PAINT_COLOR")});
  RunFor(1.2);
  ASSERT_EQ(Shown(), "cards RESOURCE_CUSTOMIZATION");
  auto* decal = dynamic_cast<const CustomizationCardData*>(page->CurrentCard());
  ASSERT_TRUE(decal);
  // Neither picture exists here: both fetches still answer, empty, and the card is ready.
  EXPECT_EQ(decal->LoadCount(), 2);
  EXPECT_TRUE(decal->IsReady());
  EXPECT_FALSE(decal->CarSprite());
  EXPECT_EQ(decal->customizationTag, "DECAL_NAME_DECAL_DEFAULT");
  auto badge = page->AllBadges()[5].As<LootboxCustomizationBadge>();
  ASSERT_TRUE(badge);
  EXPECT_TRUE(badge->Visible()) << "a decal shows its badge";
  EXPECT_TRUE(badge->carRoot->ActiveSelf());
  EXPECT_EQ(badge->carNameText->GetText(), LocalizationHelper::Find("CAR_NAME_DRAVIK_BASIC"));
  EXPECT_FALSE(badge->carImage->Owner().ActiveSelf()) << "no car picture: its frame stays empty rather than white";
  EXPECT_TRUE(badge->IsFinished());

  TapAndSettle();
  auto* paint = dynamic_cast<const CustomizationCardData*>(page->CurrentCard());
  ASSERT_TRUE(paint);
  EXPECT_EQ(paint->color, Color::Parse("#C0392B").value_or(Color::White())) << "a colour kind carries its colour";
  EXPECT_FALSE(badge->Visible()) << "a colour kind leaves the badge invisible";
  TapAndSettle();
  EXPECT_EQ(Shown(), "closed");
}

// The box's own animator, as the page drives it: the first click opens the lid, later clicks leave it
// open, a skip to the summary opens it at once, and a click that is not the first opens nothing.
TEST_F(LootBoxPageTest, TheBoxOpensItsLidOnTheFirstClickOnly) {
  // How far the lid has swung back, in degrees (0 shut).
  auto lidAngle = [](const Ref<Object>& lid) {
    Vec3 up = lid->LocalRotation() * Vec3(0, 1, 0);
    return -glm::degrees(std::atan2(-up.z, up.y));
  };
  struct Box {
    Ref<Object> root, lid;
    Ref<Animator> animator;
  };
  auto make = [&] {
    Box b;
    b.root = Object::Create("Crate");
    auto body = Object::Create("Body", b.root);
    b.lid = Object::Create("Lid", body);
    b.animator = b.root->Add<Animator>(LootBoxPage::MakeBoxController("Body/Lid"));
    return b;
  };
  Box box = make();
  RunFor(1.0);
  EXPECT_EQ(box.animator->CurrentStateName(), "Wait");
  box.animator->SetBool("FirstItem", false);
  box.animator->SetTrigger("Click");
  RunFor(0.3);
  EXPECT_EQ(box.animator->CurrentStateName(), "Wait") << "a click that is not the first opens nothing";
  EXPECT_NEAR(lidAngle(box.lid), 0, 1e-3);
  box.animator->SetBool("FirstItem", true);
  box.animator->SetTrigger("Click");
  RunFor(0.2);
  EXPECT_EQ(box.animator->CurrentStateName(), "Open");
  RunFor(1.0);
  EXPECT_EQ(box.animator->CurrentStateName(), "Opened");
  EXPECT_NEAR(lidAngle(box.lid), -LootBoxPage::LID_OPEN_ANGLE, 1e-2);
  EXPECT_NEAR(box.root->LocalEulerAngles().y, 0, 1e-2) << "open, it faces the player";
  box.animator->SetBool("FirstItem", false);
  box.animator->SetTrigger("Click");
  RunFor(0.3);
  EXPECT_EQ(box.animator->CurrentStateName(), "Opened");

  Box skipped = make();
  RunFor(0.2);
  skipped.animator->SetBool("LastItem", true);
  RunFor(0.1);
  EXPECT_EQ(skipped.animator->CurrentStateName(), "Opened");
  EXPECT_NEAR(lidAngle(skipped.lid), -LootBoxPage::LID_OPEN_ANGLE, 1e-2);
}

TEST_F(LootBoxPageTest, ABoxOfUnknownLookOpensAsPlainCardsAndAnUnreadableOneClosesAtOnce) {
  Show({Box("no_such_look", {Soft(40)})});
  RunFor(1.2);
  EXPECT_EQ(Shown(), "cards RESOURCE_SOFT_CURRENCY");
  TapAndSettle();
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(finished, 1);

  Show({ResourceValue::Create(ResourceType::LootboxOpen, "{not a box")});
  RunFor(1.2);
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(finished, 2);
}

TEST_F(LootBoxPageTest, HiddenKindsAreLeftOutOfTheRun) {
  auto reputation = ResourceValue::Create(ResourceType::Reputation, "40");
  Show({reputation, Soft(500)});
  RunFor(1.2);
  EXPECT_EQ(Shown(), "cards RESOURCE_SOFT_CURRENCY");
  EXPECT_EQ(page->CurrentContents().size(), 1u);
  TapAndSettle();
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(finished, 1);
  // Nothing to show at all: no page opens and the callback runs at once.
  int opened = tabs->opened;
  RewardWrapper hidden;
  hidden.rewards = {reputation, ResourceValue::Create(ResourceType::Perk, R"({"id":"P","value":1})")};
  EXPECT_FALSE(RewardsPopup::Show(hidden, ItemSource::Debug, [this] { finished++; }));
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(tabs->opened, opened);
  EXPECT_EQ(Shown(), "closed");
}

TEST_F(LootBoxPageTest, OnlyTheFirstOpenedBoxIsShownAndReportedWhenItsPageCloses) {
  std::vector<bool> reports;
  auto report = [&](bool shown) { reports.push_back(shown); };
  RewardWrapper none;
  none.rewards = {Soft(500), Hard(3)};
  int opened = tabs->opened;
  RewardsPopup::ShowLootboxIfAvailable(none, ItemSource::Debug, report);
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_EQ(tabs->opened, opened) << "nothing was pushed";

  RewardWrapper boxes;
  boxes.rewards = {Soft(500), Box("lootbox_blue", {Hard(5)}), Box("lootbox_gold", {Soft(20), Hard(10)})};
  RewardsPopup::ShowLootboxIfAvailable(boxes, ItemSource::Debug, report);
  RunFor(1.2);
  EXPECT_EQ(Shown(), "box waits");
  EXPECT_TRUE(LootBoxPage::DeferredLootboxes().empty()) << "the second box is not queued";
  TapAndSettle(2.0);
  EXPECT_EQ(Shown(), "box RESOURCE_HARD_CURRENCY");
  EXPECT_EQ(reports.size(), 1u);
  TapAndSettle(2.0);
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

TEST_F(LootBoxPageTest, RewardsArrivingWhileTheRevealRunsAreShownAfterIt) {
  Show({Soft(500)});
  RunFor(1.2);
  Show({Hard(25)});
  EXPECT_EQ(Shown(), "cards RESOURCE_SOFT_CURRENCY");
  TapAndSettle();
  EXPECT_EQ(Shown(), "cards RESOURCE_HARD_CURRENCY");
  EXPECT_EQ(finished, 1);
  TapAndSettle();
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(finished, 2);
}

// A reload drops the batch waiting for the run on screen: the run closes and nothing follows it.
TEST_F(LootBoxPageTest, AReloadDropsTheRewardsWaitingForTheRun) {
  Show({Soft(500)});
  RunFor(1.2);
  Show({Hard(25)});
  RewardsPopup::ClearQueues();
  TapAndSettle();
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(finished, 1);
}

TEST_F(LootBoxPageTest, LastItemWithAClickReachesTheSummaryFromEveryState) {
  auto holder = Object::Create("Animated");
  auto animator = holder->Add<Animator>(LootBoxPage::MakeController());
  Step();
  for (const char* state : {"Idle", "Drop", "Wait", "Open", "CardIn", "Card"}) {
    animator->Play(state, 0.5f);
    animator->Advance(0.016f);  // holds the pose it was put in
    animator->SetBool("LastItem", true);
    animator->SetTrigger("Click");
    animator->Advance(0.016f);
    EXPECT_EQ(animator->CurrentStateName(), "SummaryIn") << "from " << state;
    EXPECT_TRUE(animator->GetBool("InSkippableTransition")) << "from " << state;
    animator->SetBool("LastItem", false);
  }
}

TEST_F(LootBoxPageTest, AnythingButAnOpenedBoxIsRefusedWithoutTheCallback) {
  ASSERT_TRUE(pages->Push(PageIds::Popup::LOOTBOX));
  page->InitializeLootbox(Soft(5), std::nullopt, std::nullopt, ItemSource::Debug, {}, [this] { finished++; });
  Step();
  EXPECT_FALSE(Stacked());
  EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace dravik::testing
