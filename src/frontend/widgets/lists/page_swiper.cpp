#include "frontend/widgets/lists/page_swiper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace dravik {

void PageSwiper::Awake() {
  rect = Owner().Get<ui::Rect>();
  if (rect) panelLocation = rect->AnchoredPosition();
}

void PageSwiper::Place(Vec2 at) {
  if (rect) rect->SetAnchoredPosition(at);
  if (dragSpeed != 0) onSwipePosition(-at.x / dragSpeed);
}

void PageSwiper::SetPage(int current) {
  // The page counts too: the next swipe starts from it.
  currentPage = current;
  panelLocation = {-static_cast<float>(current) * dragSpeed, 0};
  if (rect) rect->SetAnchoredPosition(panelLocation);
}

float PageSwiper::DragDistance(const ui::PointerEvent& e) const {
  // Touches come in screen pixels, pages in panel units: the panel's parent measures the finger's way
  // (the panel itself moves under it).
  auto parent = Owner().Parent();
  auto frame = parent ? parent->Get<ui::Rect>() : Ref<ui::Rect>();
  if (frame) {
    auto pressed = frame->ScreenToLocal(e.pressPosition), now = frame->ScreenToLocal(e.position);
    if (pressed && now) return pressed->x - now->x;
  }
  return e.pressPosition.x - e.position.x;
}

void PageSwiper::OnDrag(ui::PointerEvent& e) {
  Place({panelLocation.x - DragDistance(e), panelLocation.y});
}

void PageSwiper::OnEndDrag(ui::PointerEvent& e) {
  float f = dragSpeed != 0 ? DragDistance(e) / dragSpeed : 0;
  Vec2 from = rect ? rect->AnchoredPosition() : panelLocation;
  if (std::abs(f) >= percentThreshold) {
    if (f > 0 && currentPage < totalPages) {
      ++currentPage;
      panelLocation.x -= dragSpeed;
    } else if (f < 0 && currentPage > 1) {
      --currentPage;
      panelLocation.x += dragSpeed;
    }
  }
  // A settling move still running goes on beside the new one, as the pager always did.
  StartTask(task_SmoothMove(from, panelLocation, easing));
}

Task PageSwiper::task_SmoothMove(Vec2 start, Vec2 end, float seconds) {
  float t = 0;
  while (t <= 1) {
    t += seconds > 0 ? Time::Delta() / seconds : 1;
    float u = std::clamp(t, 0.0f, 1.0f);
    float s = u * u * (3 - 2 * u);
    Place(start + (end - start) * s);
    co_await NextFrame{};
  }
}

}  // namespace dravik
