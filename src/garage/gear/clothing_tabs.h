// The gear tab's row of slot tabs (helmet, jacket, shirt, ...) over the item list: opening a tab lists
// that slot's items with the worn one marked, and leaving a tab clears the new-item markers of its slot.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/assembly/target_type.h"
#include "data/player/player_identity.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "garage/gear/clothing_items_view.h"

namespace dravik {

class ClothingTabs;

class ClothingTabButton : public Component {
 public:
  TargetType group = TargetType::Undefined;
  Ref<Object> highlight;  // shown while the tab is open

  TargetType Group() const { return group; }
  void SetTabs(Ref<ClothingTabs> tabs) { tabsContainer = tabs; }
  // Lights the tab and makes it unpressable while open.
  void SetHighlighted(bool value);
  bool Highlighted() const { return highlighted; }
  void OnClick();

 private:
  Ref<ui::Button> Button();

  Ref<ui::Button> button;  // its own, taken on first use
  Ref<ClothingTabs> tabsContainer;
  bool highlighted = false;
};

class ClothingTabs : public Component {
 public:
  TargetType defaultSelectedGroup = TargetType::Helmet;
  Ref<ClothingItemsView> itemsView;

  // Takes every tab button below this object, inactive ones included; once they are built.
  void CollectButtons();
  void Initialize(const PlayerIdentity& identity);
  void Refresh(const PlayerIdentity& identity);
  void ActivateTab(TargetType group);
  void OnItemSelected(const DataClothingItem& item);

  TargetType ActiveTab() const { return activeTab; }
  const std::map<TargetType, std::string>& ActiveItems() const { return activeItems; }
  const std::vector<Ref<ClothingTabButton>>& Buttons() const { return buttons; }

 private:
  bool initialized = false;
  std::vector<Ref<ClothingTabButton>> buttons;
  TargetType activeTab = TargetType::Undefined;
  std::map<TargetType, std::string> activeItems;
  std::vector<std::string> unlockedItems;
};

}  // namespace dravik
