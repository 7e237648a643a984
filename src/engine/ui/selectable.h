// Controls that a finger presses: the shared base (interactable, colour states, a press scale that makes
// a control react under the finger), buttons, toggles in optional groups, and sliders.
// "Interactable" is the control's own switch, apart from the component being enabled; groups above
// that are not interactable make it not interactable either.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/callback.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace dravik::ui {

struct ColorStates {
  Color normal = Color::White();
  Color highlighted = Color::Rgb(0xf2f2f2);
  Color pressed = Color::Rgb(0xc8c8c8);
  Color disabled = Color::Rgb(0xc8c8c8, 0.5f);
};

enum class SelectState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  // Its own switch, its groups, and the component being active and enabled.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed; }
  SelectState State() const;

  // The graphic that shows the states, the one on this object unless set.
  Ref<Graphic> targetGraphic;
  bool useColors = true;
  ColorStates colors;
  float pressScale = 1;       // the node's scale while pressed; 1 keeps it still
  float fadeSeconds = 0.08f;  // real seconds for colour and scale to follow the state

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnPointerEnter(PointerEvent& e) override;
  void OnPointerExit(PointerEvent& e) override;

 protected:
  // Moves the visuals to the state at once (after enabling) or over fadeSeconds.
  void ShowState(bool instant);

 private:
  bool interactable = true;
  bool pressed = false;
  bool hovered = false;
  Vec3 restScale{1};
  bool restScaleKnown = false;
  bool settled = false;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  // The click event is a shared object: code may keep it, install another, chain to the old one, and
  // swap it during its own delivery. A click delivers to a copy of the listener list.
  std::shared_ptr<Event<>> onClick = std::make_shared<Event<>>();

  void OnPointerClick(PointerEvent& e) override;
  // Clicks the button from code (a script's tap lands through OnPointerClick instead).
  virtual void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void SetGroup(Ref<ToggleGroup> group);
  Ref<ToggleGroup> Group() const { return group; }
  // Shown while on (a check mark, a tab's underline).
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  void OnPointerClick(PointerEvent& e) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Set(bool value, bool notify);
  void ShowGraphic();
  bool isOn = false;
  Ref<ToggleGroup> group;
};

// At most one toggle of the group is on; unless switching off is allowed, exactly one.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  std::vector<Ref<Toggle>> Toggles() const;
  Ref<Toggle> ActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  void TurnedOn(Toggle& t, bool notify);
  std::vector<Ref<Toggle>> toggles;
};

// A value from 0 to 1 set by dragging along the track.
class Slider : public Selectable, public DragHandler {
 public:
  float Value() const { return value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  bool vertical = false;  // bottom to top, else left to right
  // The fill stretches from the start to the value; the handle sits at the value. Both are placed by
  // their anchors inside their parents, which the finger's position is measured against.
  Ref<Rect> fillRect;
  Ref<Rect> handleRect;
  Event<float> onValueChanged;

  void Start() override;
  void OnPointerDown(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;

 private:
  void Set(float v, bool notify);
  void ShowValue();
  void SetFromScreen(Vec2 screen);
  float value = 0;
};

}  // namespace dravik::ui
