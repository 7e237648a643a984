#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "support/ui_fixture.h"
#include "toolbox/ext/transform_extension.h"
#include "toolbox/ui/auto_scroll_rect.h"

namespace dravik {
namespace {

// A 400 x 600 viewport over a column of ten 200-unit rows: 1400 units are hidden.
class ScrollFocusTest : public testing::UiTest {
 protected:
  void SetUp() override {
    auto view = Box("View", root, {540, 960}, {400, 600});
    view->Add<ui::RectMask>();
    scroll = view->Add<AutoScrollRect>();
    auto contentObj = Object::Create("Content", view);
    content = contentObj->Add<ui::Rect>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    contentObj->Add<ui::VerticalLayout>()->expandWidth = true;
    contentObj->Add<ui::ContentSizeFitter>()->vertical = ui::FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i) {
      auto row = Object::Create("Row", contentObj);
      rows.push_back(row->Add<ui::Rect>());
      row->Add<ui::Image>();
      row->Add<ui::LayoutElement>()->preferredHeight = 200;
    }
    scroll->content = content;
    Step();
  }
  Ref<AutoScrollRect> scroll;
  Ref<ui::Rect> content;
  std::vector<Ref<ui::Rect>> rows;
};

TEST_F(ScrollFocusTest, CentresAChildAndClampsAtTheEnds) {
  // Row 5's centre is 1100 below the top; centred, the content has moved up by 800 of 1400.
  EXPECT_NEAR(scroll->GetNormalizedPositionToCenterOnChild(rows[5]).y, 1 - 800.0f / 1400, 1e-3);
  scroll->FocusOnChild(5);
  EXPECT_NEAR(content->AnchoredPosition().y, 800, 0.1);
  EXPECT_NEAR(rows[5]->ScreenRect().Center().y, 960, 0.5);
  // The first and last rows cannot be centred: the ends are kept, unless movement is unrestricted.
  scroll->FocusOnChild(rows[0]);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3);
  scroll->FocusOnChild(9);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3);
  scroll->FocusOnChild(10);  // no such child: nothing moves
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3);
  EXPECT_EQ(scroll->GetNormalizedPositionToCenterOnChild({}), Vec2(0));
  scroll->movementType = ui::MovementType::Unrestricted;
  EXPECT_GT(scroll->GetNormalizedPositionToCenterOnChild(rows[0]).y, 1.0f);

  // The extension does the same for any scroll view, stopping it first.
  scroll->SetVelocity({0, 500});
  ScrollRectExtension::Ext_FocusToChild(*scroll, *rows[5]);
  EXPECT_EQ(scroll->Velocity(), Vec2(0));
  EXPECT_NEAR(content->AnchoredPosition().y, 800, 0.1);
  ScrollRectExtension::Ext_FocusToChild(*scroll, *rows[0]);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ScrollFocusTest, IgnoresTheFingerWhenNotInteractable) {
  scroll->interactable = false;
  Drag({540, 900}, {540, 1200}, 10);
  Step(10);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  scroll->interactable = true;
  Drag({540, 900}, {540, 1200}, 10);
  EXPECT_GT(content->AnchoredPosition().y, 250);
}

TEST_F(ScrollFocusTest, RectanglesInPixelsAndCanvasSpace) {
  auto view = scroll->Get<ui::Rect>();
  auto pixels = TransformExtension::ToPixels(*view);
  EXPECT_EQ(pixels.min, view->ScreenRect().min);
  EXPECT_EQ(pixels.max, view->ScreenRect().max);
  // The viewport sits in the middle of the canvas: its centre is half the reference resolution away
  // from the canvas's corner, in pixels.
  auto inCanvas = TransformExtension::ToPixelsFromScreenSpace(*view, *canvas);
  Vec2 half = canvas->referenceResolution * 0.5f * canvas->ScaleFactor();
  EXPECT_NEAR(inCanvas.Center().x, half.x, 0.5);
  EXPECT_NEAR(inCanvas.Center().y, half.y, 0.5);
  EXPECT_NEAR(inCanvas.Size().y, 600, 0.5);
}

}  // namespace
}  // namespace dravik
