// Garage levels: the widget's numbers, the level-up page's skip and close, the garage tab's level
// check (which records first, announces a rise, and waits until the widget has shown a player) and the
// level page's blocks.
#include <gtest/gtest.h>

#include "frontend/pages/page_ids.h"
#include "garage/garage/garage_level_page.h"
#include "garage/garage/garage_levelup_page.h"
#include "garage/garage/garage_page.h"
#include "garage/garage_fixture.h"
#include "online/server_api.h"

namespace dravik::testing {
namespace {

class GarageLevelsTest : public GarageTest {
 protected:
  void SetUp() override { LogInFully(); }
  Ref<GarageLevelupPage> LevelUpPage() {
    return Page::Create<GarageLevelupPage>({.id = std::string(PageIds::Overlay::GARAGE_LEVELUP), .type = PageType::Popup});
  }
  bool LevelUpShown() const { return pages->IsInStack({PageIds::Overlay::GARAGE_LEVELUP}); }
};

TEST_F(GarageLevelsTest, TheWidgetShowsPointsTowardTheNextLevelAndTheLastLevelAsMaxed) {
  // The sample requirements are [10, 80, 200].
  auto root = ui::Node::Root("Widget");
  auto widget = GarageLevelWidget::Create(root, "Level", false);
  Step();
  struct Case {
    int32_t level, tokens;
    const char* title;
    const char* numbers;
    float fill;
    bool maxed;
  };
  for (auto c : {Case{0, 5, "MENU_GARAGE_LEVEL_FORMAT 1", "5/10", 0.5f, false},
                 Case{1, 100, "MENU_GARAGE_LEVEL_FORMAT 2", "100/80", 1, false},  // one level per gain, so over
                 Case{3, 7, "MENU_GARAGE_LEVEL_FORMAT 4", "", 1, true}}) {
    PlayerIdentity p;
    p.garageState = {c.level, c.tokens};
    widget->SetContent(p);
    EXPECT_EQ(widget->GetCurrentLevel(), c.level);
    EXPECT_EQ(widget->levelText->Key(), "MENU_GARAGE_LEVEL_FORMAT");
    if (!c.maxed) EXPECT_EQ(widget->tokenSliderText->GetText(), c.numbers);
    EXPECT_FLOAT_EQ(widget->tokenSlider->FillAmount(), c.fill);
    EXPECT_EQ(widget->rankMaxedText->TextEnabled(), c.maxed);
    EXPECT_EQ(widget->tokenSliderText->Enabled(), !c.maxed);
  }
}

// Game data whose first level needs no points.
class FreeLevelTest : public GarageTest {
 protected:
  void SetUp() override {
    auto at = staticText.find(R"("levelPointRequirements": [)");
    ASSERT_NE(at, std::string::npos);
    at = staticText.find("10", at);
    staticText.replace(at, 2, "0");
    LogInFully();
  }
};

TEST_F(FreeLevelTest, ALevelThatNeedsNoPointsShowsAFullBar) {
  auto root = ui::Node::Root("Widget");
  auto widget = GarageLevelWidget::Create(root, "Level", false);
  PlayerIdentity p;
  widget->SetContent(p);
  EXPECT_FLOAT_EQ(widget->tokenSlider->FillAmount(), 1);
  EXPECT_EQ(widget->tokenSliderText->GetText(), "0/0");
  EXPECT_FALSE(widget->rankMaxedText->TextEnabled());
}

TEST_F(GarageLevelsTest, AFirstTapHurriesTheOpeningAndASecondCloses) {
  auto page = LevelUpPage();
  ASSERT_TRUE(pages->Push(PageIds::Overlay::GARAGE_LEVELUP));
  Step();
  ASSERT_TRUE(page->IsAnimationPlaying(GarageLevelupPage::LEVEL_UP_ANIMATION));
  page->OnClick_Close();
  EXPECT_FLOAT_EQ(page->GetAnimator()->Speed(), GarageLevelupPage::SKIP_SPEED);
  EXPECT_TRUE(LevelUpShown());
  Step(3);
  page->OnClick_Close();
  Step();
  EXPECT_FALSE(LevelUpShown());
  // A new showing starts at normal speed and can be closed again.
  ASSERT_TRUE(pages->Push(PageIds::Overlay::GARAGE_LEVELUP));
  Step();
  EXPECT_FLOAT_EQ(page->GetAnimator()->Speed(), 1);
  StepSeconds(2);
  page->OnClick_Close();
  Step();
  EXPECT_FALSE(LevelUpShown());
}

TEST_F(GarageLevelsTest, TheTabRecordsTheLevelFirstAndAnnouncesOnlyALaterRise) {
  LevelUpPage();
  auto garage = Page::Create<GaragePage>(MainViewPage::TabSetup(std::string(PageIds::Main::GARAGE)));
  tabs->tab = garage;
  // Shown before the player is cached: no level is recorded while the widget has shown nobody, so
  // the real level, when it comes, is not taken for a rise.
  garage->OnShow({});
  garage->OnFocusGained();
  Step(3);
  EXPECT_FALSE(garage->LastCheckedLevel());
  ServerAPI::API_GetIdentity(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return garage->MenuState() == GaragePage::GarageMenuState::Available; }));
  RunFor(0.3);
  ASSERT_TRUE(garage->LastCheckedLevel());
  EXPECT_FALSE(LevelUpShown());
  int32_t level = *garage->LastCheckedLevel();
  // A rise elsewhere (an upgrade's points) is announced once the tab has the new level.
  auto identity = *manager->TryGetCache<PlayerIdentity>();
  identity.garageState.garageLevel = level + 1;
  manager->SetCache(identity);
  manager->OnCacheRefreshed(typeid(PlayerIdentity));
  RunFor(0.3);
  EXPECT_EQ(garage->LastCheckedLevel(), level + 1);
  EXPECT_TRUE(LevelUpShown());
}

