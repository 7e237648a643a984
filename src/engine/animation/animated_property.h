// Float properties that clips and tweens may drive without knowing the component that holds them.
// A folder that owns a component registers its properties once, at start-up, by (type name, property):
//
//   AnimatedProperties::Register<Fader>("Fader", "alpha",
//       [](const Fader& f) { return f.alpha; }, [](Fader& f, float v) { f.alpha = v; });
//
// A clip then says `.Property("Panel", "Fader", "alpha", curve)`. Colours register one property per
// channel ("color.r", "color.a"); flags read above 0.5 as on. An object without the component is left
// alone. The canvas's own are always there: CanvasGroup alpha, interactable, blocksRaycasts; Graphic
// color.r/g/b/a; Image fillAmount; Rect anchoredPosition.x/y, sizeDelta.x/y; LayoutElement
// preferredWidth, preferredHeight, minWidth, minHeight (the group reflows).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace dravik {

struct PropertyAccess {
  std::function<std::optional<float>(Object&)> get;  // none: the object lacks the component
  std::function<void(Object&, float)> set;
};

class AnimatedProperties {
 public:
  // Registering the same pair again replaces it.
  static void Register(std::string type, std::string property, PropertyAccess access);
  template <class C, class Get, class Set>
  static void Register(std::string type, std::string property, Get get, Set set) {
    Register(std::move(type), std::move(property), Of<C>(get, set));
  }
  // The access to a property of the first component of type C on an object.
  template <class C, class Get, class Set>
  static PropertyAccess Of(Get get, Set set) {
    return {[get](Object& o) -> std::optional<float> {
              auto c = o.Get<C>();
              if (!c) return std::nullopt;
              return static_cast<float>(get(*c));
            },
            [set](Object& o, float v) {
              if (auto c = o.Get<C>()) set(*c, v);
            }};
  }
  // Null when nothing is registered under the pair.
  static const PropertyAccess* Find(std::string_view type, std::string_view property);
};

}  // namespace dravik
