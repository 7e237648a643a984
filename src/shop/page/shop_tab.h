// One tab of the shop: a vertical scroll list of its blocks, with the tab's id for a refresh of its
// offers and that refresh's price. It can centre the list on one block.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_view.h"
#include "frontend/ui/canvas_behavior.h"
#include "shop/page/shop_block.h"

namespace dravik {

class UIShopTab : public CanvasBehavior {
 public:
  Ref<Object> blockContainer;
  Ref<ui::ScrollView> scrollRect;
  Ref<ui::Rect> maskTransform;  // the viewport; found among the children when unset
  bool DisplayHeader = false;   // NOLINT(readability-identifier-naming): named as the shop's layout reads it
  std::string SectionID;        // NOLINT(readability-identifier-naming)
  std::optional<ResourceValue> RefreshCost;  // NOLINT(readability-identifier-naming)

  Ref<ui::ScrollView> ScrollRect() const { return scrollRect; }
  const std::vector<Ref<UIShopBlock>>& ShopBlocks() const { return shopBlocks; }

  void Initialize(std::string id, std::optional<ResourceValue> refreshCost);
  // Moves the block under the list, keeping its local placement.
  void AddBlock(Ref<UIShopBlock> block);
  // Centres the list on the first block with the id; nothing for an unknown id.
  void ScrollToBlock(const std::string& blockId);
  // Moves the list so that the target's centre comes to the viewport's centre, on each axis the view
  // scrolls along and has room to scroll on.
  void CenterOnItem(const Ref<ui::Rect>& target);
  // A rectangle's centre in screen space, and a screen point in a rectangle's local space.
  static Vec2 GetWidgetWorldPoint(const Ref<ui::Rect>& target);
  static Vec2 GetWorldPointInWidget(const Ref<ui::Rect>& target, Vec2 worldPoint);
  void Reset();

  void Awake() override;

 private:
  std::vector<Ref<UIShopBlock>> shopBlocks;
};

}  // namespace dravik
