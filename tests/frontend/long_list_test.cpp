// The recycling list and the pager: a thousand entries through twelve rows that always show
// consecutive data, elastic ends at both sides, the release rules of a fling, and the pager's page
// threshold, last page and jump; the drawer that opens on a long enough pull.
#include <gtest/gtest.h>

#include "frontend/widgets/lists/long_list_scroll_rect.h"
#include "frontend/widgets/lists/page_swiper.h"
#include "frontend/widgets/lists/swipe_drawer.h"
#include "support/ui_fixture.h"

namespace dravik::testing {
namespace {

class Row : public LongListItem {
 public:
  int shown = -1;
};

// A list of numbers: row i shows firstItemIndex + i.
class NumberList : public LongListScrollRect {
 public:
  void Fill(int count) {
    contentInitialized = false;
    spacing = 100;
    int rows = static_cast<int>(std::ceil(View().Size().y / spacing)) + 2;
    for (int i = 0; i < rows; ++i) {
      auto o = Object::Create("Row", content->OwnerRef());
      auto row = o->Add<Row>();
      row->scroller = Ref<LongListScrollRect>(this);
      itemsCache.push_back(row);
    }
    content->SetSizeDelta({0, static_cast<float>(rows) * spacing});
    maxItemCount = count;
    movementType = ui::MovementType::Unrestricted;
    firstItemIndex = 0;
    RegenerateItems();
    content->SetAnchoredPosition({0, GetItemY(firstItemIndex)});
    cachedScrollRect_y = content->AnchoredPosition().y;
    contentInitialized = true;
  }
  void RegenerateItems() override {
    for (size_t i = 0; i < itemsCache.size(); ++i)
      if (auto row = itemsCache[i].As<Row>()) row->shown = firstItemIndex + static_cast<int>(i);
  }
  bool Consecutive() const {
    for (size_t i = 0; i < itemsCache.size(); ++i)
      if (itemsCache[i].As<Row>()->shown != firstItemIndex + static_cast<int>(i)) return false;
    return true;
  }
  ui::MovementType Movement() const { return movementType; }
};

class LongListTest : public UiTest {
 protected:
  LongListTest() {
    auto view = Object::Create("List", root);
    auto r = view->Add<ui::Rect>();
    r->SetAnchors(Vec2(0), Vec2(0));
    r->SetSizeDelta({1080, 1000});
    r->SetAnchoredPosition({540, 960});
    auto content = Object::Create("Content", view);
    auto c = content->Add<ui::Rect>();
    c->SetAnchors({0, 1}, {1, 1});
    c->SetPivot({0.5f, 1});
    list = view->Add<NumberList>();
    list->content = c;
    list->decelerationRate = 0.5f;
    Step();
  }
  Ref<NumberList> list;
};

TEST_F(LongListTest, AThousandEntriesScrollThroughTwelveRowsAndBothEndsTurnElastic) {
  list->Fill(1000);
  EXPECT_EQ(list->RowCount(), 12);
  // A fling forward: the rows follow with consecutive data, and the content never runs away.
  list->SetVelocity({0, 6000});
  int last = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    ASSERT_TRUE(list->Consecutive()) << "frame " << i;
    ASSERT_GE(list->FirstItemIndex(), last);
    last = list->FirstItemIndex();
  }
  EXPECT_GT(list->FirstItemIndex(), 5);
  EXPECT_LE(list->content->AnchoredPosition().y, 200.0f);
  EXPECT_EQ(list->content->Owner().ChildCount(), 12u) << "the rows are refilled, never added";

  // Far past the end: it stops at the last window and turns elastic.
  for (int i = 0; i < 40 && list->FirstItemIndex() < 988; ++i) {
    list->SetVelocity({0, 60000});
    Step(10);
  }
  EXPECT_EQ(list->FirstItemIndex(), 988);
  list->SetVelocity({0, 3000});
  Step(3);
  EXPECT_EQ(list->Movement(), ui::MovementType::Elastic);

