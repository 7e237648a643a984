/*
 * Holds one tab's blocks and scrolls its list to a chosen one. Initialize clears the template's
 * children and sets the id and price, and AddBlock then fills the list. ScrollToBlock finds a
 * block by id and leaves the movement to CenterOnItem, which turns a distance on screen into a
 * normalized scroll position.
 */
#include "shop/page/shop_tab.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout.h"

namespace dravik {

void UIShopTab::Awake() { Reset(); }

void UIShopTab::Reset() {
  // A viewport that is already set is kept, so repeated calls do no harm.
  if (maskTransform) return;
  if (auto mask = Owner().GetInChildren<ui::RectMask>(true)) maskTransform = mask->Owner().Get<ui::Rect>();
}

void UIShopTab::Initialize(std::string id, std::optional<ResourceValue> refreshCost) {
  // The template's own children go here, not when the tab first wakes: a tab made while the page is
  // hidden wakes only when it shows, after its blocks have come.
  if (blockContainer && shopBlocks.empty()) blockContainer->DestroyChildren();
  SectionID = std::move(id);
  RefreshCost = std::move(refreshCost);
  Reset();
}

void UIShopTab::AddBlock(Ref<UIShopBlock> block) {
  if (!block) return;
  block->Owner().SetParent(blockContainer ? blockContainer : OwnerRef(), false);
  shopBlocks.push_back(block);
}

void UIShopTab::ScrollToBlock(const std::string& blockId) {
  auto found = std::find_if(shopBlocks.begin(), shopBlocks.end(),
                            [&](const Ref<UIShopBlock>& b) { return b && b->BlockId() == blockId; });
  if (found == shopBlocks.end()) return;
  CenterOnItem((*found)->Owner().Get<ui::Rect>());
}

Vec2 UIShopTab::GetWidgetWorldPoint(const Ref<ui::Rect>& target) {
  return target ? target->LocalToScreen(target->LocalRect().Center()) : Vec2(0);
}

Vec2 UIShopTab::GetWorldPointInWidget(const Ref<ui::Rect>& target, Vec2 worldPoint) {
  if (!target) return Vec2(0);
  return target->ScreenToLocal(worldPoint).value_or(Vec2(0));
}

void UIShopTab::CenterOnItem(const Ref<ui::Rect>& target) {
  if (!scrollRect || !target || !scrollRect->content) return;
  // The measurements below are wrong for freshly added blocks until the layout has run.
  ui::EnsureLayout();
  auto view = scrollRect->Owner().Get<ui::Rect>();
  auto mask = maskTransform ? maskTransform : view;
  // Both centres are taken into the view's local space, so their difference is in the same units
  // as the room to scroll.
  Vec2 itemCentre = GetWorldPointInWidget(view, GetWidgetWorldPoint(target));
  Vec2 maskCentre = GetWorldPointInWidget(view, GetWidgetWorldPoint(mask));
  Vec2 difference = maskCentre - itemCentre;
  Vec2 room = scrollRect->ContentBounds().Size() - scrollRect->ViewBounds().Size();
  Vec2 position = scrollRect->NormalizedPosition();
  bool scrolls[2] = {scrollRect->horizontal, scrollRect->vertical};
  for (int axis = 0; axis < 2; ++axis) {
    // Content no larger than the view has nowhere to go along that axis.
    if (!scrolls[axis] || std::abs(room[axis]) < 1e-3f) continue;
    // With the block 300 below the viewport's centre and 1000 of room, difference is 300 and the
    // position falls by 0.3, say from 1 at the top to 0.7.
    position[axis] -= difference[axis] / room[axis];
  }
  // Blocks near either end cannot reach the centre; the list stops at its edge instead.
  if (scrollRect->movementType != ui::MovementType::Unrestricted) position = glm::clamp(position, Vec2(0), Vec2(1));
  scrollRect->SetNormalizedPosition(position);
}

}  // namespace dravik
