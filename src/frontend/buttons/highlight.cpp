/*
 * Puts highlights on targets, takes them off again, and keeps UIHighlightData objects in the
 * shared registry while they are enabled. The helper functions work through IHighlight and store
 * what they added in the target's own HighlightData, so clearing needs no other record.
 * Registration waits until both a registry is set and Initialize has run.
 */
#include "frontend/buttons/highlight.h"

#include "engine/ui/text.h"
#include "frontend/ui/sort_layers.h"

namespace dravik {
namespace HighlightHelper {
namespace {
Ref<IButtonRegistry>& Slot() {
  static Ref<IButtonRegistry> registry;
  return registry;
}
}  // namespace

void SetRegistry(Ref<IButtonRegistry> value) { Slot() = value; }
Ref<IButtonRegistry> Registry() { return Slot(); }

int LiftedOrder() { return GetSortOrder(SortId::FtueDimmer) + FTUE_HIGHLIGHT_OFFSET; }

void SetHighlight(IHighlight& target, bool useDimmer, Callback<> action, bool) {
  auto& state = target.Highlight();
  auto object = target.HighlightObject();
  // A highlight already in force keeps its first action and canvas; to change them, call
  // ClearHighlight first.
  if (!state && object) {
    HighlightData data;
    if (useDimmer) {
      data.canvas = object->Add<ui::Canvas>();
      data.canvas->overrideSorting = true;
      data.canvas->sortingOrder = LiftedOrder();
      data.raycaster = object->Add<ui::Raycaster>();
      data.transform = target.RectTransform();
    }
    data.action = std::move(action);
    state = std::move(data);
  }
  if (auto custom = target.CustomHighlight()) custom->SetActive(true);
}

void ClearHighlight(IHighlight& target) {
  auto& state = target.Highlight();
  if (state) {
    // Without the dimmer no canvas was added, so only the stored state is dropped.
    if (state->canvas) {
      if (state->raycaster) Object::Destroy(Ref<Component>(state->raycaster));
      Object::Destroy(Ref<Component>(state->canvas));
    }
    state.reset();
  }
  if (auto custom = target.CustomHighlight()) custom->SetActive(false);
}

std::string ParseID(const std::string& id, const std::string& suffix, bool) {
  return suffix.empty() ? id : id + suffix;
}
}  // namespace HighlightHelper

void UIHighlightData::Awake() {
  if (customHighlight) customHighlight->SetActive(false);
  if (!dynamic && !id.empty()) Initialize();
}

void UIHighlightData::Initialize(std::string suffix) {
  idSuffix = std::move(suffix);
  auto registry = HighlightHelper::Registry();
  // On an inactive object only the suffix and the initialized flag are kept, and OnEnable
  // registers it later. The registered flag prevents a second entry.
  if (Owner().ActiveInHierarchy() && !registered && registry) {
    registered = true;
    registry->RegisterButton(Ref<IHighlight>(this));
  }
  initialized = true;
}

void UIHighlightData::OnEnable() {
  auto registry = HighlightHelper::Registry();
  if (!initialized || registered || !registry) return;
  registered = true;
  registry->RegisterButton(Ref<IHighlight>(this));
}

void UIHighlightData::OnDisable() {
  if (!registered) return;
  // Cleared even when no registry is set, so the next OnEnable can register again.
  registered = false;
  if (auto registry = HighlightHelper::Registry()) registry->UnregisterButton(*this);
}

}  // namespace dravik