  // And back to the start, where it turns elastic again.
  for (int i = 0; i < 60 && list->FirstItemIndex() > 0; ++i) {
    list->SetVelocity({0, -60000});
    Step(10);
    ASSERT_TRUE(list->Consecutive());
  }
  EXPECT_EQ(list->FirstItemIndex(), 0);
  list->SetVelocity({0, -3000});
  Step(3);
  EXPECT_EQ(list->Movement(), ui::MovementType::Elastic);
}

TEST_F(LongListTest, AShortListNeverRecycles) {
  list->Fill(8);
  list->SetVelocity({0, 5000});
  Step(20);
  EXPECT_EQ(list->FirstItemIndex(), 0);
  EXPECT_EQ(list->Movement(), ui::MovementType::Elastic);
}

TEST_F(LongListTest, AReleaseAfterASmallStepOrBelowTheMinimumSpeedStops) {
  list->Fill(1000);
  ui::PointerEvent e;
  e.position = {540, 900};
  list->OnBeginDrag(e);
  Step();
  e.delta = {0, 5};  // a step of no gesture
  list->OnDrag(e);
  list->SetVelocity({0, 90});
  list->OnEndDrag(e);
  EXPECT_EQ(list->Velocity(), Vec2(0)) << "slower than the minimum speed after a gesture";
}

class PageSwiperTest : public UiTest {
 protected:
  PageSwiperTest() {
    auto panel = Object::Create("Panel", root);
    panel->Add<ui::Rect>();
    swiper = panel->Add<PageSwiper>();
    swiper->onSwipePosition = [this](float x) { reported = x; };
    swiper->SetTotal(3);
    swiper->SetPage(1);
  }
  void Swipe(float pixels) {
    ui::PointerEvent e;
    e.pressPosition = {600, 500};
    e.position = {600 - pixels, 500};
    swiper->OnDrag(e);
    swiper->OnEndDrag(e);
    StepSeconds(1);
  }
  float X() { return swiper->Owner().Get<ui::Rect>()->AnchoredPosition().x; }
  Ref<PageSwiper> swiper;
  float reported = 0;
};

TEST_F(PageSwiperTest, TurnsPastTheThresholdAndStopsAtTheEnds) {
  Swipe(150);  // under a fifth of a page: back to page 1
  EXPECT_EQ(swiper->CurrentPage(), 1);
  EXPECT_FLOAT_EQ(X(), -800);
  Swipe(200);
  EXPECT_EQ(swiper->CurrentPage(), 2);
  EXPECT_FLOAT_EQ(X(), -1600);
  EXPECT_FLOAT_EQ(reported, 2);
  Swipe(500);
  Swipe(500);  // the last page stays
  EXPECT_EQ(swiper->CurrentPage(), 3);
  EXPECT_FLOAT_EQ(X(), -2400);
  // A jump makes the page current too, so the next swipe back starts from it.
  swiper->SetPage(1);
  Swipe(-300);
  EXPECT_EQ(swiper->CurrentPage(), 1);
  EXPECT_FLOAT_EQ(X(), -800);
  Swipe(300);
  EXPECT_EQ(swiper->CurrentPage(), 2);
}

}  // namespace
}  // namespace dravik::testing

namespace dravik::testing {
namespace {

class RecordingContext : public ISwipeDrawerContext {
 public:
  std::vector<bool> states;
  void OnDrawerStateChanged(bool up) override { states.push_back(up); }
};

class SwipeDrawerTest : public UiTest {
 protected:
  SwipeDrawerTest() {
    auto shelf = Object::Create("Shelf", root);
    auto rect = shelf->Add<ui::Rect>();
    rect->SetAnchors(Vec2(0), Vec2(1, 0));
    rect->SetPivot({0.5f, 0});
    drawer = shelf->Add<SwipeDrawer>();
    drawer->shelfTransform = rect;
    drawer->SetContext(&context);
    drawer->Initialize();
    Step();
  }
  // A finger holds the handle and moves up by dy pixels, then lets go; the drawer settles.
  void Pull(float dy) {
    Down({540, 100});
    drawer->SetDragging(true);
    Step();
    Move({540, 100 + dy});
    Step();
    drawer->SetDragging(false);
    Up({540, 100 + dy});
    StepSeconds(1);
  }
  float ShelfHeight() { return drawer->Owner().Get<ui::Rect>()->Size().y; }

  RecordingContext context;
  Ref<SwipeDrawer> drawer;
};

TEST_F(SwipeDrawerTest, ShortPullsSpringBackAndLongOnesOpenAndClose) {
  EXPECT_EQ(drawer->DrawerPosition(), SwipeDrawer::Position::Down);
  EXPECT_FLOAT_EQ(ShelfHeight(), 180);
  Pull(19);
  EXPECT_EQ(drawer->DrawerPosition(), SwipeDrawer::Position::Down);
  EXPECT_FLOAT_EQ(ShelfHeight(), 180) << "under the threshold it springs back";
  Pull(40);
  EXPECT_EQ(drawer->DrawerPosition(), SwipeDrawer::Position::Up);
  EXPECT_FLOAT_EQ(ShelfHeight(), 680);
  EXPECT_FALSE(drawer->Transitioning());
  Pull(40);  // already open: it stays so
  EXPECT_EQ(drawer->DrawerPosition(), SwipeDrawer::Position::Up);
  Pull(-300);
  EXPECT_EQ(drawer->DrawerPosition(), SwipeDrawer::Position::Down);
  EXPECT_FLOAT_EQ(ShelfHeight(), 180);
  ASSERT_FALSE(context.states.empty());
  EXPECT_FALSE(context.states.back());
}

TEST_F(SwipeDrawerTest, AHiddenDrawerIgnoresDrags) {
  drawer->SetHidden();
  Pull(200);
  EXPECT_EQ(drawer->DrawerPosition(), SwipeDrawer::Position::Hidden);
  EXPECT_FALSE(drawer->Dragging());
}

}  // namespace
}  // namespace dravik::testing
