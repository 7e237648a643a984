// Small helpers over enumerations and groups of scene objects.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/object.h"

namespace dravik::GameUtils {

// The value is one of the given values.
template <class E>
bool EnumIs(E value, std::initializer_list<E> values) {
  for (E v : values)
    if (v == value) return true;
  return false;
}

// Activates or deactivates every live object of the list.
inline void SetEnabled(const std::vector<Ref<Object>>& objects, bool active) {
  for (auto& o : objects)
    if (o) o->SetActive(active);
}
// Enables or disables every live component of the list (renderers among them).
template <class C>
void SetEnabled(const std::vector<Ref<C>>& components, bool enabled) {
  for (auto& c : components)
    if (c) c->SetEnabled(enabled);
}

}  // namespace dravik::GameUtils
