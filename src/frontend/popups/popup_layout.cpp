/*
 * Adds localisation, button data and accent colours to plain theme widgets for the dialogs to
 * share. A confirmation dialog judges its keys with IsAffirmative and passes the outcome to
 * SetEmphasis.
 */
#include "frontend/popups/popup_layout.h"

#include <array>

#include "engine/ui/theme.h"

namespace dravik::popup_layout {

// Adds a component at each call, so call it once per text.
Ref<TextLocalized> Localized(Ref<Object> textObject) { return textObject->Add<TextLocalized>(); }
Ref<TextLocalized> Localized(const ui::Node& text) { return Localized(text.Obj()); }

ui::Node ButtonRow(ui::Node card) {
  auto row = card.Row("Buttons", {.gap = theme::GAP, .align = ui::Align::Center, .expand = true});
  return row;
}

Ref<UIButtonData> Decorate(const ui::Placed<ui::Button>& button, Ref<TextLocalized>& label) {
  button.Flex(1);
  // Relies on the button having a child named "Label".
  label = Localized(button->Owner().Find("Label"));
  return button->Owner().Add<UIButtonData>();
}

void SetEmphasis(const Ref<ui::Button>& button, bool primary) {
  using namespace theme::palette;
  Color normal = primary ? ACCENT : RAISED;
  Color pressed = primary ? ACCENT_PRESSED : LINE;
  // The second colour is the normal one moved 12% towards white; the last is the normal one at 40%
  // alpha.
  button->colors = {normal, Lerp(normal, Color::White(), 0.12f), pressed, normal.WithAlpha(0.4f)};
  if (auto image = button->Owner().Get<ui::Image>()) image->SetColor(normal);
  if (auto label = button->Owner().Find("Label"))
    if (auto text = label->Get<ui::Text>()) {
      auto style = text->Style();
      style.color = primary ? TEXT : MUTED;
      text->SetStyle(style);
    }
}

bool IsAffirmative(std::string_view buttonKey) {
  static constexpr std::array<std::string_view, 12> KEYS{
      "GENERAL_RETRY", "GENERAL_YES", "GENERAL_OK", "GENERAL_CONTINUE", "GENERAL_CONFIRM", "GENERAL_BUY",
      "GENERAL_ACCEPT", "GENERAL_UPDATE", "GENERAL_CLAIM", "GENERAL_SAVE", "GENERAL_DONE", "GENERAL_START"};
  for (auto k : KEYS)
    if (k == buttonKey) return true;
  // Catches more specific keys: "CAR_BUY_NOW" matches, but "BUY_CAR" does not, having no
  // underscore before BUY.
  return buttonKey.find("_BUY") != std::string_view::npos || buttonKey.find("CONFIRM") != std::string_view::npos;
}

}  // namespace dravik::popup_layout
