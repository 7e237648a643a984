#include "frontend/popups/popup_layout.h"

#include "engine/ui/theme.h"

namespace dravik::popup_layout {

Ref<TextLocalized> Localized(Ref<Object> textObject) { return textObject->Add<TextLocalized>(); }

ui::Node ButtonRow(ui::Node card) {
  auto row = card.Row("Buttons", {.gap = theme::GAP, .align = ui::Align::Center, .expand = true});
  return row;
}

Ref<UIButtonData> Decorate(const Ref<ui::Button>& button, Ref<TextLocalized>& label) {
  ui::Node(button->OwnerRef()).Flex(1);
  label = Localized(button->Owner().Find("Label"));
  return button->Owner().Add<UIButtonData>();
}

}  // namespace dravik::popup_layout
