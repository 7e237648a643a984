/*
 * Builds the shared pieces of the tab screens from UI nodes: a page's heading column, the bar
 * along the bottom and its buttons. TabBar returns the row that TabButton expects as its parent.
 * TabButton makes the visible parts first and then hands them to a MainTabButton, which from then
 * on switches, scales and widens them. The look settles when MainTabs first selects or deselects
 * the button.
 */
#include "frontend/tabs/main_tabs_layout.h"

#include "frontend/ui/slanted_image.h"

namespace dravik::tabs_layout {

ui::Node TabHeading(ui::Node content, std::string_view titleKey) {
  // The padding reserves the header's and the bar's space, so whatever is added to the returned
  // column stays clear of both.
  auto column = content.Column(
      "Column", {.gap = theme::GAP, .padding = {theme::MARGIN, theme::MARGIN, HEADER_SPACE, BAR_HEIGHT + theme::GAP}});
  column.Fill();
  auto plate = theme::Card(column, "TitlePlate", theme::palette::PANEL.WithAlpha(0.86f));
  plate.Size(-1, 150);
  // The plate is decoration and must not catch touches meant for what lies behind it.
  plate.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto row = plate.Row("Title", {.gap = theme::GAP, .padding = ui::Padding::Sides(40, 0), .align = ui::Align::Left,
                                 .stretch = false});
  row.Fill();
  auto bar = row.Panel("Accent", theme::palette::ACCENT, theme::RoundedSprite(6));
  bar.Size(14, 72).With<SlantedImage>()->skewXAngle = ACCENT_SLANT_DEGREES;
  bar.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  theme::Heading(row, "Heading", titleKey);
  return column;
}

}  // namespace dravik::tabs_layout

#include "frontend/buttons/ui_button_data.h"
#include "frontend/tabs/main_tab_button.h"

namespace dravik::tabs_layout {
namespace {
// One active and four passive buttons fill 264 + 4 * 204 = 1080 units. With another number of tabs
// these widths need working out again.
constexpr float ACTIVE_WIDTH = 264, PASSIVE_WIDTH = 204;
}  // namespace

ui::Node TabBar(ui::Node root) {
  using namespace theme::palette;
  auto bar = root.Panel("TabBar", PANEL);
  bar.Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).FullWidth(BAR_HEIGHT);
  auto edge = bar.Panel("Edge", LINE);
  edge.Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).FullWidth(3);
  edge.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto row = bar.Row("Buttons", {.align = ui::Align::Center, .stretch = true});
  row.Fill();
  return row;
}

Ref<MainTabButton> TabButton(ui::Node bar, const std::string& pageId, theme::Icon icon) {
  using namespace theme::palette;
  auto node = bar.Child("Tab_" + pageId);
  node.Size(PASSIVE_WIDTH, BAR_HEIGHT);
  auto button = node.With<ui::Button>();
  auto hit = node.With<ui::Image>();
  // The image is invisible but covers the whole node, giving the button a touch area larger than
  // its icon and label.
  hit->SetColor(Color::Clear());
  auto glow = node.Panel("Active", ACCENT.WithAlpha(0.16f), theme::RoundedSprite(36));
  glow.Fill(14);
  glow.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto underline = node.Panel("Underline", ACCENT, theme::RoundedSprite(4));
  underline.Anchor({0.5f, 0}, {0.5f, 0}).Pivot(0.5f, 0).At(0, 18).Size(84, 8);
  underline.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  // The icons get a holder of their own, so that scaling and lifting it leaves the label, glow and
  // underline in place.
  auto iconHolder = node.Child("IconHolder");
  iconHolder.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}).At(0, 24).Size(120, 96);
  // Both icons fill the same holder and differ in colour; ActivateButton enables one and disables
  // the other.
  auto iconOff = theme::IconLabel(iconHolder, "Icon", icon, 76, MUTED).Fill();
  auto iconOn = theme::IconLabel(iconHolder, "IconActive", icon, 76, ACCENT).Fill();
  for (auto& i : {iconOff, iconOn}) {
    i->SetAlign(HAlign::Center, VAlign::Middle);
  }
  auto labelStyle = theme::CaptionStyle();
  labelStyle.align = HAlign::Center;
  labelStyle.size = 32;
  labelStyle.weight = FontWeight::Bold;
  auto label =
      node.Text("Label", "TAB_" + pageId, labelStyle).Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 34).FullWidth(48);

  auto tab = node.With<MainTabButton>();
  tab->pageId = pageId;
  tab->activeWidth = ACTIVE_WIDTH;
  tab->passiveWidth = PASSIVE_WIDTH;
  tab->activeImages = {glow.Obj()->Get<ui::Image>(), underline.Obj()->Get<ui::Image>(), iconOn};
  tab->passiveImages = {iconOff};
  tab->scaledTransforms = {iconHolder.Obj()};
  // Place writes the animated width to this element and skips that step when there is none.
  tab->layoutElement = node.Obj()->Get<ui::LayoutElement>();
  tab->text = label;
  tab->activeTextColor = TEXT;
  tab->passiveTextColor = MUTED;
  auto data = node.With<UIButtonData>();
  data->buttonId = "TAB_" + pageId;
  *button->onClick += tab->Bind([t = Ref<MainTabButton>(tab)] {
    // The handler holds a Ref and tests it, so a click that comes after the component has gone
    // does nothing.
    if (t) t->OnClick();
  });
  return tab;
}

}  // namespace dravik::tabs_layout
