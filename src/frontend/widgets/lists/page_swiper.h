// Pages a panel sideways by whole page widths under a finger, and reports the fractional page position
// (0 at rest on no page, 1 on page 1, ...) to its listener as it moves, so that a screen can move its
// camera with it. Pages are numbered from 1; page p rests at x = -p x dragSpeed.
#pragma once

#include "engine/core/callback.h"
#include "engine/ui/events.h"
#include "engine/ui/rect.h"

namespace dravik {

class PageSwiper : public Component, public ui::DragHandler, public ui::EndDragHandler {
 public:
  float percentThreshold = 0.2f;  // share of a page that a drag must cover to turn the page
  float easing = 0.5f;            // seconds of the settling move
  float dragSpeed = 800;          // the page width, in panel units
  Callback<float> onSwipePosition;

  void SetTotal(int total) { totalPages = total; }
  // Jumps to the page and makes it the resting place.
  void SetPage(int current);
  int CurrentPage() const { return currentPage; }
  int TotalPages() const { return totalPages; }
  Vec2 PanelLocation() const { return panelLocation; }

  void Awake() override;
  void OnDrag(ui::PointerEvent& e) override;
  void OnEndDrag(ui::PointerEvent& e) override;

 private:
  Task task_SmoothMove(Vec2 start, Vec2 end, float seconds);
  void Place(Vec2 at);
  // How far the finger has moved left since the press, in panel units.
  float DragDistance(const ui::PointerEvent& e) const;

  Ref<ui::Rect> rect;
  Vec2 panelLocation{0};
  int totalPages = 1;
  int currentPage = 1;
};

}  // namespace dravik
