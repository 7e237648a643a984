// An on/off switch: a track with a sliding notch that a tap flips and a drag pushes. Released right
// of the track's centre, the switch is on. The notch eases to its resting place in real time.
#pragma once

#include <functional>

#include "engine/core/curve.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/rect.h"

namespace dravik {

class ToggleWidget : public Component, public ui::BeginDragHandler, public ui::DragHandler, public ui::EndDragHandler {
 public:
  Ref<ui::Rect> background;  // the track; its width sets the notch's travel
  Ref<ui::Rect> notch;       // x 0 is the track's centre
  Curve animationCurve = Curve::EaseInOut(0, 0, 1, 1);
  // x: the on place, y: the off place, as fractions of half the track's width.
  Vec2 target{0.3f, -0.3f};
  float durationMultiplier = 0.1f;  // seconds for a travel of the track's whole width
  Ref<ui::Image> bgImage;
  Ref<ui::Image> notchImage;
  Color bgOnColor = Color::Black(), bgOffColor = Color::Black();
  Color onColor{1, 0.92156863f, 0.015686275f, 1}, offColor{0.5f, 0.5f, 0.5f, 1};

  // The theme's switch: a rounded track that turns accent when on, and a light notch.
  static Ref<ToggleWidget> Create(ui::Node parent, std::string name, bool on);

  void SetOnValueChanged(std::function<void(bool)> callback) { onValueChanged = std::move(callback); }
  bool IsOn() const { return isOn; }
  // A change calls the callback; either way the notch moves to its resting place.
  void SetIsOn(bool value);
  // At once, without callback or animation.
  void SetOn(bool value);
  // The tap; ignored while a drag is under way (its end decides).
  void OnClick_ToggleValue();
  bool Dragging() const { return dragging; }

  void OnBeginDrag(ui::PointerEvent& e) override;
  void OnDrag(ui::PointerEvent& e) override;
  void OnEndDrag(ui::PointerEvent& e) override;

 private:
  float NotchX(Vec2 screen) const;
  float Goal() const;
  void ShowColors();
  Task task_Animate();

  std::function<void(bool)> onValueChanged;
  bool isOn = false;
  bool dragging = false;
};

}  // namespace dravik
