/*
 * Turns pointer events into control states and values, and shows them through colours, scale,
 * graphics and anchors. Pointer handlers in the base only set flags; State derives the state from
 * them on demand, and Update eases the visuals towards it. Toggles and sliders pass each change
 * through one Set method, which updates the visuals before listeners hear of it. A toggle and its
 * group call each other: the toggle turns on first, then the group switches the others off.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace dravik::ui {

// ---- Selectable ----

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled() && GroupsInteractable(Owner()); }

SelectState Selectable::State() const {
  if (!IsInteractable()) return SelectState::Disabled;
  // A finger that slides off while down drops to Highlighted, and sliding back on presses again.
  // Being disabled wins over both flags without clearing them.
  if (pressed && hovered) return SelectState::Pressed;
  if (pressed || hovered) return SelectState::Highlighted;
  return SelectState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Get<Graphic>();
}

void Selectable::OnEnable() {
  // Builders set the colours (or turn them off) after adding the component, which enables it: the
  // state is shown at once in the first step, not here, or it would tint the graphic it arrived on.
  settled = false;
}

void Selectable::OnDisable() {
  // Cleared so that a press cut short by disabling does not come back on enabling. The state is
  // shown at once, since a fade would need further updates.
  pressed = hovered = false;
  ShowState(true);
}

void Selectable::Update() {
  ShowState(!settled);
  settled = true;
}

void Selectable::ShowState(bool instant) {
  SelectState s = State();
  // A share of the remaining gap, not of the whole: with a 0.016 s frame and a 0.08 s fade, k is
  // 0.2 and each step closes a fifth of what is left. A fade of 0 jumps.
  float k = instant || fadeSeconds <= 0 ? 1.0f : Clamp01(Time::UnscaledDelta() / fadeSeconds);
  if (useColors && targetGraphic) {
    Color want = s == SelectState::Normal        ? colors.normal
                 : s == SelectState::Highlighted ? colors.highlighted
                 : s == SelectState::Pressed     ? colors.pressed
                                                 : colors.disabled;
    Color now = targetGraphic->GetColor();
    if (now != want) targetGraphic->SetColor(k >= 1 ? want : Lerp(now, want, k));
  }
  if (pressScale != 1) {
    // The rest scale is read once, the first time it is needed. From then on a scale set on the
    // object from elsewhere is pulled back to it.
    if (!restScaleKnown) {
      restScale = Owner().LocalScale();
      restScaleKnown = true;
    }
    Vec3 want = s == SelectState::Pressed ? restScale * pressScale : restScale;
    Vec3 now = Owner().LocalScale();
    if (now != want) Owner().SetLocalScale(k >= 1 ? want : Lerp(now, want, k));
  }
}

void Selectable::OnPointerDown(PointerEvent&) {
  if (!IsInteractable()) return;
  pressed = true;
  // Pressed needs both flags, so a press that arrives without an enter event still shows.
  hovered = true;
}

// Not gated by IsInteractable, unlike the press: a control disabled under the finger must still
// see the release, or it would stay pressed.
void Selectable::OnPointerUp(PointerEvent&) { pressed = false; }
void Selectable::OnPointerEnter(PointerEvent&) { hovered = true; }
void Selectable::OnPointerExit(PointerEvent&) { hovered = false; }

// ---- Button ----

void Button::OnPointerClick(PointerEvent&) {
  if (IsInteractable()) Press();
}

// Does not ask whether the button is interactable; that check belongs to OnPointerClick, so code
// can click a disabled button. A null onClick is allowed and does nothing.
void Button::Press() {
  // Held here, so that a listener may replace the event during its own delivery.
  auto event = onClick;
  if (event) event->Invoke();
}

// ---- Toggle ----

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDestroy() {
  if (group) group->Unregister(*this);
}

void Toggle::SetGroup(Ref<ToggleGroup> g) {
  if (group) group->Unregister(*this);
  group = g;
  if (group) {
    group->Register(*this);
    // A toggle that joins while on takes over as the active one; the others go off without notice.
    if (isOn) group->TurnedOn(*this, false);
  }
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (value == isOn) return;
  // The active toggle of a group refuses to go off, so tapping it again does nothing. The group
  // lifts this rule for a moment when it switches toggles off itself.
  if (!value && group && !group->allowSwitchOff && group->ActiveToggle().Get() == this) return;
  isOn = value;
  ShowGraphic();
  // The others are switched off before this toggle reports: with A on and B tapped, A's listeners
  // hear false, then B's hear true.
  if (isOn && group) group->TurnedOn(*this, notify);
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

// ---- ToggleGroup ----

std::vector<Ref<Toggle>> ToggleGroup::Toggles() const {
  std::vector<Ref<Toggle>> out;
  for (auto& t : toggles)
    if (t) out.push_back(t);
  return out;
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
  for (auto& t : toggles)
    if (t && t->IsOn()) return t;
  return {};
}

// Leaves no toggle on, even in a group that does not allow switching off.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool allow = allowSwitchOff;
  allowSwitchOff = true;
  // Toggles returns a copy, so a listener may join or leave the group during the loop.
  for (auto& t : Toggles()) {
    if (notify)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  // Puts back the value from before the loop, so a listener's own change to the flag is lost.
  allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle& t) {
  // Drops references to toggles that are gone. Duplicates are not checked for: SetGroup
  // unregisters first, which keeps each toggle in the list once.
  std::erase_if(toggles, [](const Ref<Toggle>& x) { return !x; });
  toggles.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  std::erase_if(toggles, [&](const Ref<Toggle>& x) { return !x || x.Get() == &t; });
}

void ToggleGroup::TurnedOn(Toggle& on, bool notify) {
  bool allow = allowSwitchOff;
  allowSwitchOff = true;
  for (auto& t : Toggles()) {
    if (t.Get() == &on) continue;
    if (notify)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = allow;
}

// ---- Slider ----

void Slider::Start() { ShowValue(); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  v = Clamp01(v);
  if (v == value) {
    // An unchanged value still places the rects, which may have been assigned since, but does not
    // notify.
    ShowValue();
    return;
  }
  value = v;
  ShowValue();
  if (notify) onValueChanged.Invoke(value);
}

void Slider::ShowValue() {
  int axis = vertical ? 1 : 0;
  if (fillRect) {
    Vec2 max(1);
    // At 0.25 on a horizontal slider the fill spans anchors (0, 0) to (0.25, 1), and the handle's
    // two anchors meet at x 0.25. The fill's size delta is zeroed to match its anchors exactly;
    // the handle keeps its own.
    max[axis] = value;
    fillRect->SetAnchors(Vec2(0), max);
    fillRect->SetSizeDelta(Vec2(0));
    fillRect->SetAnchoredPosition(Vec2(0));
  }
  if (handleRect) {
    Vec2 min(0), max(1);
    min[axis] = max[axis] = value;
    handleRect->SetAnchors(min, max);
    handleRect->SetAnchoredPosition(Vec2(0));
  }
}

void Slider::SetFromScreen(Vec2 screen) {
  // Measured against the parent, because the fill itself changes size with the value.
  Ref<Rect> track = fillRect ? ParentRectOf(fillRect->Owner()) : Ref<Rect>();
  if (!track && handleRect) track = ParentRectOf(handleRect->Owner());
  if (!track) track = Get<Rect>();
  auto local = track->ScreenToLocal(screen);
  if (!local) return;
  int axis = vertical ? 1 : 0;
  Rectangle r = track->LocalRect();
  float length = r.Size()[axis];
  if (length <= 0) return;
  // Local points count from the pivot, hence the subtraction: on a track 200 wide with a centred
  // pivot, x 50 gives (50 + 100) / 200 = 0.75. Points beyond the ends are clamped in Set.
  SetValue(((*local)[axis] - r.min[axis]) / length);
}

void Slider::OnPointerDown(PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEvent& e) {
  if (IsInteractable()) SetFromScreen(e.position);
}

}  // namespace dravik::ui
