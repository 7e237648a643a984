/*
 * Flattens the UI's shown graphics into lists of controls and texts, then answers a script's
 * questions about them: what a name stands for, whether a touch gets there, whether a text can be
 * read. ReadScreen builds the view that FindTapTarget searches and DescribeScreen prints. The Why
 * functions check the window's bounds first and raycast second, and an empty string from them
 * means no objection. Nothing is kept between calls, so a view's rectangles hold only for the
 * moment it was read.
 */
#include "tools/drive/screen.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "frontend/buttons/ui_button_data.h"

namespace dravik::drive {
namespace {

// The first match wins, so the general Selectable comes after the named kinds. An empty kind keeps
// the object out of the view's controls.
std::string KindOf(const Object& o) {
  if (o.Get<ui::InputField>()) return "field";
  if (o.Get<ui::Button>()) return "button";
  if (o.Get<ui::Toggle>()) return "toggle";
  if (o.Get<ui::Slider>()) return "slider";
  if (o.Get<ui::Selectable>()) return "control";
  if (o.Get<ui::ScrollView>()) return "list";
  return {};
}

bool Within(const Object& o, const Object& ancestor) { return &o == &ancestor || o.IsChildOf(ancestor); }

}  // namespace

std::string PathOf(const Object& object) {
  std::string path = object.Name();
  for (auto p = object.Parent(); p; p = p->Parent()) path.insert(0, "/").insert(0, p->Name());
  return path;
}

// Keeps the order of ShownGraphics, which FindTapTarget relies on when it searches from the back.
ScreenView ReadScreen(const ui::UiSystem& ui) {
  ScreenView view;
  for (auto& shown : ui.ShownGraphics()) {
    Object& o = shown.graphic->Owner();
    if (auto text = shown.graphic.As<ui::Text>()) {
      if (shown.alpha > 0 && !text->GetText().empty())
        view.texts.push_back({text, text->Key(), StripTags(text->GetText()), shown.screen});
      // Even a clear or empty text stops here, so a text graphic never lists its owner as a
      // control.
      continue;
    }
    std::string kind = KindOf(o);
    if (kind.empty()) continue;
    Ref<Object> ref(&o);
    // An object with several graphics is listed once, with the rectangle of the first.
    auto same = std::find_if(view.controls.begin(), view.controls.end(), [&](auto& c) { return c.object == ref; });
    if (same == view.controls.end()) view.controls.push_back({ref, kind, shown.screen});
  }
  return view;
}

std::optional<TapTarget> FindTapTarget(const ScreenView& view, std::string_view name) {
  auto says = [&](const ShownText& t) { return t.key == name || t.shown == name; };
  // Topmost first.
  for (auto it = view.controls.rbegin(); it != view.controls.rend(); ++it)
    if (it->object->Name() == name) return TapTarget{it->object, it->rect};
  // A menu control's button id, with its suffix ("CAREER_MISSION_E1_M1").
  for (auto it = view.controls.rbegin(); it != view.controls.rend(); ++it)
    if (auto data = it->object->Get<UIButtonData>(); data && data->Id() == name)
      return TapTarget{it->object, it->rect};
  // The result carries the control's rectangle, not the text's, so a tap on a label lands at the
  // middle of its button.
  for (auto it = view.controls.rbegin(); it != view.controls.rend(); ++it)
    for (auto& t : view.texts)
      if (says(t) && Within(t.text->Owner(), *it->object)) return TapTarget{it->object, it->rect};
  for (auto it = view.texts.rbegin(); it != view.texts.rend(); ++it)
    if (says(*it)) return TapTarget{it->text->OwnerRef(), it->rect};
  return std::nullopt;
}

bool TouchReaches(const ui::UiSystem& ui, const TapTarget& target, Vec2 point, std::string& takenBy) {
  auto hit = ui.Raycast(point);
  if (!hit) {
    takenBy = "nothing on the canvas";
    return false;
  }
  const Object& got = hit->graphic->Owner();
  if (!target.object) return false;
  // Either direction counts: a button may be hit through its child label, and a bare text through
  // the parent that takes its touches.
  if (Within(got, *target.object) || Within(*target.object, got)) return true;
  takenBy = PathOf(got);
  return false;
}

bool InsideWindow(const ui::Rectangle& rect, Vec2 screen) {
  // One pixel of tolerance: in a window 1280 wide, a right edge at 1280.6 passes and one at 1282
  // does not.
  constexpr float SLACK = 1;
  return rect.min.x >= -SLACK && rect.min.y >= -SLACK && rect.max.x <= screen.x + SLACK &&
         rect.max.y <= screen.y + SLACK;
}

namespace {
std::string OutsideWindow(const ui::Rectangle& rect, Vec2 screen) {
  return fmt::format("it reaches out of the window: from {:.2f} {:.2f} to {:.2f} {:.2f} of the screen",
                     rect.min.x / screen.x, rect.min.y / screen.y, rect.max.x / screen.x, rect.max.y / screen.y);
}

// Climbs to the nearest canvas and returns that one's root, or null when no ancestor has one.
Ref<ui::Canvas> RootOf(const Object& o) {
  for (const Object* p = &o; p; p = p->Parent().Get())
    if (auto canvas = p->Get<ui::Canvas>()) return canvas->RootCanvas();
  return {};
}
}  // namespace

std::string WhyUnusable(const ui::UiSystem& ui, const TapTarget& target, Vec2 screen) {
  if (!InsideWindow(target.rect, screen)) return OutsideWindow(target.rect, screen);
  std::string takenBy;
  if (!TouchReaches(ui, target, target.rect.Center(), takenBy)) return "the touch at its middle goes to " + takenBy;
  return {};
}

std::string WhyUnreadable(const ui::UiSystem& ui, const ShownText& text, Vec2 screen) {
  if (!InsideWindow(text.rect, screen)) return OutsideWindow(text.rect, screen);
  auto hit = ui.Raycast(text.rect.Center());
  if (!hit || !text.text) return {};
  const Object& got = hit->graphic->Owner();
  const Object& owner = text.text->Owner();
  if (Within(got, owner) || Within(owner, got) || RootOf(got) == RootOf(owner)) return {};
  // The topmost touchable thing at its middle is on another canvas: it hides the text when it is
  // drawn above it and mostly opaque (a clear touch blocker or a fade just begun does not).
  auto shown = ui.ShownGraphics();
  auto index = [&](const Object& o) {
    for (size_t i = 0; i < shown.size(); ++i)
      if (&shown[i].graphic->Owner() == &o) return static_cast<std::ptrdiff_t>(i);
    // With -1 for a hit that isn't listed, the comparison below fails before the value is cast to
    // an index.
    return std::ptrdiff_t{-1};
  };
  auto above = index(got);
  if (above > index(owner) && shown[static_cast<size_t>(above)].alpha >= 0.5f)
    return "it lies under " + PathOf(got);
  return {};
}

std::vector<std::string> DescribeScreen(const ScreenView& view, Vec2 screen) {
  std::vector<std::string> lines;
  lines.reserve(view.controls.size() + view.texts.size());
  auto place = [&](const ui::Rectangle& r) {
    // A fraction of the window, as Player::Pixels takes it: a middle at 640, 180 in 1280x720
    // prints as 0.50 0.25.
    Vec2 c = r.Center() / screen;
    return fmt::format("at {:.2f} {:.2f}, {:.0f}x{:.0f} px{}", c.x, c.y, r.Size().x, r.Size().y,
                       InsideWindow(r, screen) ? "" : ", out of the window");
  };
  for (auto& c : view.controls) lines.push_back(fmt::format("  {} {} {}", c.kind, PathOf(*c.object), place(c.rect)));
  for (auto& t : view.texts) {
    std::string key = t.key.empty() ? std::string() : fmt::format(" [{}]", t.key);
    lines.push_back(fmt::format("  text \"{}\"{} {} {}", t.shown, key, PathOf(t.text->Owner()), place(t.rect)));
  }
  return lines;
}

}  // namespace dravik::drive
