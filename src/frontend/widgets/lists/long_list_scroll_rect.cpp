/*
 * Scrolls a long list through a few reused rows and shapes its fling. LateUpdate lets the base
 * view move the content, then shifts firstItemIndex and the offset together, so the jump is not
 * seen; Recycle has the rows refilled. The drag handlers record recent velocities and raise
 * decelerationRate, which LateUpdate eases back to its default after release.
 */
#include "frontend/widgets/lists/long_list_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/layout.h"
#include "toolbox/math/algorithms.h"

namespace dravik {

float LongListItem::ItemHeight() const {
  auto element = Owner().Get<ui::LayoutElement>();
  if (!element) return 100;
  float h = std::max(element->preferredHeight, element->minHeight);
  return h > 0 ? h : 100;
}

void LongListScrollRect::OnEnable() {
  // Taken on the first enable alone: a later one could find the rate still raised by a flick and
  // adopt it as the default.
  if (!defaultTaken) {
    defaultTaken = true;
    defaultDecelerationRate = decelerationRate;
  }
}

void LongListScrollRect::OnDisable() { OnDeactivated(); }

void LongListScrollRect::OnDeactivated() {
  if (content)
    while (content->Owner().ChildCount() > 0) {
      auto child = content->Owner().Child(0);
      // Detaching lowers ChildCount at once, so the loop ends without depending on when the
      // destruction takes place.
      child->SetParent({}, false);
      Object::Destroy(child);
    }
  // With no rows cached, LateUpdate returns early until the list is filled again.
  itemsCache.clear();
}

float LongListScrollRect::GetItemY(int itemIndex) const {
  if (itemIndex == 0) return 0;
  float viewHeight = View().Size().y;
  // The last window starts here, at index 88 for 100 entries and 12 rows, and is aligned to the
  // content's end.
  if (itemIndex == maxItemCount - RowCount()) return (content ? content->Size().y : 0) - viewHeight;
  // A middle index lands where the first and last windows leave the rows: the index itself does not count.
  int n = spacing > 0 ? static_cast<int>(viewHeight / spacing) : 0;
  // With a view of 650, a spacing of 100 and margins of 10 each, n is 6 and r is -50 - 20 = -70;
  // adding half the view returns 255. An odd n adds one spacing.
  float r = -(viewHeight - static_cast<float>(n) * spacing) - (topMargin + bottomMargin);
  if (n % 2 == 1) r += spacing;
  return r + viewHeight / 2;
}

void LongListScrollRect::LateUpdate() {
  updatedInLastFrame = false;
  if (!contentInitialized || !content || itemsCache.empty()) return;
  // The base view moves the content first, so the comparison below sees this frame's position.
  ScrollView::LateUpdate();
  float y = content->AnchoredPosition().y;
  float p = cachedScrollRect_y;
  if (!Approximately(y, p)) {
    Vec2 remembered = Velocity();
    bool forward = y - p >= 0;
    int rows = RowCount();
    if (forward) {
      if (y > spacing + topMargin) {
        if (firstItemIndex < maxItemCount - rows) {
          // With a spacing of 100 and a top margin of 10, y = 250 passes the test at 110, drops to
          // 50 and moves the index on by 2. The index stops where the last row holds the last
          // entry.
          while (y > spacing && firstItemIndex < maxItemCount - rows) {
            y -= spacing;
            ++firstItemIndex;
          }
          Recycle(y);
        } else {
          // No data is left to bring in, so the content may now spring back at its end. Recycle
          // lifts this again.
          movementType = ui::MovementType::Elastic;
        }
      }
    } else if (y < bottomMargin) {
      if (firstItemIndex > 0) {
        // The mirror of the forward case: at y = -30 with a spacing of 100, the content goes to 70
        // and the index back by 1.
        while (y < 0 && firstItemIndex > 0) {
          y += spacing;
          --firstItemIndex;
        }
        Recycle(y);
      } else {
        movementType = ui::MovementType::Elastic;
      }
    }
    // Recycling moves the content, so the speed saved beforehand is put back, signed by the
    // direction of travel.
    remembered.y = std::abs(remembered.y) * (forward ? 1.0f : -1.0f);
    SetVelocity(remembered);
    cachedScrollRect_y = y;
  }
  if (!isDragged && decelerationRate > defaultDecelerationRate) {
    float k = std::clamp(Algorithms::FramerateIndependent_LerpCoeff(0.07f, Time::Delta(), 30), 0.0f, 1.0f);
    decelerationRate += (defaultDecelerationRate - decelerationRate) * k;
    if (std::abs(decelerationRate - defaultDecelerationRate) < 0.01f) decelerationRate = defaultDecelerationRate;
  }
  updatedInLastFrame = true;
}

void LongListScrollRect::Recycle(float y) {
  movementType = ui::MovementType::Unrestricted;
  RegenerateItems();
  Vec2 at = content->AnchoredPosition();
  // The drag's origin shifts by the same jump; without it the next drag step would undo the
  // recycling. A move from 250 to 50 shifts it by -200.
  if (IsDragging()) dragStartContentPosition.y += y - at.y;
  content->SetAnchoredPosition({at.x, y});
}

void LongListScrollRect::ResetMemory() {
  // One zero entry remains. The reversal test skips it, and OnEndDrag needs more than one entry to
  // pick a fling.
  velocityMemory[0] = Vec2(0);
  v_pointer = 1;
}

void LongListScrollRect::OnBeginDrag(ui::PointerEvent& e) {
  ScrollView::OnBeginDrag(e);
  dragTimeStamp = gestureTimeStamp = Time::Now();
  isDragged = true;
  decelerationRate = defaultDecelerationRate;
  v_pointer = 0;
}

void LongListScrollRect::OnDrag(ui::PointerEvent& e) {
  ScrollView::OnDrag(e);
  double now = Time::Now();
  float dt = static_cast<float>(now - dragTimeStamp);
  dragTimeStamp = now;
  float dy = e.delta.y;
  lastDeltaY = dy;
  // The factor is the step's movement times its duration, as tuned.
  float g = std::abs(dy) > MIN_GESTURE_DELTA ? dy * dt : 0.0f;
  // A step of 20 pixels in 0.016 seconds scales the velocity by 0.32; maxSpeed caps the factor.
  SetVelocity(Velocity() * std::min(std::abs(g), maxSpeed));
  if (Approximately(g, 0)) {
    ResetMemory();
  } else {
    bool reversed = false;
    for (int i = 0; i < v_pointer; ++i) {
      Vec2 s = velocityMemory[static_cast<size_t>(i)];
      if (Approximately(s.y, 0) && Approximately(s.x, 0)) continue;
      // A sample pointing the other way means the finger turned round, and the old direction must
      // not supply the fling.
      if ((s.y > 0) != (Velocity().y > 0)) reversed = true;
    }
    if (reversed) {
      ResetMemory();
    } else {
      if (v_pointer == static_cast<int>(velocityMemory.size())) {
        // When the memory is full, the oldest sample rotates to the end, where the newest
        // overwrites it.
        std::rotate(velocityMemory.begin(), velocityMemory.begin() + 1, velocityMemory.end());
        --v_pointer;
      }
      velocityMemory[static_cast<size_t>(v_pointer++)] = Velocity();
    }
  }
  Accelerate(dy);
}

void LongListScrollRect::Accelerate(float deltaY) {
  double now = Time::Now();
  float dt = static_cast<float>(now - gestureTimeStamp);
  // Steps this close together add nothing, which also keeps the division below away from zero.
  if (dt <= 0.001f) return;
  float screenHeight = static_cast<float>(std::max(1, Camera::ScreenSize().y));
  float a = std::abs(deltaY / dt / screenHeight);
  gestureTimeStamp = now;
  float min = gestureSensitivityMin, max = gestureSensitivityMax;
  // Speed is counted in screen heights per second. With the default sensitivities, 40 pixels in
  // 0.02 seconds on a 2000-pixel screen give a = 1 and add 0.4; a = 0.25 adds just 0.075.
  decelerationRate += a * (min + (max - min) * std::min(2 * a, 1.0f));
  decelerationRate = std::clamp(decelerationRate, defaultDecelerationRate, 1.0f);
}

void LongListScrollRect::OnEndDrag(ui::PointerEvent& e) {
  ScrollView::OnEndDrag(e);
  if (std::abs(lastDeltaY) > MIN_GESTURE_DELTA && v_pointer > 1) {
    Vec2 best = velocityMemory[0];
    for (int i = 1; i < v_pointer; ++i)
      if (glm::length(velocityMemory[static_cast<size_t>(i)]) > glm::length(best)) best = velocityMemory[static_cast<size_t>(i)];
    // The fastest remembered step sets the fling, so slowing down just before release does not
    // weaken it.
    SetVelocity(best);
  }
  if (std::abs(Velocity().y) < MIN_SPEED_AFTER_GESTURE) SetVelocity(Vec2(0));
  Accelerate(lastDeltaY);
  isDragged = false;
}

}  // namespace dravik