TEST_F(GarageLevelsTest, ThePageMarksReachedLevelsAndGlowsOnTheCurrentOne) {
  auto page = Page::Create<GarageLevelPage>({.id = std::string(PageIds::Overlay::GARAGE_LEVEL), .type = PageType::Fullscreen});
  ServerAPI::API_GetIdentity(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<PlayerIdentity>() != nullptr; }));
  auto identity = *manager->TryGetCache<PlayerIdentity>();
  identity.garageState.garageLevel = 1;
  manager->SetCache(identity);
  ASSERT_TRUE(pages->Push(PageIds::Overlay::GARAGE_LEVEL));
  ASSERT_TRUE(RunUntil([&] { return page->Ready(); }));
  auto& blocks = page->Blocks();
  ASSERT_EQ(blocks.size(), 3u);
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(i);
    auto& b = blocks[i];
    EXPECT_EQ(b.block->levelNumberText->GetText(), std::to_string(b.level + 1));
    EXPECT_EQ(b.block->checkMark->ActiveSelf(), b.level <= 1);
    EXPECT_EQ(b.block->lockMark->ActiveSelf(), b.level > 1);
    EXPECT_EQ(b.block->glows.front()->ActiveSelf(), b.level == 1);
    for (auto& car : b.carItems) EXPECT_FLOAT_EQ(car->canvasGroup->alpha, b.level <= 1 ? 1.0f : 0.25f);
  }
  // Level 1 lists its two cars and two import parts; a car the player does not own shows its
  // configuration's least power.
  ASSERT_EQ(blocks[1].carItems.size(), 2u);
  EXPECT_EQ(blocks[1].importPartItems.size(), 2u);
  auto& raptor = Config("ORRIN_RAPTOR");
  EXPECT_EQ(blocks[1].carItems[0]->powerText->GetText(),
            std::to_string(raptor.stats.GetStatsCombinedFullDisplayValue(
                DataCarState::Create_DummyMinState(raptor), &identity.mentorStates, garage::Mentors())));
  // A second showing keeps the blocks.
  auto first = blocks[0].block;
  pages->Pop(PageIds::Overlay::GARAGE_LEVEL);
  ASSERT_TRUE(pages->Push(PageIds::Overlay::GARAGE_LEVEL));
  ASSERT_TRUE(RunUntil([&] { return page->Ready(); }));
  EXPECT_EQ(page->Blocks()[0].block, first);
}

}  // namespace
}  // namespace dravik::testing
