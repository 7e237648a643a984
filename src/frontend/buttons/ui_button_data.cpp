/*
 * Puts a decorator between the engine button and its click listeners. Awake keeps the button's own
 * click event as the listener list and gives the button a routing event instead, so a click
 * reaches Route, which decides between running the listeners and showing the lock tooltip.
 * Registration needs both a completed Initialize and an active owner, whichever comes last, and
 * disabling the control ends it. Highlighting swaps the button's event again, and clearing the
 * highlight puts fresh routing back.
 */
#include "frontend/buttons/ui_button_data.h"

#include <algorithm>

#include "engine/core/world.h"

namespace dravik {
namespace {
Ref<IButtonRegistry> Registry() { return HighlightHelper::Registry(); }
Ref<ILockTooltips>& Tooltips() {
  static Ref<ILockTooltips> tooltips;
  return tooltips;
}
}  // namespace

void UIButtonData::SetRegistry(Ref<IButtonRegistry> value) { HighlightHelper::SetRegistry(value); }
void UIButtonData::SetTooltips(Ref<ILockTooltips> value) { Tooltips() = value; }

std::string UIButtonData::Id() const { return idSuffix.empty() ? buttonId : buttonId + idSuffix; }

Ref<ui::Button> UIButtonData::Button() const { return Owner().Get<ui::Button>(); }

std::shared_ptr<Event<>> UIButtonData::Routing() {
  auto routing = std::make_shared<Event<>>();
  *routing += Bind(&UIButtonData::Route);
  return routing;
}

void UIButtonData::Awake() {
  if (customHighlight) customHighlight->SetActive(false);
  // One of two click sounds, chosen once per control.
  if (audioId == AudioEnum::MenuClick && World::Get().Rng().Range(0, 2) == 1) audioId = AudioEnum::MenuClick2;
  if (auto button = Button()) {
    // Listeners attached to the button before this point move behind the sound and lock checks,
    // because the old event becomes the list that Route invokes.
    onClick = button->onClick;
    button->onClick = Routing();
    interactable = button->Interactable();
  }
  if (!isDynamic && !buttonId.empty()) Initialize();
}

void UIButtonData::Initialize(std::string suffix) {
  if (initialized) return;
  idSuffix = std::move(suffix);
  initialized = true;
  // An inactive owner is left for OnEnable to register. The suffix must be in place first, since
  // the registry files the control under its full id.
  if (Owner().ActiveInHierarchy() && !registered && Registry()) {
    registered = true;
    Registry()->RegisterButton(Ref<IHighlight>(this));
  }
}

void UIButtonData::OnEnable() {
  if (!initialized || registered || !Registry()) return;
  registered = true;
  Registry()->RegisterButton(Ref<IHighlight>(this));
}

void UIButtonData::OnDisable() {
  if (!registered) return;
  registered = false;
  if (Registry()) Registry()->UnregisterButton(*this);
}

void UIButtonData::SetInteractable(bool value) {
  interactable = value;
  ApplyInteractable();
}

void UIButtonData::ApplyInteractable() {
  // A tooltip key keeps the engine button clickable even when locked, otherwise the tap would
  // never reach Route to show the tooltip.
  if (auto button = Button()) button->SetInteractable((!locked && interactable) || !lockTooltipTag.empty());
}

void UIButtonData::SetLock(bool value) {
  locked = value;
  ApplyInteractable();
  if (customLock) customLock->SetActive(locked);
}

bool UIButtonData::CheckFlags(const std::vector<FeatureFlag>& flags) const {
  return std::all_of(requiredFlags.begin(), requiredFlags.end(),
                     [&](FeatureFlag f) { return std::find(flags.begin(), flags.end(), f) != flags.end(); });
}

void UIButtonData::SetListener(Callback<> listener) {
  // A new event drops the former listeners; a null listener leaves the list empty, so a click then
  // only plays its sound.
  onClick = std::make_shared<Event<>>();
  if (listener) *onClick += std::move(listener);
}

void UIButtonData::AddListener(Callback<> listener) {
  if (auto button = Button()) *button->onClick += std::move(listener);
}

void UIButtonData::RemoveAllListeners() {
  if (auto button = Button()) button->onClick = Routing();
}

void UIButtonData::Route() {
  if (!locked && interactable) {
    if (audioId != AudioEnum::Undefined) UISounds::Play(audioId);
    auto listeners = onClick;  // a listener may replace them
    listeners->Invoke();
  } else if (!lockTooltipTag.empty() && Tooltips()) {
    Tooltips()->Show(lockTooltipTag, OwnerRef());
  }
}

void UIButtonData::SetHighlight(bool useDimmer, Callback<> action, bool preserveOnClick) {
  HighlightHelper::SetHighlight(*this, useDimmer, action, preserveOnClick);
  auto button = Button();
  // Without preserveOnClick the click runs the action alone, so neither the sound nor the lock
  // check in Route happens. The closure shares ownership of the previous event, which keeps it
  // alive once the button holds another one.
  if (action && !highlighted && button) {
    auto before = button->onClick;
    auto chain = std::make_shared<Event<>>();
    *chain += std::move(action);
    if (preserveOnClick) *chain += Bind([before] { before->Invoke(); });
    button->onClick = chain;
  }
  highlighted = true;
}

void UIButtonData::ClearHighlight() {
  if (auto button = Button()) button->onClick = Routing();
  highlighted = false;
  HighlightHelper::ClearHighlight(*this);
}

}  // namespace dravik
