// The first car's choice and its reveal: a pick reported once by its place (a confirmation without one
// is ignored), the reveal's skip, turntable and completion, and pages that close while their racers
// load leaving nothing running that could act on a later page; the first car's and the driver's pages
// put the scene's sun out while they show, and light their stages themselves.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "frontend/pages/page_ids.h"
#include "garage/driver/character_select_page.h"
#include "garage/driver/first_car_selection.h"
#include "garage/garage/garage_support.h"
#include "garage/garage_fixture.h"
#include "garage/upgrade/car_unlock_animation_page.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik::testing {
namespace {

class FirstCarPagesTest : public GaragePageTest {
 protected:
  FirstCarPagesTest() {
    choice = Page::Create<FirstCarSelection>({.id = std::string(PageIds::Overlay::FTUE_CAR_SELECT),
                                              .type = PageType::Fullscreen, .backButtonEnabled = false});
    reveal = Page::Create<CarUnlockAnimationPage>({.id = std::string(PageIds::Overlay::CAR_UNLOCK),
                                                   .type = PageType::Fullscreen});
    LogInFully();
  }
  Ref<FirstCarSelection> OpenChoice() {
    auto page = pages->Push<FirstCarSelection>(PageIds::Overlay::FTUE_CAR_SELECT);
    page->Initialize(FirstCarSelection::SelectionCallback([this](int32_t index, Callback<> then) {
      reported.push_back(index);
      done = std::move(then);
    }));
    return page;
  }
  Ref<CarUnlockAnimationPage> OpenReveal(const std::string& carId, bool withCallback = true) {
    auto page = pages->Push<CarUnlockAnimationPage>(PageIds::Overlay::CAR_UNLOCK);
    page->Initialize(carId, withCallback ? Callback<>([this] { ++completed; }) : Callback<>());
    return page;
  }

