/*
 * Builds the Garage tab's views and arranges the level card and the cars for the screen's shape.
 * Build stacks the garage, loading and error roots in one area between header and tab bar, and
 * SetMenuState picks which of them shows. GarageSplit then positions the two halves of the garage
 * root whenever the room it has changes.
 */
#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/loading_spinner.h"
#include "engine/ui/layout.h"
#include "garage/garage/garage_page.h"

namespace dravik {

void GarageSplit::LateUpdate() {
  auto parent = Owner().Get<ui::Rect>();
  if (!parent || !top || !cars) return;
  Vec2 room = parent->Size();
  // Runs every frame but lays out only on a new size. The starting value is negative, which no
  // real size equals, so the first pass goes through.
  if (room == laidOutFor) return;
  laidOutFor = room;
  constexpr float LEVEL = 150, PAD = 16, SIDE = 700;
  bool landscape = room.x > room.y;
  // In landscape both anchors sit at the left edge, so the offsets give a fixed width; in portrait
  // the card stretches with the parent and the offsets are margins.
  top->SetAnchors({0, 1}, {landscape ? 0.0f : 1.0f, 1});
  top->SetPivot({0.5f, 1});
  cars->SetAnchors({0, 0}, {1, 1});
  if (landscape) {
    // The card spans 16 to 166 below the top edge. The cars take the full height and begin where
    // the card's 700 wide strip ends.
    top->SetOffsets({theme::MARGIN, -PAD - LEVEL}, {theme::MARGIN + SIDE, -PAD});
    cars->SetOffsets({theme::MARGIN + SIDE, 0}, {0, 0});
  } else {
    top->SetOffsets({theme::MARGIN, -PAD - LEVEL}, {-theme::MARGIN, -PAD});
    // The cars start 182 below the top: the card's 150 with a gap of 16 above and beneath it.
    cars->SetOffsets({0, 0}, {0, -2 * PAD - LEVEL});
  }
  ui::MarkLayoutDirty();
}

void GaragePage::Build(ui::Node content) {
  using namespace theme;
  // Between the header and the tab bar: the garage level on top, the cars by tier beneath it.
  auto area = content.Child("Area");
  area.Anchor({0, 0}, {1, 1});
  area.GetRect()->SetOffsets({0, tabs_layout::BAR_HEIGHT}, {0, -tabs_layout::HEADER_SPACE});
  auto backdrop = area.Panel("Backdrop", palette::BACKGROUND.WithAlpha(0.92f));
  backdrop.Fill();

  auto garage = area.Child("Garage");
  garage.Free().Fill();
  rootGarage = garage.Obj();
  auto top = garage.Child("Top");
  garageLevelWidget = GarageLevelWidget::Create(top, "GarageLevel").Free().Fill();
  auto cars = garage.Child("Cars");
  carSelectionView = CarSelectionView::Create(cars);
  // The level above the cars in portrait; beside them, at the left, on a landscape screen.
  auto split = garage.With<GarageSplit>();
  split->top = top.GetRect();
  split->cars = cars.GetRect();

  auto loading = area.Column("Loading", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  loading.Free().Anchor(ui::Align::Center).Size(700, 240);
  LoadingSpinner(loading, "Spinner", 32).Size(200, 80);
  Caption(loading, "Text", "MENU_GARAGE_LOADING").Size(700, 80);
  rootLoading = loading.Obj();

  auto error = area.Column("Error", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  error.Free().Anchor(ui::Align::Center).Size(760, 320);
  Body(error, "Text", "MENU_GARAGE_ERROR").Size(760, 100);
  PrimaryButton(error, "Retry", "MENU_GARAGE_RETRY", Bind(&GaragePage::OnClick_Retry)).Size(460, BUTTON_HEIGHT);
  rootError = error.Obj();
  // Must follow the assignments of all three roots, since a root that is not set yet is skipped
  // and would stay visible.
  SetMenuState(GarageMenuState::Loading);
}

}  // namespace dravik
