#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/garage/garage_page.h"

namespace dravik {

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
  constexpr float TOP = 150, PAD = 16;
  auto top = garage.Child("Top");
  top.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1);
  top.GetRect()->SetOffsets({MARGIN, -PAD - TOP}, {-MARGIN, -PAD});
  garageLevelWidget = GarageLevelWidget::Create(top, "GarageLevel");
  ui::Node(garageLevelWidget->OwnerRef()).Free().Fill();
  auto cars = garage.Child("Cars");
  cars.Free().Anchor({0, 0}, {1, 1});
  cars.GetRect()->SetOffsets({0, 0}, {0, -2 * PAD - TOP});
  carSelectionView = CarSelectionView::Create(cars);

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
  SetMenuState(GarageMenuState::Loading);
}

}  // namespace dravik