  Ref<FirstCarSelection> choice;
  Ref<CarUnlockAnimationPage> reveal;
  std::vector<int32_t> reported;
  Callback<> done;
  int completed = 0;
};

TEST_F(FirstCarPagesTest, APickIsReportedOnceByItsPlaceAndTheFlowClosesThePage) {
  auto page = OpenChoice();
  // Before a pick a confirmation reports nothing, and blocks nothing later.
  page->OnClick_Confirm();
  EXPECT_TRUE(reported.empty());
  page->OnClick_SelectLowerCar();
  page->OnClick_SelectUpperCar();
  page->OnClick_Confirm();
  ASSERT_EQ(reported, std::vector<int32_t>{1});
  EXPECT_EQ(page->SelectionIndex(), 1);
  // Cancel clears the pick but not the report, which has gone.
  page->OnClick_Cancel();
  page->OnClick_SelectUpperCar();
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(Top(), PageIds::Overlay::FTUE_CAR_SELECT);
  ASSERT_TRUE(done);
  done();
  Step();
  EXPECT_FALSE(pages->IsStacked(*page));
  // Opened again, it can be picked again.
  OpenChoice()->OnClick_SelectUpperCar();
  EXPECT_EQ(reported, (std::vector<int32_t>{1, 0}));
}

TEST_F(FirstCarPagesTest, TheStagePagesPutTheSunOutWhileTheyShowAndLightTheirStages) {
  auto sun = Object::Create("Sun")->Add<Light>();
  auto driver = Page::Create<CharacterSelectPage>({.id = std::string(PageIds::Overlay::FTUE_CHAR_SELECT),
                                                   .type = PageType::Fullscreen, .backButtonEnabled = false});
  auto stageLights = [] {
    int n = 0;
    for (auto& l : Light::All()) n += l->type == LightType::Point;
    return n;
  };
  EXPECT_EQ(RenderSettings::Sun(), sun);
  EXPECT_EQ(stageLights(), 0);
  auto page = OpenChoice();
  EXPECT_FALSE(sun->Enabled());
  EXPECT_FALSE(RenderSettings::Sun());
  EXPECT_EQ(stageLights(), 6);  // a key, a fill and a rim for each car
  // The driver's page over it holds the sun out too, until the last of them hides.
  pages->Push(PageIds::Overlay::FTUE_CHAR_SELECT);
  driver->Initialize();
  pages->ClosePage(*page);
  Step();
  EXPECT_FALSE(sun->Enabled());
  EXPECT_EQ(stageLights(), 3);
  pages->ClosePage(*driver);
  Step();
  EXPECT_TRUE(sun->Enabled());
  EXPECT_EQ(RenderSettings::Sun(), sun);
  EXPECT_EQ(stageLights(), 0);
}

TEST_F(FirstCarPagesTest, AChoiceClosedWhileItsCarsLoadLeavesNothingBehind) {
  // Loaded, both cars stand; closed, they go.
  auto page = OpenChoice();
  ASSERT_TRUE(RunUntil([&] { return !page->IsLoading(); }));
  EXPECT_TRUE(page->UpperRoot());
  EXPECT_TRUE(page->LowerRoot());
  pages->ClosePage(*page);
  Step();
  page = OpenChoice();
  Step();
  pages->ClosePage(*page);
  pages->Push("OTHER");
  EXPECT_FALSE(page->IsLoading());
  EXPECT_FALSE(page->UpperRoot());
  EXPECT_FALSE(page->LowerRoot());
  RunFor(1);
  EXPECT_EQ(Top(), "OTHER");
  EXPECT_TRUE(reported.empty());
}

TEST_F(FirstCarPagesTest, TheRevealRunsFastWhenSkippedAndTheCarTurnsOnlyAfterTheIntro) {
  auto page = OpenReveal("DRAVIK_BASIC");
  ASSERT_TRUE(RunUntil([&] { return page->IsInitialized(); }));
  EXPECT_TRUE(page->PlayerRoot());
  EXPECT_EQ(page->PageAnimator()->CurrentStateName(), CarUnlockAnimationPage::ANIM_INTRO);
  EXPECT_FALSE(page->Turntable()->RotateEnabled());
  page->OnClick_Skip();
  EXPECT_EQ(page->AnimationSpeed(), CarUnlockAnimationPage::SKIP_SPEED);
  // At thirty times the pace the normal-speed event comes within a few frames; the rest plays at its own.
  RunFor(0.2, 0.02);
  EXPECT_EQ(page->AnimationSpeed(), 1);
  EXPECT_FALSE(page->Turntable()->RotateEnabled());
  RunFor(CarUnlockAnimationPage::INTRO_SECONDS - CarUnlockAnimationPage::NORMAL_SPEED_AT + 0.2);
  EXPECT_TRUE(page->Turntable()->RotateEnabled());
  page->OnClick_Continue();
  page->OnClick_Continue();
  Step();
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(pages->IsStacked(*page));
  EXPECT_FALSE(page->PlayerRoot());
}

TEST_F(FirstCarPagesTest, TheRevealsPowerRangeCountsTheMentorsAsTheCardsDoes) {
  auto page = OpenReveal("DRAVIK_BASIC");
  ASSERT_TRUE(RunUntil([&] { return page->IsInitialized(); }));
  auto& car = *garage::StaticBlob()->GetDataWithID<DataCarConfig>("DRAVIK_BASIC");
  int32_t max = car.GetStatsCombinedMaxDisplayValue(garage::Mentors());
  ASSERT_NE(max, car.GetStatsCombinedMaxDisplayValue(nullptr));  // the sample mentors add to it
  EXPECT_EQ(page->PowerText()->GetText(), std::to_string(car.GetStatsCombinedMinDisplayValue()));
  EXPECT_EQ(page->PowerMaxText()->GetText(), "/" + std::to_string(max) + " " + LocalizationHelper::Find("MENU_UPGRADE_MAXED"));
}

TEST_F(FirstCarPagesTest, ARevealClosedEarlyNeitherGoesOnNorLeavesItsSkipSpeed) {
  // Closed while skipping, before the normal-speed event: the next reveal starts at its own pace.
  auto page = OpenReveal("DRAVIK_BASIC");
  ASSERT_TRUE(RunUntil([&] { return page->IsInitialized(); }));
  page->OnClick_Skip();
  pages->ClosePage(*page);
  OpenReveal("DRAVIK_BASIC");
  EXPECT_EQ(page->AnimationSpeed(), 1);
  // Closed while its car loads: nothing plays, and the page above stays.
  pages->ClosePage(*page);
  pages->Push("OTHER");
  EXPECT_FALSE(page->IsLoading());
  RunFor(1.5);
  EXPECT_EQ(Top(), "OTHER");
  EXPECT_FALSE(page->IsInitialized());
  EXPECT_FALSE(page->PageJingle()->IsPlaying());
  EXPECT_EQ(completed, 0);
}

TEST_F(FirstCarPagesTest, ARevealOfAnUnknownCarClosesWithoutItsCompletion) {
  auto page = OpenReveal("NO_SUCH_CAR");
  RunFor(0.6);
  EXPECT_FALSE(pages->IsStacked(*page));
  EXPECT_FALSE(page->PageJingle()->IsPlaying());
  EXPECT_EQ(completed, 0);
  // Without a callback, continue just closes.
  auto plain = OpenReveal("DRAVIK_BASIC", false);
  plain->OnClick_Continue();
  Step();
  EXPECT_FALSE(pages->IsStacked(*plain));
}

}  // namespace
}  // namespace dravik::testing
