/*
 * Routes literal strings around the themed widgets' own text handling: lines have rich text
 * switched off, and button labels are written in after the button is built.
 */
#include "devtools/common/dev_card.h"

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace dravik::devtools {

ui::Node DevCard(ui::Node root, const std::string& title) {
  using namespace theme;
  root.Panel("Backdrop", palette::BACKGROUND).Fill();
  auto card = root.Column("Card", {.gap = GAP, .padding = ui::Padding::All(MARGIN)});
  card.Free().Anchor({0.05f, 0.05f}, {0.95f, 0.95f});
  DevLine(card, "Title", HeadingStyle())->SetText(title);
  return card;
}

Ref<ui::Text> DevLine(ui::Node parent, std::string name, TextStyle style) {
  style.richText = false;
  return parent.Literal(std::move(name), "", style);
}

// The button is built with an empty label and its text child is filled afterwards; a button with
// no text child stays without a label.
ui::Placed<ui::Button> DevButton(ui::Node parent, std::string name, const std::string& label, Callback<> onClick) {
  auto button = theme::QuietButton(parent, std::move(name), "", std::move(onClick));
  if (auto text = button->Owner().GetInChildren<ui::Text>()) text->SetText(label);
  return button;
}

}  // namespace dravik::devtools
