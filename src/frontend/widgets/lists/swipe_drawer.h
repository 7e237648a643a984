// A shelf at the bottom of a screen that the player pulls up from one horizontal row of items to a
// three-column grid, and pushes back down. A drag of at least SWIPE_THRESHOLD pixels opens or closes
// it; a shorter one springs back. The handle's drag detector tells it when a finger holds it.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace dravik {

// Told when the drawer has come up (true) or gone down (false).
class ISwipeDrawerContext {
 public:
  virtual ~ISwipeDrawerContext() = default;
  virtual void OnDrawerStateChanged(bool up) = 0;
};

class SwipeDrawer : public Component {
 public:
  enum class Position { Undefined = 0, Down = 1, Up = 2, Hidden = 3 };
  static constexpr float SWIPE_THRESHOLD = 20;  // pixels

  float heightClosed = 180, heightOpen = 680;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  float items_y = -95;      // the content's vertical offset in both positions
  float smoothTime = 0.05f;  // seconds
  Ref<ui::Rect> shelfTransform;
  Ref<ui::GridLayout> gridLayout;
  std::vector<Ref<ui::Graphic>> highlightedImages;
  Color highlightColor{1, 1, 1, 1};
  Color defaultColor{0, 0, 0, 1};
  bool disableScrollRectIfFit = false;
  ui::Padding paddingDownPosition, paddingUpPosition;
  Ref<Object> handle;

  void Initialize();
  void SetDownPosition();
  void SetUpPosition();
  void SetHidden();
  // Applies the current position again.
  void Realign();

  Position DrawerPosition() const { return position; }
  bool Dragging() const { return dragging; }
  void SetDragging(bool value);
  bool Transitioning() const { return transitioning; }
  float CurrentSize() const { return currentSize; }
  float TargetSize() const { return targetSize; }
  void SetContext(ISwipeDrawerContext* value) { context = value; }
  // Also takes the content's canvas group (none without a view).
  void SetScrollRect(Ref<ui::ScrollView> value);

  void Update() override;

 private:
  void Apply(bool up);
  void SetShelfHeight(float height);
  static Vec2 Pointer();

  Ref<ui::ScrollView> scrollRect;
  Ref<ui::CanvasGroup> scrollContentCanvasGroup;
  ISwipeDrawerContext* context = nullptr;
  bool dragging = false;
  Vec2 startDragPosition{0}, deltaPosition{0};
  float animStartSize = 0, currentSize = 0, targetSize = 0, velocity = 0;
  bool startPositionSet = false;
  Position position = Position::Undefined;
  bool transitioning = false;
};

// On the shelf's handle: a finger down starts the drag (with a click), up ends it.
class SwipeDrawerDragDetector : public Component, public ui::PointerDownHandler, public ui::PointerUpHandler {
 public:
  Ref<SwipeDrawer> swipeDrawer;
  void OnPointerDown(ui::PointerEvent& e) override;
  void OnPointerUp(ui::PointerEvent& e) override;
};

}  // namespace dravik
