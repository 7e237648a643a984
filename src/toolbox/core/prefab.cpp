/*
 * Builds copies through InstantiateTemplate, which PrefabLink calls for each new copy and
 * PrefabPool calls in advance. The pool then hands its copies out in turn.
 */
#include "toolbox/core/prefab.h"

#include "toolbox/ext/transform_extension.h"

namespace dravik {

Ref<Object> InstantiateTemplate(const ObjectTemplate& build, Ref<Object> parent, bool activate) {
  if (!build) return {};
  // Built under an inactive holder, so no component of the copy starts before it is whole.
  Ref<Object> holder = Object::Create("TemplateHolder", parent);
  holder->SetActive(false);
  Ref<Object> made = build(holder);
  if (made) {
    // Switched off before it leaves the holder, or an active parent would start it before its pose
    // is reset.
    made->SetActive(false);
    made->SetParent(parent, false);
    TransformExtension::Ext_ResetLocal(*made);
  }
  Object::Destroy(holder);
  if (made && activate) made->SetActive(true);
  return made;
}

void PrefabLink::Initialize() {
  if (!placeholder) return;
  // The parent must be read before the placeholder is destroyed; emptying the placeholder makes a
  // repeated call harmless.
  parent = placeholder->Parent();
  Object::Destroy(placeholder);
  placeholder = {};
}

Ref<Object> PrefabLink::Instantiate() { return InstantiateTemplate(build, parent, true); }

void PrefabPool::Initialize(int count) {
  Clear();
  for (int i = 0; i < count; ++i)
    if (auto made = InstantiateTemplate(build, parent, false)) copies.push_back(made);
}

Ref<Object> PrefabPool::Next(bool force) {
  std::erase_if(copies, [](const Ref<Object>& o) { return !o; });
  for (size_t tried = 0; tried < copies.size(); ++tried) {
    // The list may have shrunk since the last call: with next at 4 and 3 copies left, this takes
    // copy 1.
    Ref<Object> copy = copies[next % copies.size()];
    next = (next + 1) % copies.size();
    if (copy->ActiveSelf() && !force) continue;
    copy->SetActive(false);
    copy->SetActive(true);
    return copy;
  }
  return {};
}

void PrefabPool::Clear() {
  for (auto& c : copies)
    if (c) Object::Destroy(c);
  copies.clear();
  next = 0;
}

}  // namespace dravik
