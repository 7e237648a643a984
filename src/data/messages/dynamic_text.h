// Builds the canvas label of one text laid over a server popup's picture.
#pragma once

#include "data/messages/player_messages.h"
#include "engine/ui/node.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

// A child "Text_" + key under parent at (x, y) with the text's size, auto-sized up to fontSizeMax,
// showing the localised key in bold, centred in its box.
Ref<TextLocalizedRichText> GenerateText(ui::Node parent, const DataDynamicText& text);

}  // namespace dravik
