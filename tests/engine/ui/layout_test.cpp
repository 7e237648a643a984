#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

class LayoutTest : public testing::UiTest {
 protected:
  Ref<Object> Panel(Vec2 size) {
    auto o = Object::Create("Panel", root);
    o->Add<Rect>()->SetSizeDelta(size);
    return o;
  }
  Ref<Rect> Child(Ref<Object> parent, std::string name, float prefW, float prefH, float flexW = -1) {
    auto o = Object::Create(std::move(name), parent);
    auto r = o->Add<Rect>();
    auto e = o->Add<LayoutElement>();
    e->preferredWidth = prefW;
    e->preferredHeight = prefH;
    e->flexibleWidth = flexW;
    return r;
  }
  // Left edge and top edge measured from the parent's top-left corner, y down.
  static Vec2 TopLeft(const Rect& child, const Rect& parent) {
    Rectangle c = child.ScreenRect(), p = parent.ScreenRect();
    return {c.min.x - p.min.x, p.max.y - c.max.y};
  }
};

TEST_F(LayoutTest, RowPlacesChildrenWithPaddingSpacingAndFlexibleShares) {
  auto panel = Panel({1000, 200});
  auto row = panel->Add<HorizontalLayout>();
  row->padding = {10, 20, 30, 40};
  row->spacing = 10;
  row->childAlignment = Align::Left;
  auto a = Child(panel, "A", 100, 50);
  auto b = Child(panel, "B", 200, 60, 1);
  auto c = Child(panel, "C", 100, 70, 3);
  auto hidden = Child(panel, "Hidden", 500, 500);
  hidden->Owner().SetActive(false);
  Step();
  auto p = panel->Get<Rect>();
  // 1000 - 30 padding - 20 spacing = 950; 400 preferred, 550 left over shared 1:3.
  EXPECT_NEAR(a->Size().x, 100, 1e-3);
  EXPECT_NEAR(b->Size().x, 200 + 137.5, 1e-3);
  EXPECT_NEAR(c->Size().x, 100 + 412.5, 1e-3);
  EXPECT_NEAR(TopLeft(*a, *p).x, 10, 1e-3);
  EXPECT_NEAR(TopLeft(*b, *p).x, 120, 1e-3);
  EXPECT_NEAR(TopLeft(*c, *p).x, 120 + 337.5 + 10, 1e-3);
  // Height: inner 130, children get their preferred heights, centred vertically (Align::Left).
  EXPECT_NEAR(a->Size().y, 50, 1e-3);
  EXPECT_NEAR(TopLeft(*a, *p).y, 30 + (130 - 50) / 2.0, 1e-3);

  // The preferred size of the row itself, for a parent group or a fitter.
  EXPECT_NEAR(LayoutSizesOf(*p, 0).preferred, 30 + 400 + 20, 1e-3);
  EXPECT_NEAR(LayoutSizesOf(*p, 1).preferred, 70 + 70, 1e-3);

  // A destroyed child leaves the layout in the same frame's pass.
  Object::Destroy(b->OwnerRef());
  Step();
  EXPECT_NEAR(c->Size().x, 100 + (960 - 200), 1e-3);
  EXPECT_NEAR(TopLeft(*c, *p).x, 120, 1e-3);
}

TEST_F(LayoutTest, ColumnShrinksTowardMinimumAndForceExpands) {
  auto panel = Panel({300, 500});
  auto col = panel->Add<VerticalLayout>();
  col->spacing = 20;
  col->expandWidth = true;
  std::vector<Ref<Rect>> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(Child(panel, "Row", -1, 200));
    rows.back()->Get<LayoutElement>()->minHeight = 100;
  }
  // One child is placed by hand and stays put.
  auto free = Child(panel, "Free", 10, 10);
  free->Get<LayoutElement>()->ignoreLayout = true;
  free->SetAnchoredPosition({5, 5});
  Step();
  // 500 - 40 spacing = 460 between 300 minimum and 600 preferred: each gets 100 + 160/3.
  auto p = panel->Get<Rect>();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(rows[i]->Size().y, 100 + 160.0 / 3, 1e-3);
    EXPECT_NEAR(rows[i]->Size().x, 300, 1e-3);
    EXPECT_NEAR(TopLeft(*rows[i], *p).y, i * (100 + 160.0 / 3 + 20), 1e-3);
  }
  EXPECT_EQ(free->AnchoredPosition(), Vec2(5, 5));
}

