/*
 * Fills the gear tab's list with the clothing of one group and handles the choice, the locks and
 * the order. SetContent starts a task that waits for the gear data, makes the items and marks the
 * one worn. RefreshLocks then sets locks and sorts what exists at that moment, so it has work to
 * do only once the items are made. The selected item is shared by the task, the clicks and the
 * drawer, which all scroll to it through Focus.
 */
#include "garage/gear/clothing_items_view.h"

#include <algorithm>

#include "engine/ui/layout.h"
#include "garage/gear/gear_data.h"
#include "toolbox/ui/auto_scroll_rect.h"

namespace dravik {

void ClothingItemsView::Start() {
  if (swipeDrawer) swipeDrawer->SetContext(this);
}

void ClothingItemsView::OnDisable() {
  populateTask.Stop();
  selectedItem = {};
}

void ClothingItemsView::SetContent(std::optional<std::string> activeItem, TargetType group) {
  // Stopped before the children are destroyed, or the old task could go on adding its group's
  // items to the new list.
  populateTask.Stop();
  if (itemsContainer) itemsContainer->DestroyChildren();
  items.clear();
  itemsExist = true;
  selectedItem = {};
  populateTask = StartTask(task_PopulateList(std::move(activeItem), group));
}

Task ClothingItemsView::task_PopulateList(std::optional<std::string> activeItem, TargetType group) {
  co_await Until([] { return gear::LoadedData() != nullptr; });
  auto slotItems = gear::LoadedData()->clothing.GetGroupItems(group);
  if (slotItems.empty()) co_return;
  // Hides the list while it is built. This comes after the check for an empty group, and no wait
  // falls before the alpha returns to 1, so a stopped task can't leave the list invisible.
  if (itemsCanvasGroup) itemsCanvasGroup->alpha = 0;
  for (const DataClothingItem* data : slotItems) {
    if (!clothingItemPrototype || !itemsContainer) break;
    auto item = clothingItemPrototype(ui::Node(itemsContainer));
    if (!item) continue;
    item->Owner().SetName("Clothing_" + data->id);
    item->Initialize(*data, Bind([this](ClothingItem* chosen) { SelectItem(chosen); }));
    item->Owner().SetActive(true);
    items.push_back(item);
  }
  if (activeItem && !activeItem->empty())
    for (auto& item : items)
      if (item->Id() == *activeItem) {
        // Set directly and not through SelectItem, so marking the item already worn doesn't report
        // a new choice to onClothingSelected.
        item->SetSelected(true);
        selectedItem = item;
        break;
      }
  if (itemsContainer)
    if (auto rect = itemsContainer->Get<ui::Rect>()) ui::RebuildNow(rect);
  if (itemsCanvasGroup) itemsCanvasGroup->alpha = 1;
  co_await EndOfFrame{};
  if (swipeDrawer) swipeDrawer->Realign();
  Focus(selectedItem.Get());
  populateTask = {};
}

void ClothingItemsView::RefreshLocks(const std::vector<std::string>& unlockedItems) {
  if (!itemsExist) return;
  // Items destroyed since the last call leave empty references, which the loop and the sort below
  // would otherwise dereference.
  std::erase_if(items, [](const Ref<ClothingItem>& item) { return !item; });
  for (auto& item : items) {
    bool owned = std::find(unlockedItems.begin(), unlockedItems.end(), item->Id()) != unlockedItems.end();
    // Default clothing is never locked, even if it isn't in the unlocked list.
    item->SetLocked(!owned && !item->ClothingData().isDefault);
    // A locked item stays visible only if it can drop; other locked ones are hidden.
    item->Owner().SetActive(!item->Locked() || item->ClothingData().canDrop);
  }
  // The order: "no jacket" first, then unlocked before locked, then by the shown name (byte order);
  // equal names keep the catalogue's order.
  std::vector<size_t> order(items.size());
  // Positions are sorted and items keeps its order, which lets the last comparison fall back on
  // the catalogue. For locked B, open C and open A the order becomes 2, 1, 0, so A gets sibling
  // index 0.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [this](size_t ia, size_t ib) {
    auto& a = items[ia];
    auto& b = items[ib];
    bool aNone = a->Id() == ID_NO_JACKET, bNone = b->Id() == ID_NO_JACKET;
    if (aNone != bNone) return aNone;
    if (a->Locked() != b->Locked()) return !a->Locked();
    if (auto byName = a->LocalizedName().compare(b->LocalizedName()); byName != 0) return byName < 0;
    return ia < ib;
  });
  for (size_t i = 0; i < order.size(); ++i) items[order[i]]->Owner().SetSiblingIndex(static_cast<int>(i));
}

// Turns the plain pointer from a click into the list's own reference, empty if the item is no
// longer listed.
Ref<ClothingItem> ClothingItemsView::Find(const ClothingItem* item) const {
  for (auto& candidate : items)
    if (candidate.Get() == item) return candidate;
  return {};
}

void ClothingItemsView::SelectItem(ClothingItem* clicked) {
  auto item = Find(clicked);
  if (!item) return;
  // Every item is told, which also takes the highlight off the one chosen before.
  for (auto& other : items)
    if (other) other->SetSelected(other == item);
  selectedItem = item;
  if (onClothingSelected) onClothingSelected(item->ClothingData());
  Focus(selectedItem.Get());
}

// With nothing selected, the list returns to the 0 end of the axis that goes with the drawer's
// position: vertical when up, horizontal when down.
void ClothingItemsView::Focus(ClothingItem* selected) {
  if (!scrollRect) return;
  if (selected) {
    if (auto rect = selected->Owner().Get<ui::Rect>()) ScrollRectExtension::Ext_FocusToChild(*scrollRect, *rect);
    return;
  }
  if (!swipeDrawer) return;
  if (swipeDrawer->DrawerPosition() == SwipeDrawer::Position::Up) scrollRect->SetVerticalNormalizedPosition(0);
  else if (swipeDrawer->DrawerPosition() == SwipeDrawer::Position::Down) scrollRect->SetHorizontalNormalizedPosition(0);
}

void ClothingItemsView::OnDrawerStateChanged(bool) { Focus(selectedItem.Get()); }

std::vector<Ref<ClothingItem>> ClothingItemsView::ItemsInOrder() const {
  std::vector<Ref<ClothingItem>> ordered;
  if (!itemsContainer) return ordered;
  // Read from the container, because RefreshLocks reorders the children there and not the items
  // vector.
  for (auto& child : itemsContainer->Children())
    if (auto item = child->Get<ClothingItem>()) ordered.push_back(item);
  return ordered;
}

}  // namespace dravik
