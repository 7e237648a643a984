// The plain full-screen card that development screens are built on, and its raw lines and buttons:
// development texts are shown as they stand, never read as text keys or markup.
#pragma once

#include <string>

#include "engine/core/callback.h"
#include "engine/ui/node.h"
#include "engine/ui/theme.h"

namespace dravik::devtools {

// A backdrop over the whole screen and a card inset on it, its title a heading; returns the card.
ui::Node DevCard(ui::Node root, const std::string& title);
// A line of raw text.
Ref<ui::Text> DevLine(ui::Node parent, std::string name, TextStyle style = theme::BodyStyle());
// A quiet button whose label is raw text.
ui::Placed<ui::Button> DevButton(ui::Node parent, std::string name, const std::string& label, Callback<> onClick);

}  // namespace dravik::devtools
