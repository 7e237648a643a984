// What the screen shows, read off the canvas: the controls a finger can press and the texts, with
// their rectangles in screen pixels (y up).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace dravik::drive {

struct ShownControl {
  Ref<Object> object;
  std::string kind;  // button, toggle, slider, field, list
  ui::Rectangle rect;
};

struct ShownText {
  Ref<ui::Text> text;
  std::string key;    // empty for a text set as a plain string
  std::string shown;  // without markup
  ui::Rectangle rect;
};

struct ScreenView {
  std::vector<ShownControl> controls;  // in draw order
  std::vector<ShownText> texts;
};

ScreenView ReadScreen(const ui::UiSystem& ui);

// Where a tap on a name lands: a control by object name or menu button id, or by the key or words of a
// text on it, or else a text by its key or words; the topmost of several.
struct TapTarget {
  Ref<Object> object;
  ui::Rectangle rect;
};
std::optional<TapTarget> FindTapTarget(const ScreenView& view, std::string_view name);

// Whether a touch at the point reaches the target: the topmost hit is the target, inside it, or the
// control that holds it. Otherwise names what takes the touch.
bool TouchReaches(const ui::UiSystem& ui, const TapTarget& target, Vec2 point, std::string& takenBy);

// Whether the rectangle lies wholly in the window (screen pixels, a pixel's rounding allowed).
bool InsideWindow(const ui::Rectangle& rect, Vec2 screen);
// Why a finger could not use the target: it reaches out of the window, or a touch at its middle goes
// to something else. Empty when it can.
std::string WhyUnusable(const ui::UiSystem& ui, const TapTarget& target, Vec2 screen);
// Why a player could not read the text: it reaches out of the window, or something of another canvas
// (a popup, the header) lies over its middle. Empty when it can be read.
std::string WhyUnreadable(const ui::UiSystem& ui, const ShownText& text, Vec2 screen);

// The path of an object from its root, for messages.
std::string PathOf(const Object& object);

// Lines of `tree`: each control and text with its place in 0..1 of the screen.
std::vector<std::string> DescribeScreen(const ScreenView& view, Vec2 screen);

}  // namespace dravik::drive
