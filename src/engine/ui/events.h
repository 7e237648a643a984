// Pointer events on the canvas. A touch hits the topmost raycast target under it; each kind of event
// then goes to the nearest object, from the hit up, with an enabled component that handles that kind.
// Positions and deltas are in screen pixels, y up. On release the order is up, click, end-drag.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/object.h"

namespace dravik::ui {

struct PointerEvent {
  int finger = 0;
  Vec2 position{0};       // now
  Vec2 pressPosition{0};  // where the finger went down
  Vec2 delta{0};          // since the last event of this finger
  Vec2 scroll{0};         // wheel events only
  Ref<Object> hit;        // what lies under the finger now
  Ref<Object> pressed;    // what took the press, if anything still does
  bool dragging = false;
  // A handler sets this to keep the click from firing (a scroll view's drag does).
  bool eligibleForClick = true;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEvent& e) = 0;
};
// Told at the press, before any drag, so that a moving list can stop under the finger.
class InitializeDragHandler {
 public:
  virtual ~InitializeDragHandler() = default;
  virtual void OnInitializeDrag(PointerEvent& e) = 0;
};
// Anything that handles one of these three takes the drag.
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEvent& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEvent& e) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEvent& e) = 0;
};

// Events as listeners, for code that wants to hear touches on a node without a component of its own.
class PointerEvents : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler,
                      public BeginDragHandler,
                      public DragHandler,
                      public EndDragHandler {
 public:
  Event<const PointerEvent&> onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;

  void OnPointerDown(PointerEvent& e) override { onDown.Invoke(e); }
  void OnPointerUp(PointerEvent& e) override { onUp.Invoke(e); }
  void OnPointerClick(PointerEvent& e) override { onClick.Invoke(e); }
  void OnBeginDrag(PointerEvent& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(PointerEvent& e) override { onDrag.Invoke(e); }
  void OnEndDrag(PointerEvent& e) override { onEndDrag.Invoke(e); }
};

// The nearest object from `from` up with an enabled, active component of type H.
template <class H>
Ref<Object> FindHandler(Ref<Object> from) {
  for (Object* o = from.Get(); o; o = o->Parent().Get()) {
    for (auto& c : o->GetAll<Component>())
      if (dynamic_cast<H*>(c.Get()) && c->IsActiveAndEnabled()) return Ref<Object>(o);
  }
  return {};
}

// Sends an event to every enabled handler of type H on one object; false if there was none.
template <class H, class F>
bool SendTo(Ref<Object> target, F&& call) {
  if (!target) return false;
  bool any = false;
  for (auto& c : target->GetAll<Component>()) {
    auto* h = dynamic_cast<H*>(c.Get());
    if (!h || !c->IsActiveAndEnabled()) continue;
    any = true;
    CatchAtEdge("canvas event", [&] { call(*h); });
  }
  return any;
}

}  // namespace dravik::ui
