/*
 * Keeps one table from a (component type, property) name pair to a getter and setter, through
 * which animation reads and writes floats on objects. The canvas's entries are built through Of,
 * which looks the component up on the object at each access; Register adds to the same table or
 * replaces entries. Animator calls Find while binding a clip's tracks and keeps the pointer it
 * gets, so what Find returns has to stay valid between frames. A property should be registered
 * before the animators that use it bind, since a failed lookup is not repeated until they bind
 * again.
 */
#include "engine/animation/animated_property.h"

#include <map>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect.h"

namespace dravik {
namespace {
using Table = std::map<std::pair<std::string, std::string>, PropertyAccess, std::less<>>;

// The canvas's properties, so that clips and tweens can fade groups, tint graphics and slide nodes.
void AddCanvasProperties(Table& t) {
  using ui::CanvasGroup, ui::Graphic, ui::Image, ui::Rect;
  // The comparison is strict, so exactly 0.5 is off. The flag getters go the other way through
  // Of's cast, giving 1 or 0.
  auto on = [](float v) { return v > 0.5f; };
  t[{"CanvasGroup", "alpha"}] = AnimatedProperties::Of<CanvasGroup>([](const CanvasGroup& g) { return g.alpha; },
                                                                    [](CanvasGroup& g, float v) { g.alpha = v; });
  t[{"CanvasGroup", "interactable"}] = AnimatedProperties::Of<CanvasGroup>(
      [](const CanvasGroup& g) { return g.interactable; }, [on](CanvasGroup& g, float v) { g.interactable = on(v); });
  t[{"CanvasGroup", "blocksRaycasts"}] =
      AnimatedProperties::Of<CanvasGroup>([](const CanvasGroup& g) { return g.blocksRaycasts; },
                                          [on](CanvasGroup& g, float v) { g.blocksRaycasts = on(v); });
  using Channel = float Color::*;
  const std::pair<const char*, Channel> channels[] = {
      {"color.r", &Color::r}, {"color.g", &Color::g}, {"color.b", &Color::b}, {"color.a", &Color::a}};
  // The lambdas capture the member pointer by value, so they stay valid after this array is gone.
  for (auto [name, channel] : channels)
    t[{"Graphic", name}] =
        AnimatedProperties::Of<Graphic>([channel](const Graphic& g) { return g.GetColor().*channel; },
                                        [channel](Graphic& g, float v) {
                                          // The colour is read, changed in one channel and set
                                          // whole. Separate curves for "color.r" and "color.a" can
                                          // thus run in the same frame without undoing each other.
                                          Color c = g.GetColor();
                                          c.*channel = v;
                                          g.SetColor(c);
                                        });
  t[{"Image", "fillAmount"}] = AnimatedProperties::Of<Image>([](const Image& g) { return g.FillAmount(); },
                                                             [](Image& g, float v) { g.SetFillAmount(v); });
  // A size hint that moves reflows its group (an animated tab width).
  using Hint = float ui::LayoutElement::*;
  const std::pair<const char*, Hint> hints[] = {{"preferredWidth", &ui::LayoutElement::preferredWidth},
                                                {"preferredHeight", &ui::LayoutElement::preferredHeight},
                                                {"minWidth", &ui::LayoutElement::minWidth},
                                                {"minHeight", &ui::LayoutElement::minHeight}};
  for (auto [name, hint] : hints)
    t[{"LayoutElement", name}] =
        AnimatedProperties::Of<ui::LayoutElement>([hint](const ui::LayoutElement& e) { return e.*hint; },
                                                  [hint](ui::LayoutElement& e, float v) {
                                                    // A curve holding a steady value writes the same
                                                    // number each frame; leaving here spares the group a
                                                    // reflow for it.
                                                    if (e.*hint == v) return;
                                                    e.*hint = v;
                                                    e.Changed();
                                                  });
  // Axis 0 registers the ".x" names and axis 1 the ".y" names. As with colours, the setters write
  // back the other axis as they read it.
  for (int axis = 0; axis < 2; ++axis) {
    std::string suffix = axis == 0 ? ".x" : ".y";
    t[{"Rect", "anchoredPosition" + suffix}] =
        AnimatedProperties::Of<Rect>([axis](const Rect& r) { return r.AnchoredPosition()[axis]; },
                                     [axis](Rect& r, float v) {
                                       Vec2 p = r.AnchoredPosition();
                                       p[axis] = v;
                                       r.SetAnchoredPosition(p);
                                     });
    t[{"Rect", "sizeDelta" + suffix}] =
        AnimatedProperties::Of<Rect>([axis](const Rect& r) { return r.SizeDelta()[axis]; },
                                     [axis](Rect& r, float v) {
                                       Vec2 s = r.SizeDelta();
                                       s[axis] = v;
                                       r.SetSizeDelta(s);
                                     });
  }
}

Table& Registry() {
  // Built on first use, so a Register call made during static initialisation already finds the
  // canvas's entries, whatever order the source files are initialised in.
  static Table registry = [] {
    Table t;
    AddCanvasProperties(t);
    return t;
  }();
  return registry;
}
}  // namespace

void AnimatedProperties::Register(std::string type, std::string property, PropertyAccess access) {
  // Assigning to an existing key keeps its map node, so pointers handed out by Find stay good and
  // see the new access.
  Registry()[{std::move(type), std::move(property)}] = std::move(access);
}

const PropertyAccess* AnimatedProperties::Find(std::string_view type, std::string_view property) {
  // The key is built from copies of both names, which is why callers that run each frame should
  // keep the result rather than search again.
  auto it = Registry().find(std::pair<std::string, std::string>(type, property));
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace dravik
