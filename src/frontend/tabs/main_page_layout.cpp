#include "data/enums/feature_flag.h"
#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/tabs/main_page.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/markers/attention_marker_item.h"

namespace dravik {

void MainPage::Build(ui::Node content) {
  using namespace theme::palette;
  // The car stands in the middle of the diorama; the entries sit along the bottom, above the tab bar.
  auto bar = content.Column("BottomBar", {.gap = theme::GAP, .padding = ui::Padding::Sides(theme::MARGIN, 0)});
  bar.Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, tabs_layout::BAR_HEIGHT + theme::GAP).FullWidth(2 * 150 + theme::GAP);
  // In landscape the entries keep a portrait column at the right, clear of the car in the middle.
  bar.With<ui::WidthLimit>()->maxWidth = 720;
  bar.Obj()->Get<ui::WidthLimit>()->side = 1;
  bottomBar = bar.Obj();
  auto entries = bar.Row("Entries", {.gap = theme::GAP, .expand = true});
  entries.Size(-1, theme::BUTTON_HEIGHT);
  auto career = theme::QuietButton(entries, "CareerButton", "MAIN_CAREER", Bind(&MainPage::OnClick_CareerButton));
  // News of the career (its feature just unlocked) until the map is opened.
  AttentionMarkerItem::Create(career,
                              {{AttentionCategory::Feature, std::string(json::EnumToString(FeatureFlag::Career))}});
  zelvaButton = theme::QuietButton(entries, "ZelvaButton", "MAIN_MINIGAME", Bind(&MainPage::OnClick_Zelva))->OwnerRef();
  theme::PrimaryButton(bar, "RaceButton", "MAIN_RACE", Bind(&MainPage::OnClick_RaceButton)).Size(-1, 150);

  auto tag = theme::Card(content, "QualifierTag", ACCENT);
  tag.Anchor(ui::Align::Center).At(0, 120).Size(560, 96);
  qualifierText = tag.Text("Text", "FTUE_QUALIFIER_QUALIFIER", theme::ButtonStyle()).Fill(12);
  qualifierTag = tag.Obj();

  // The selected car's panel, under the header and the development buttons, clear of the car.
  if (carPanelBuilder) {
    auto slot = content.Child("CarPanel");
    slot.Anchor({0, 1}, {0, 1}).Pivot(0, 1).At(theme::MARGIN, -tabs_layout::HEADER_SPACE - 130).Size(620, 230);
    carVisuals = carPanelBuilder(slot);
  }

  auto debug = content.Row("DebugButtons", {.gap = theme::GAP, .padding = ui::Padding::Sides(theme::MARGIN, 0), .stretch = false});
  debug.Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -tabs_layout::HEADER_SPACE).FullWidth(110);
  auto menu = theme::QuietButton(debug, "DebugMenu", "MAIN_DEBUG_MENU", Bind(&MainPage::OnClick_DebugMenuButton));
  auto server = theme::QuietButton(debug, "DebugServer", "MAIN_DEBUG_SERVER", Bind(&MainPage::OnClick_DebugServerButton));
  auto rooms = theme::QuietButton(debug, "DebugMatchMake", "MAIN_DEBUG_MATCHMAKE", Bind(&MainPage::OnClick_DebugMatchMake));
  auto minigame = theme::QuietButton(debug, "DebugZelva", "MAIN_DEBUG_MINIGAME", Bind(&MainPage::OnClick_DebugZelva));
  auto upgrade = theme::QuietButton(debug, "DebugUpgrade", "MAIN_DEBUG_UPGRADE", Bind(&MainPage::OnClick_DebugUpgrade));
  debugButtonMenu = menu->OwnerRef();
  debugButtonCommands = server->OwnerRef();
  debugButtonMatchMake = rooms->OwnerRef();
  debugButtonZelva = minigame->OwnerRef();
  debugButtonUpgrade = upgrade->OwnerRef();
}

}  // namespace dravik
