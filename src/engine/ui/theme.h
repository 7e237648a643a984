// The shared look of every screen: one palette (dark slate, one hot orange accent), rounded panels,
// bold slanted headings, finger-sized controls that react when pressed, and icons from the icon font.
// Screens are built from these functions and the layout builder; texts passed in are keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/ui/input_field.h"
#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"

namespace dravik::theme {

namespace palette {
inline constexpr Color BACKGROUND = Color::Rgb(0x161c26);
inline constexpr Color PANEL = Color::Rgb(0x222b38);
inline constexpr Color RAISED = Color::Rgb(0x2e3a4b);
inline constexpr Color SUNKEN = Color::Rgb(0x141a23);
inline constexpr Color LINE = Color::Rgb(0x3d4a5e);
inline constexpr Color TEXT = Color::Rgb(0xf3f5f8);
inline constexpr Color MUTED = Color::Rgb(0x98a4b5);
inline constexpr Color ACCENT = Color::Rgb(0xff7a1a);
inline constexpr Color ACCENT_PRESSED = Color::Rgb(0xd65f08);
inline constexpr Color GOOD = Color::Rgb(0x3ccb7f);
inline constexpr Color DIMMER = Color::Rgb(0x05070a, 0.72f);
}  // namespace palette

// Sizes in canvas units (the canvas is 1080 wide in portrait).
inline constexpr float BUTTON_HEIGHT = 132;
inline constexpr float ROW_HEIGHT = 144;
inline constexpr float GAP = 24;
inline constexpr float MARGIN = 48;
inline constexpr float RADIUS = 28;
// The menu header's strip along the top of the screen: pages and dialogs keep their controls below it.
inline constexpr float HEADER_HEIGHT = 176;

enum class Icon { Back, Close, Settings, Fuel, Coin, Gem, Star, Lock, Car, Trophy, Check, Play, Pause, Touch, Bolt, Gift };
// The icon's character in the "icons" font, as UTF-8.
std::string IconText(Icon icon);

// A white rounded rectangle, nine-sliced, made once per radius; tint it with the image colour.
ui::Sprite RoundedSprite(float radius = RADIUS);

TextStyle HeadingStyle();  // bold, slanted, large
TextStyle BodyStyle();
TextStyle CaptionStyle();  // small and muted
TextStyle ButtonStyle();
TextStyle IconStyle(float size = 64);
// One of the styles above at another size and colour, and another alignment when one is given:
// `Sized(HeadingStyle(), 48, palette::MUTED, HAlign::Left)`.
TextStyle Sized(TextStyle style, float size, Color color = palette::TEXT, std::optional<HAlign> align = std::nullopt);

ui::Placed<ui::Text> Heading(ui::Node parent, std::string name, std::string_view key);
ui::Placed<ui::Text> Body(ui::Node parent, std::string name, std::string_view key);
ui::Placed<ui::Text> Caption(ui::Node parent, std::string name, std::string_view key);
ui::Placed<ui::Text> IconLabel(ui::Node parent, std::string name, Icon icon, float size = 64, Color color = palette::TEXT);
// A rounded panel.
ui::Node Card(ui::Node parent, std::string name, Color color = palette::PANEL);

// A dimmed page with a card under a heading, centred in the space below the header's strip and never
// taller than it; returns the card's column for the content. On a short screen the column squeezes
// what can give up height (a list shows fewer rows and scrolls).
ui::Node Dialog(ui::Node root, std::string_view titleKey);

ui::Placed<ui::Button> PrimaryButton(ui::Node parent, std::string name, std::string_view textKey, Callback<> onClick);
ui::Placed<ui::Button> QuietButton(ui::Node parent, std::string name, std::string_view textKey, Callback<> onClick);
ui::Placed<ui::Button> IconButton(ui::Node parent, std::string name, Icon icon, Callback<> onClick);

// A finger-sized row in a list: a raised rounded panel laying its children out left to right.
ui::Node ListRow(ui::Node list, std::string name);

struct ScrollList {
  ui::Placed<ui::ScrollView> view;  // the clipped panel, to place
  ui::Node content;  // a column; add rows here
};
// The node is `height` tall, less in a dialog on a short screen: it takes what the dialog has left, so
// that a list or a picture gives up height before the heading and the buttons do.
void GiveUpHeight(ui::Node node, float height);
// A clipped vertical list, as tall as `height` at most. In a dialog it takes the height left under the
// dialog's heading and above its buttons, so the dialog fits any screen.
ScrollList List(ui::Node parent, std::string name, float height);
// The scrolled column of `scroll` on `view`: pinned to the top, as wide as the view, as tall as its rows.
ui::Node ScrollColumn(ui::Node view, Ref<ui::ScrollView> scroll, ui::LineSpec spec);

ui::Placed<ui::InputField> TextField(ui::Node parent, std::string name, std::string_view placeholderKey,
                              ui::ContentType type = ui::ContentType::Standard);
ui::Placed<ui::Toggle> Toggle(ui::Node parent, std::string name, std::string_view labelKey, bool on, Callback<bool> onChange);
ui::Placed<ui::Slider> Slider(ui::Node parent, std::string name, float value, Callback<float> onChange);
// Tabs in a row; the first is on. Returns the group; its toggles are in order.
ui::Placed<ui::ToggleGroup> Tabs(ui::Node parent, std::string name, const std::vector<std::string>& keys,
                          const Callback<int>& onSelect);

}  // namespace dravik::theme
