// Pieces the popups' layouts share: localised labels on theme texts, and the row of dialog buttons.
#pragma once

#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "frontend/buttons/ui_button_data.h"
#include "toolbox/localization/text_localized.h"

namespace dravik::popup_layout {

// A localised label on the text of this object.
Ref<TextLocalized> Localized(Ref<Object> textObject);
// Buttons side by side, sharing the card's width.
ui::Node ButtonRow(ui::Node card);
// The button's decorator, and its label as a localised text.
Ref<UIButtonData> Decorate(const Ref<ui::Button>& button, Ref<TextLocalized>& label);

}  // namespace dravik::popup_layout
