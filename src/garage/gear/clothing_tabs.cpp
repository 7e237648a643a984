/*
 * Runs the slot tabs: a pressed button asks its container to open its group, and the container
 * lights that button, fills the item list and remembers the worn item per slot. CollectButtons has
 * to run before Initialize, which gives the buttons their container. The worn map starts from the
 * player's identity and then follows the picks, so a reopened slot marks the last pick.
 */
#include "garage/gear/clothing_tabs.h"

#include "frontend/widgets/markers/attention_marker_manager.h"

namespace dravik {

Ref<ui::Button> ClothingTabButton::Button() {
  if (!button) button = Owner().Get<ui::Button>();
  return button;
}

void ClothingTabButton::SetHighlighted(bool value) {
  if (highlight && highlight->ActiveSelf() != value) highlight->SetActive(value);
  highlighted = value;
  if (auto b = Button()) b->SetInteractable(!value);
}

void ClothingTabButton::OnClick() {
  if (tabsContainer) tabsContainer->ActivateTab(group);
}

void ClothingTabs::CollectButtons() { buttons = Owner().GetAllInChildren<ClothingTabButton>(true); }

void ClothingTabs::Initialize(const PlayerIdentity& identity) {
  if (!initialized) {
    // Without buttons it stays uninitialized, so a call after CollectButtons can still do the
    // whole setup.
    if (buttons.empty()) return;
    for (auto& button : buttons) button->SetTabs(Ref<ClothingTabs>(this));
    initialized = true;
  }
  activeItems = identity.avatarState.Clothing();
  Refresh(identity);
  ActivateTab(defaultSelectedGroup);
}

void ClothingTabs::Refresh(const PlayerIdentity& identity) {
  unlockedItems = identity.UnlockedClothing();
  if (itemsView) itemsView->RefreshLocks(unlockedItems);
}

void ClothingTabs::ActivateTab(TargetType group) {
  for (auto& button : buttons)
    if (button) button->SetHighlighted(button->Group() == group);
  if (itemsView) {
    auto it = activeItems.find(group);
    itemsView->SetContent(it == activeItems.end() ? std::nullopt : std::optional<std::string>(it->second), group);
    itemsView->RefreshLocks(unlockedItems);
  }
  // On the first opening activeTab is still Undefined, so no slot's markers are cleared.
  if (activeTab != TargetType::Undefined)
    if (auto slot = TargetTypeAsString(activeTab))
      AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Clothing, {*slot});
  activeTab = group;
}

void ClothingTabs::OnItemSelected(const DataClothingItem& item) { activeItems[item.AttachSlot()] = item.id; }

}  // namespace dravik
