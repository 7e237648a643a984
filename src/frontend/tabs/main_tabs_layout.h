// The look shared by the main menu's tab pages and tab bar.
#pragma once

#include <string>

#include "engine/ui/node.h"
#include "engine/ui/theme.h"

namespace dravik::tabs_layout {

// Canvas units kept clear at the top (the header) and the bottom (the tab bar) of every tab page.
inline constexpr float HEADER_SPACE = theme::HEADER_HEIGHT + theme::GAP;
inline constexpr float BAR_HEIGHT = 210;

// The page's column between header and bar, with its heading; returns the column.
ui::Node TabHeading(ui::Node content, std::string_view titleKey);

}  // namespace dravik::tabs_layout

namespace dravik {
class MainTabButton;
}

namespace dravik::tabs_layout {

// The bar along the bottom of the tabs' own canvas; add the buttons to the returned row.
ui::Node TabBar(ui::Node root);
// A bar button for a tab: its icon over the tab's name ("TAB_" + id), widening and lifting when chosen.
Ref<MainTabButton> TabButton(ui::Node bar, const std::string& pageId, theme::Icon icon);

}  // namespace dravik::tabs_layout
