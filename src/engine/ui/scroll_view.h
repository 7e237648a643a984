// A scrolling view: content larger than its viewport, moved by the finger, with inertia and elastic
// edges. Content hangs from the top of the viewport, and its y grows as a list advances. Velocity is in
// canvas units per second; the deceleration rate is the share of speed kept per second (1: no friction).
// The normalised position runs 0..1 on each axis: horizontal 0 is the left end, vertical 1 the top.
// Subclasses may take over the late step and the drag handlers.
#pragma once

#include "engine/core/callback.h"
#include "engine/ui/events.h"
#include "engine/ui/rect.h"

namespace dravik::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component,
                   public InitializeDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  Ref<Rect> content;
  Ref<Rect> viewport;  // its own rect when unset; clip it with a RectMask
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to settle back inside after an overshoot
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;  // canvas units per wheel notch, times 60
  // Where the content was when the current drag began; the drag moves it from here, so writing it
  // shifts the rest of the drag.
  Vec2 dragStartContentPosition{0};
  // With the normalised position, after the content moved.
  Event<Vec2> onValueChanged;

  Vec2 Velocity() const { return velocity; }
  void SetVelocity(Vec2 v) { velocity = v; }
  bool IsDragging() const { return dragging; }
  // Stops the movement (and any drag in progress keeps the content where it is).
  void Stop() { velocity = Vec2(0); }

  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 value);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  // Content and viewport rectangles in the viewport's local space.
  Rectangle ViewBounds() const;
  Rectangle ContentBounds() const;

  void LateUpdate() override;
  void OnInitializeDrag(PointerEvent& e) override;
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;
  void OnScroll(PointerEvent& e) override;

 protected:
  Rect& View() const;
  // How far the content must move to sit inside the limits, if it moved by delta first.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 anchored);
  void SetNormalized(float value, int axis);
  // Tells listeners when the content moved since the last call.
  void ReportChange();

 private:
  Vec2 velocity{0};
  bool dragging = false;
  Vec2 pointerStart{0};
  Vec2 previousPosition{0};
  Rectangle previousBounds;
  bool reported = false;
};

}  // namespace dravik::ui