TEST_F(LayoutTest, GridWithFixedColumnsAndAFitterThatGrowsWithRows) {
  auto panel = Panel({1000, 10});
  auto grid = panel->Add<GridLayout>();
  grid->cellSize = {200, 100};
  grid->cellSpacing = {10, 20};
  grid->columns = 3;
  grid->padding = Padding::All(5);
  auto fit = panel->Add<ContentSizeFitter>();
  fit->vertical = FitMode::PreferredSize;
  std::vector<Ref<Rect>> cells;
  cells.reserve(7);
  for (int i = 0; i < 7; ++i) cells.push_back(Child(panel, "Cell", -1, -1));
  Step();
  auto p = panel->Get<Rect>();
  EXPECT_NEAR(p->Size().y, 10 + 3 * 100 + 2 * 20, 1e-3);
  EXPECT_NEAR(TopLeft(*cells[4], *p).x, 5 + 210, 1e-3);
  EXPECT_NEAR(TopLeft(*cells[4], *p).y, 5 + 120, 1e-3);
  EXPECT_NEAR(TopLeft(*cells[6], *p).y, 5 + 240, 1e-3);
  EXPECT_EQ(cells[6]->Size(), Vec2(200, 100));

  // Rebuilding now gives this frame's sizes to code that reads them at once.
  for (int i = 0; i < 3; ++i) Child(panel, "More", -1, -1);
  RebuildNow(p);
  EXPECT_NEAR(p->Size().y, 10 + 4 * 100 + 3 * 20, 1e-3);
}

TEST_F(LayoutTest, AspectFitterAndDisabledLayoutElement) {
  auto panel = Panel({400, 400});
  auto o = Object::Create("Picture", panel);
  auto r = o->Add<Rect>();
  auto fit = o->Add<AspectRatioFitter>();
  fit->mode = AspectMode::FitInParent;
  fit->aspectRatio = 2;
  Step();
  EXPECT_NEAR(r->Size().x, 400, 1e-3);
  EXPECT_NEAR(r->Size().y, 200, 1e-3);
  fit->mode = AspectMode::EnvelopeParent;
  MarkLayoutDirty();
  Step();
  EXPECT_NEAR(r->Size().x, 800, 1e-3);
  EXPECT_NEAR(r->Size().y, 400, 1e-3);

  auto row = panel->Add<HorizontalLayout>();
  row->childAlignment = Align::TopLeft;
  fit->SetEnabled(false);
  auto e = o->Add<LayoutElement>();
  e->SetPreferred(120, 80);
  Step();
  EXPECT_NEAR(r->Size().x, 120, 1e-3);
  e->SetEnabled(false);
  Step();
  EXPECT_NEAR(r->Size().x, 0, 1e-3);
}

// Texts remember their measured size between passes; a new string must still move the layout, both
// under a row and under a fitter of their own.
TEST_F(LayoutTest, TextSizesFollowTheirString) {
  auto panel = Panel({1000, 100});
  panel->Add<HorizontalLayout>()->controlWidth = true;
  auto inRow = Object::Create("InRow", panel);
  inRow->Add<Rect>();
  auto rowText = inRow->Add<Text>("ab", TextStyle{.size = 20});
  auto fitted = Object::Create("Fitted", root);
  fitted->Add<Rect>();
  fitted->Add<ContentSizeFitter>()->horizontal = FitMode::PreferredSize;
  auto fittedText = fitted->Add<Text>("ab", TextStyle{.size = 20});
  EnsureLayout();
  float rowShort = inRow->Get<Rect>()->Size().x, fittedShort = fitted->Get<Rect>()->Size().x;
  EXPECT_GT(rowShort, 0);
  EXPECT_GT(fittedShort, 0);
  rowText->SetText("abababab");
  fittedText->SetText("abababab");
  EnsureLayout();
  EXPECT_GT(inRow->Get<Rect>()->Size().x, rowShort * 2);
  EXPECT_GT(fitted->Get<Rect>()->Size().x, fittedShort * 2);
  rowText->SetText("ab");
  EnsureLayout();
  EXPECT_NEAR(inRow->Get<Rect>()->Size().x, rowShort, 1e-3);
}

}  // namespace
}  // namespace dravik::ui
