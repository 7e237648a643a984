// The gear tab's list of the clothing of one slot, in the swipe drawer: a row while the drawer is
// down, a grid while it is up. Unlocked items come first (the "no jacket" entry before all), then the
// locked ones that loot boxes can give; locked ones that they cannot give are left out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/assembly/target_type.h"
#include "engine/core/callback.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"
#include "frontend/widgets/lists/swipe_drawer.h"
#include "garage/gear/clothing_item.h"

namespace dravik {

class ClothingItemsView : public Component, public ISwipeDrawerContext {
 public:
  static constexpr const char* ID_NO_JACKET = "JACKET_NONE";

  Ref<ui::ScrollView> scrollRect;
  Ref<Object> itemsContainer;
  Ref<ui::CanvasGroup> itemsCanvasGroup;
  Ref<SwipeDrawer> swipeDrawer;
  // The item template: makes one item under the container.
  std::function<Ref<ClothingItem>(ui::Node parent)> clothingItemPrototype;
  // The gear tab's choice of an unlocked item.
  Callback<const DataClothingItem&> onClothingSelected;

  // Lists the slot's items, `activeItem` marked as worn.
  void SetContent(std::optional<std::string> activeItem, TargetType group);
  void RefreshLocks(const std::vector<std::string>& unlockedItems);
  void SelectItem(ClothingItem* item);
  void Focus(ClothingItem* selected);
  void OnDrawerStateChanged(bool isOpen) override;

  const std::vector<Ref<ClothingItem>>& Items() const { return items; }
  // The items as they stand in the container (shown or not), first to last.
  std::vector<Ref<ClothingItem>> ItemsInOrder() const;
  Ref<ClothingItem> SelectedItem() const { return selectedItem; }
  bool Populating() const { return populateTask.IsRunning(); }

  void Start() override;
  void OnDisable() override;

 private:
  Task task_PopulateList(std::optional<std::string> activeItem, TargetType group);
  Ref<ClothingItem> Find(const ClothingItem* item) const;

  std::vector<Ref<ClothingItem>> items;
  bool itemsExist = false;
  Ref<ClothingItem> selectedItem;
  TaskHandle populateTask;
};

}  // namespace dravik
