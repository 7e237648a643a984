// A scroll view for lists of any length (chat, leaderboards, reward tracks) with a small fixed set of
// rows: when the content scrolls past a row, the rows are refilled with the neighbouring data and the
// content jumps back by one row pitch, so it never holds more rows than fit on screen plus two. It also
// shapes the fling: quick repeated flicks lengthen the glide, slow drags damp it.
//
// A list kind fills it before use: clears contentInitialized and the content, takes the margins from
// the content's layout padding, sets spacing to its row's ItemHeight, makes ceiling(viewport / spacing)
// + 2 rows, sets maxItemCount, an unrestricted movement and firstItemIndex 0, calls RegenerateItems,
// puts the content at GetItemY(firstItemIndex) (also into cachedScrollRect_y), then sets contentInitialized.
#pragma once

#include <array>
#include <vector>

#include "engine/ui/scroll_view.h"

namespace dravik {

class LongListScrollRect;

// A row of a long list.
class LongListItem : public Component {
 public:
  Ref<LongListScrollRect> scroller;
  // The row layout's preferred or minimum height, whichever is larger; 100 without either.
  float ItemHeight() const;
};

class LongListScrollRect : public ui::ScrollView {
 public:
  static constexpr float MIN_GESTURE_DELTA = 10;         // pixels of one drag step that count as no gesture
  static constexpr float MIN_SPEED_AFTER_GESTURE = 100;  // a slower release stops the list at once

  float gestureSensitivityMin = 0.2f, gestureSensitivityMax = 0.4f;
  float maxSpeed = 1;  // upper bound of the per-step velocity factor

  // The content offset that shows the index in the first row.
  float GetItemY(int itemIndex) const;
  // Fills row i of the cache with data entry firstItemIndex + i.
  virtual void RegenerateItems() = 0;
  // Empties the content.
  virtual void OnDeactivated();

  int FirstItemIndex() const { return firstItemIndex; }
  int RowCount() const { return static_cast<int>(itemsCache.size()); }
  bool UpdatedInLastFrame() const { return updatedInLastFrame; }
  float DefaultDecelerationRate() const { return defaultDecelerationRate; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnBeginDrag(ui::PointerEvent& e) override;
  void OnDrag(ui::PointerEvent& e) override;
  void OnEndDrag(ui::PointerEvent& e) override;

 protected:
  bool contentInitialized = false;
  float spacing = 0;
  float topMargin = 0, bottomMargin = 0;
  int firstItemIndex = 0;
  int maxItemCount = 0;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  float cachedScrollRect_y = 0;
  std::vector<Ref<LongListItem>> itemsCache;

 private:
  void Recycle(float y);
  void Accelerate(float deltaY);
  void ResetMemory();

  bool updatedInLastFrame = false;
  double dragTimeStamp = 0, gestureTimeStamp = 0;
  bool isDragged = false;
  float defaultDecelerationRate = 0;
  bool defaultTaken = false;
  std::array<Vec2, 10> velocityMemory{};
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  int v_pointer = 0;
  float lastDeltaY = 0;
};

}  // namespace dravik
