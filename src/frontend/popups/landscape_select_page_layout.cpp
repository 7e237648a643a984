/*
 * Builds the orientation dialog from two cards made by one helper, which differ in name, caption
 * and phone size. Each card's item receives its button and selection frame, and OnShow then links
 * the two items.
 */
#include "engine/ui/theme.h"
#include "frontend/popups/landscape_select_page.h"

namespace dravik {
namespace {
// A choice card: a phone outline in the orientation, a caption, and an accent frame while selected.
Ref<SelectableUIItem> Choice(ui::Node row, std::string name, std::string_view captionKey, Vec2 phone) {
  using namespace theme::palette;
  auto card = theme::Card(row, std::move(name), RAISED);
  card.Size(-1, 520).Flex(1);
  auto frame = card.Panel("Selection", ACCENT, theme::RoundedSprite());
  // The negative inset lets the frame reach 8 beyond the card on each side. The inner panel covers
  // the middle, so just a border shows.
  frame.Free().Fill(-8);
  // As first sibling the frame draws behind the card's other children.
  frame.Obj()->SetSiblingIndex(0);
  // The decorative images ignore raycasts, so a press on them reaches the card's own button.
  frame.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto inner = card.Panel("Inner", RAISED, theme::RoundedSprite());
  inner.Free().Fill(0);
  inner.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto phoneBody = card.Panel("Phone", SUNKEN, theme::RoundedSprite(20));
  // The phone sits 40 above centre to clear the caption. In a card 520 high the portrait phone's
  // lower edge is at 140, and the caption ends at 116.
  phoneBody.Free().Anchor(ui::Align::Center).Size(phone.x, phone.y).At(0, 40);
  phoneBody.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto screen = phoneBody.Panel("Screen", LINE, theme::RoundedSprite(12));
  screen.Fill(14);
  screen.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  theme::IconLabel(screen, "Car", theme::Icon::Car, 72, TEXT).Free().Anchor(ui::Align::Center);
  auto caption =
      theme::Body(card, "Caption", captionKey).Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).Size(-1, 80).At(0, 36);
  auto style = caption->Style();
  style.align = HAlign::Center;
  caption->SetStyle(style);
  auto button = card.With<ui::Button>();
  // The button does not tint the card; a press shows as a slight shrink instead.
  button->useColors = false;
  button->pressScale = 0.97f;
  auto item = card.With<SelectableUIItem>();
  item->button = button;
  item->selectionImage = frame.Obj()->Get<ui::Image>();
  return item;
}
}  // namespace

void LandscapeSelectPage::Build(ui::Node content) {
  auto card = theme::Dialog(content, "LANDSCAPE_SELECT_TITLE");
  theme::Body(card, "Text", "LANDSCAPE_SELECT_TEXT");
  auto row = card.Row("Choices", {.gap = theme::GAP + 16, .expand = true});
  portraitItem = Choice(row, "Portrait", "LANDSCAPE_SELECT_PORTRAIT", {190, 320});
  landscapeItem = Choice(row, "Landscape", "LANDSCAPE_SELECT_LANDSCAPE", {320, 190});
  theme::PrimaryButton(card, "Continue", "GENERAL_CONTINUE", Bind(&LandscapeSelectPage::OnClick_Continue));
}

}  // namespace dravik
