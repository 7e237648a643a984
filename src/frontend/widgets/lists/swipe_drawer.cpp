/*
 * Drives a shelf whose height follows the finger and then settles open or closed. The detector
 * sets the dragging flag, and Update turns it into a height, a target and a smoothed move. When
 * that move arrives, Apply switches the grid, the scroll axis and the context to the new position.
 * Initialize must run first, since it sets the sizes and fetches the canvas group.
 */
#include "frontend/widgets/lists/swipe_drawer.h"

#include <algorithm>
#include <cmath>

#include "audio/ui_sounds.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace dravik {

Vec2 SwipeDrawer::Pointer() { return Input::Exists() ? Input::Get().PointerPosition() : Vec2(0); }

void SwipeDrawer::SetShelfHeight(float height) {
  if (shelfTransform) shelfTransform->SetSize(1, height);
}

void SwipeDrawer::SetScrollRect(Ref<ui::ScrollView> value) {
  scrollRect = value;
  scrollContentCanvasGroup = {};
  if (scrollRect && scrollRect->content) scrollContentCanvasGroup = scrollRect->content->Owner().GetOrAdd<ui::CanvasGroup>();
}

void SwipeDrawer::Initialize() {
  // Equal sizes leave Update nothing to settle at the start.
  currentSize = targetSize = heightClosed;
  SetShelfHeight(heightClosed);
  // Handing the stored view back in fetches the canvas group of its content.
  SetScrollRect(scrollRect);
  if (position != Position::Hidden) SetDownPosition();
}

void SwipeDrawer::Apply(bool up) {
  targetSize = up ? heightOpen : heightClosed;
  if (gridLayout) {
    // One column per child puts all items in a single row when closed; an empty grid still gets
    // one column.
    gridLayout->columns = up ? 3 : std::max<int>(1, static_cast<int>(gridLayout->Owner().ChildCount()));
    gridLayout->padding = up ? paddingUpPosition : paddingDownPosition;
  }
  if (scrollRect) {
    scrollRect->horizontal = !up;
    scrollRect->vertical = up;
    if (scrollRect->content) {
      scrollRect->content->SetAnchoredPosition({0, items_y});
      // The layout is rebuilt at once so that the fit test below measures the new arrangement.
      ui::RebuildNow(scrollRect->content);
    }
  }
  if (context) context->OnDrawerStateChanged(up);
  // Ends the fade that Update ran while the shelf was settling.
  if (scrollContentCanvasGroup) scrollContentCanvasGroup->alpha = 1;
  if (scrollRect) {
    bool fits = false;
    if (disableScrollRectIfFit && scrollRect->content) {
      auto view = scrollRect->ViewBounds().Size(), content = scrollRect->ContentBounds().Size();
      // Just the axis that scrolls in this position counts: height when up, width when down.
      fits = up ? content.y <= view.y : content.x <= view.x;
    }
    scrollRect->SetEnabled(!fits);
  }
  position = up ? Position::Up : Position::Down;
  if (handle) handle->SetActive(true);
}

void SwipeDrawer::SetDownPosition() { Apply(false); }
void SwipeDrawer::SetUpPosition() { Apply(true); }

void SwipeDrawer::SetHidden() {
  if (scrollRect) {
    scrollRect->horizontal = scrollRect->vertical = false;
    if (auto rect = scrollRect->Owner().Get<ui::Rect>()) rect->SetAnchoredPosition({-200, rect->AnchoredPosition().y});
    scrollRect->SetEnabled(false);
  }
  position = Position::Hidden;
  if (handle) handle->SetActive(false);
}

void SwipeDrawer::Realign() {
  if (position == Position::Up) SetUpPosition();
  else if (position == Position::Down) SetDownPosition();
  else if (position == Position::Hidden) SetHidden();
}

void SwipeDrawer::SetDragging(bool value) {
  // A hidden drawer ignores both press and release, so its colours and its dragging flag stay as
  // they were.
  if (position == Position::Hidden) return;
  for (auto& image : highlightedImages)
    if (image) image->SetColor(value ? highlightColor : defaultColor);
  dragging = value;
}

void SwipeDrawer::Update() {
  if (position == Position::Hidden) return;
  bool animating = !Approximately(currentSize, targetSize);
  // A press during a settling move waits: the drag starts, from the pointer's place at that time,
  // once the move is over.
  if (dragging && !animating) {
    if (!startPositionSet) {
      startPositionSet = true;
      startDragPosition = Pointer();
      deltaPosition = Vec2(0);
    } else {
      deltaPosition = Pointer() - startDragPosition;
    }
    // currentSize stays at its value from before the drag, so the total offset is not added again
    // each frame.
    SetShelfHeight(std::clamp(currentSize + deltaPosition.y, heightClosed, heightOpen));
    return;
  }
  if (startPositionSet) {
    // The release takes the drag into currentSize. From 180, a pull of 300 gives 480 and aims at
    // 680; a pull of 15 gives 195 and keeps the target of 180, so the shelf sinks back.
    currentSize = std::clamp(currentSize + deltaPosition.y, heightClosed, heightOpen);
    if (std::abs(deltaPosition.y) >= SWIPE_THRESHOLD) {
      bool opening = deltaPosition.y >= 0;
      targetSize = opening ? heightOpen : heightClosed;
      // Already there: nudge it off so that the settling still runs and applies the position.
      if (currentSize == targetSize) currentSize += opening ? -1.0f : 1.0f;
      else UISounds::Play(AudioEnum::MenuClick2);
      animStartSize = currentSize;
    }
    startPositionSet = false;
  }
  if (!Approximately(currentSize, targetSize)) {
    currentSize = SmoothDamp(currentSize, targetSize, velocity, smoothTime, Time::Delta());
    // Within 4 units the height snaps to the target exactly, which the comparison with
    // heightClosed relies on.
    if (std::abs(currentSize - targetSize) < 4) {
      currentSize = targetSize;
      if (currentSize == heightClosed) SetDownPosition();
      else SetUpPosition();
      transitioning = false;
    } else {
      float span = std::abs(animStartSize - targetSize);
      // The items fade as the shelf travels: from 480 to 680, a height of 530 gives 1 - 50/200 =
      // 0.75. A span near zero gives 0 instead of dividing by it.
      float alpha = span <= 0.01f ? 0.0f : 1 - std::clamp(std::abs(currentSize - animStartSize) / span, 0.0f, 1.0f);
      if (scrollContentCanvasGroup) scrollContentCanvasGroup->alpha = alpha;
      transitioning = true;
    }
    SetShelfHeight(currentSize);
  }
}

void SwipeDrawerDragDetector::OnPointerDown(ui::PointerEvent&) {
  if (!swipeDrawer) return;
  UISounds::Play(AudioEnum::MenuClick);
  swipeDrawer->SetDragging(true);
}

void SwipeDrawerDragDetector::OnPointerUp(ui::PointerEvent&) {
  // Lowering the flag is enough; the next Update sees the drag has ended and chooses the target.
  if (swipeDrawer) swipeDrawer->SetDragging(false);
}

}  // namespace dravik
