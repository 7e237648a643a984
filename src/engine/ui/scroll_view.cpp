/*
 * Moves a content rectangle behind a viewport by drag, wheel, leftover speed or normalised
 * position. The pointer handlers place the content; LateUpdate then coasts or springs it back,
 * learns the speed of a running drag and tells listeners what changed. CalculateOffset is the
 * limit check they share. Bounds are measured in the viewport's space from where the content
 * stands now, so the layout must be up to date before they are read, and a planned move is passed
 * as a delta from there.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/layout.h"

namespace dravik::ui {
namespace {
// How far an overstretched edge follows the finger: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result nears viewSize but never reaches it. Overstretched by 100 in a view of 500: 1 - 1 /
  // 1.11 is about 0.099, so the edge shows about 50 past its limit.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Sign(overStretching);
}
}  // namespace

Rect& ScrollView::View() const { return viewport ? *viewport : *Get<Rect>(); }

Rectangle ScrollView::ViewBounds() const { return View().LocalRect(); }

Rectangle ScrollView::ContentBounds() const {
  if (!content) return {};
  Rect& view = View();
  auto corners = content->WorldCorners();
  Rectangle b;
  bool first = true;
  for (auto& c : corners) {
    auto p = view.ScreenToLocal(Vec2(c));
    // A corner without a local point is skipped; with none left the bounds stay a zero rectangle.
    if (!p) continue;
    if (first) b = {*p, *p};
    b.min = glm::min(b.min, *p);
    b.max = glm::max(b.max, *p);
    first = false;
  }
  return b;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0);
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Rectangle view = ViewBounds();
  Rectangle bounds = ContentBounds();
  // Content smaller than the view is treated as filling it, growing from its pivot.
  Vec2 pivot = content->Pivot();
  for (int a = 0; a < 2; ++a) {
    // In a view 400 high, content 100 high with pivot y 1 grows by 300 at the bottom and 0 at the
    // top, so it rests against the top edge.
    float excess = view.Size()[a] - bounds.Size()[a];
    if (excess > 0) {
      bounds.min[a] -= excess * pivot[a];
      bounds.max[a] += excess * (1 - pivot[a]);
    }
  }
  Vec2 min = bounds.min + delta, max = bounds.max + delta;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    // A gap at the low edge gives a negative offset, one at the high edge a positive one. Content
    // that covers the view gives zero.
    if (min[a] > view.min[a])
      offset[a] = view.min[a] - min[a];
    else if (max[a] < view.max[a])
      offset[a] = view.max[a] - max[a];
  }
  return offset;
}

void ScrollView::SetContentPosition(Vec2 anchored) {
  if (!content) return;
  Vec2 now = content->AnchoredPosition();
  if (!horizontal) anchored.x = now.x;
  if (!vertical) anchored.y = now.y;
  if (anchored != now) content->SetAnchoredPosition(anchored);
}

Vec2 ScrollView::NormalizedPosition() {
  EnsureLayout();
  Rectangle view = ViewBounds(), bounds = ContentBounds();
  Vec2 out(0);
  for (int a = 0; a < 2; ++a) {
    float hidden = bounds.Size()[a] - view.Size()[a];
    // With nothing hidden there is no range to divide by, so the answer is only 0 or 1. Otherwise,
    // a view of -400..0 over content at -850..150 hides 600, and 450 / 600 gives 0.75.
    if (hidden <= 0.001f)
      out[a] = view.min[a] > bounds.min[a] + 0.001f ? 1.0f : 0.0f;
    else
      out[a] = (view.min[a] - bounds.min[a]) / hidden;
  }
  return out;
}

void ScrollView::SetNormalizedPosition(Vec2 value) {
  // Each axis moves and reports by itself, so a listener can be called after x has moved and
  // before y has.
  SetNormalized(value.x, 0);
  SetNormalized(value.y, 1);
}

void ScrollView::SetNormalized(float value, int axis) {
  if (!content) return;
  EnsureLayout();
  Rectangle view = ViewBounds(), bounds = ContentBounds();
  float hidden = bounds.Size()[axis] - view.Size()[axis];
  // The inverse of NormalizedPosition. The value is not clamped, and the position is set directly,
  // so this also moves an axis that the user cannot scroll.
  float wantMin = view.min[axis] - value * hidden;
  float move = wantMin - bounds.min[axis];
  if (std::abs(move) < 0.01f) return;
  Vec2 pos = content->AnchoredPosition();
  pos[axis] += move;
  content->SetAnchoredPosition(pos);
  velocity[axis] = 0;
  ReportChange();
}

void ScrollView::ReportChange() {
  if (!content) return;
  Vec2 pos = content->AnchoredPosition();
  Rectangle bounds = ContentBounds();
  bool moved =
      !reported || pos != previousPosition || bounds.min != previousBounds.min || bounds.max != previousBounds.max;
  // Stored before the listeners run: one that moves the content from its callback re-enters here
  // and is compared with the new position, not the old one.
  previousPosition = pos;
  previousBounds = bounds;
  reported = true;
  if (moved) onValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::LateUpdate() {
  if (!content) return;
  EnsureLayout();
  float dt = Time::UnscaledDelta();
  Vec2 offset = CalculateOffset(Vec2(0));
  Vec2 before = content->AnchoredPosition();
  if (!dragging && dt > 0 && (offset != Vec2(0) || velocity != Vec2(0))) {
    Vec2 pos = before;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        float smooth = elasticity;
        // The spring works on the speed the content already has, so a fling past the edge slows
        // down and returns without a jump.
        pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, smooth, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 is 135 after one second, in however many steps.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[a]) < 1) velocity[a] = 0;
        pos[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    // Must come before the content is moved, because the delta is counted from its present bounds.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - before);
    SetContentPosition(pos);
  }
  if (dragging && inertia && dt > 0) {
    // previousPosition is from the last report, so this has to run before ReportChange overwrites
    // it. The blend evens out jerky fingers: a frame of 0.016 s takes 16% of the new speed, one of
    // 0.1 s or longer all of it.
    Vec2 moved = (content->AnchoredPosition() - previousPosition) / dt;
    velocity = glm::mix(velocity, moved, Clamp01(dt * 10));
  }
  if (!horizontal) velocity.x = 0;
  if (!vertical) velocity.y = 0;
  ReportChange();
}

void ScrollView::OnInitializeDrag(PointerEvent&) { velocity = Vec2(0); }

void ScrollView::OnBeginDrag(PointerEvent& e) {
  if (!content || !IsActiveAndEnabled()) return;
  auto local = View().ScreenToLocal(e.position);
  if (!local) return;
  EnsureLayout();
  pointerStart = *local;
  dragStartContentPosition = content->AnchoredPosition();
  dragging = true;
}

void ScrollView::OnDrag(PointerEvent& e) {
  if (!dragging || !content || !IsActiveAndEnabled()) return;
  auto local = View().ScreenToLocal(e.position);
  if (!local) return;
  // Counted from the start of the drag rather than the last event, so what the limits hold back
  // does not add up, and the content meets the finger again on the way back.
  Vec2 pos = dragStartContentPosition + (*local - pointerStart);
  Vec2 offset = CalculateOffset(pos - content->AnchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Vec2 viewSize = ViewBounds().Size();
    // The offset has put the content on its limit; taking off the rubber part lets it out again by
    // less than the finger went.
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], viewSize[a]);
  }
  SetContentPosition(pos);
}

// The velocity is kept, and LateUpdate coasts on with it.
void ScrollView::OnEndDrag(PointerEvent&) { dragging = false; }

void ScrollView::OnScroll(PointerEvent& e) {
  if (!content || !IsActiveAndEnabled()) return;
  EnsureLayout();
  Vec2 delta = e.scroll * 60.0f * scrollSensitivity;
  // Lets a plain vertical wheel scroll a view that only moves sideways.
  if (!vertical && delta.x == 0) delta.x = delta.y;
  // The wheel turned away from the user shows what lies above: the content moves down.
  Vec2 pos = content->AnchoredPosition() + Vec2(delta.x, -delta.y);
  // Elastic views are held at the limit here too: the wheel does not overstretch them.
  if (movementType != MovementType::Unrestricted) pos += CalculateOffset(pos - content->AnchoredPosition());
  SetContentPosition(pos);
}

}  // namespace dravik::ui
