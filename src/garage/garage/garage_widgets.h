// Small pieces the garage's layouts share: a progress bar that fills from the left and a text with a
// localised key.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "toolbox/localization/text_localized.h"

namespace dravik::garage {

// A sunken rounded track with a filled bar of the colour inside; returns the fill, whose fill amount
// (0..1) is the progress. The track takes `flex` shares of a row's spare width (none at 0).
ui::Placed<ui::Image> ProgressBar(ui::Node parent, std::string name, float height, Color color, float flex = 0);
// A text in a style with a localised label beside it.
ui::Placed<TextLocalized> LocalizedText(ui::Node parent, std::string name, TextStyle style);

}  // namespace dravik::garage
