// Pieces the popups' layouts share: localised labels on theme texts, the row of dialog buttons, and
// the emphasis that gives the affirmative choice of a dialog the accent.
#pragma once

#include <string_view>

#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "frontend/buttons/ui_button_data.h"
#include "toolbox/localization/text_localized.h"

namespace dravik::popup_layout {

// A localised label on the text of this object.
Ref<TextLocalized> Localized(Ref<Object> textObject);
Ref<TextLocalized> Localized(const ui::Node& text);
// Buttons side by side, sharing the card's width.
ui::Node ButtonRow(ui::Node card);
// The button's decorator, and its label as a localised text.
Ref<UIButtonData> Decorate(const ui::Placed<ui::Button>& button, Ref<TextLocalized>& label);
// Gives a theme button the accent (the choice a player is led to) or the quiet look.
void SetEmphasis(const Ref<ui::Button>& button, bool primary);
// A button key that says "go ahead": retry, yes, OK, continue, confirm, buy and the like.
bool IsAffirmative(std::string_view buttonKey);

}  // namespace dravik::popup_layout
