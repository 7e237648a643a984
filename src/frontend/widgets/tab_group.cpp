/*
 * Fills a strip with tabs made by the template and keeps one id as the active one. Selection goes
 * through SelectTab, from code or from a click, and has each tab in the strip restyle itself and
 * run its own callback. The selection is held as an id, not as a tab, so it outlives ClearTabs and
 * matches again once a tab with that id is generated.
 */
#include "frontend/widgets/tab_group.h"

namespace dravik {

void TabGroupItem::InternalInit(std::string id, Callback<> activate, Callback<> deactivate) {
  tabId = std::move(id);
  onActivate = std::move(activate);
  onDeactivate = std::move(deactivate);
}

Ref<ui::Button> TabGroupItem::Button() {
  if (!button) button = Owner().Get<ui::Button>();
  return button;
}

void TabGroupItem::SetTitle(const std::string& titleTag, const std::vector<std::string>& titleParams) {
  FormatValues values(titleParams.begin(), titleParams.end());
  if (textTitle) textTitle->SetFormat(titleTag, values);
  if (textTitleActive) textTitleActive->SetFormat(titleTag, values);
}

void TabGroupItem::SetAttentionMarker(std::vector<AttentionDetails> details) {
  if (attentionMarker) attentionMarker->SetDetails(std::move(details));
}

void TabGroupItem::SetButtonId(const std::string& id) {
  if (buttonData) buttonData->Initialize(id);
}

void TabGroupItem::OnTabChange(bool selected) {
  if (background) background->SetColor(selected ? bgActive : bgInactive);
  // The labels swap only when both exist; a tab with a single title keeps it shown in either
  // state.
  if (textTitle && textTitleActive) {
    textTitle->Owner().SetActive(!selected);
    textTitleActive->Owner().SetActive(selected);
  }
  for (auto& item : activeItems)
    if (item) item->SetActive(selected);
  // Runs on each call, not only on a change: selecting the active tab again repeats its
  // onActivate, and the other tabs repeat onDeactivate.
  if (selected && onActivate) onActivate();
  if (!selected && onDeactivate) onDeactivate();
}

Ref<TabGroupItem> TabGroup::GenerateTab(const std::string& id, Callback<> onActivate, Callback<> onDeactivate) {
  auto tab = protoTabItem(ui::Node(OwnerRef()));
  tab->InternalInit(id, std::move(onActivate), std::move(onDeactivate));
  tab->Owner().SetName("Tab_" + id);  // found by name in scripts
  if (auto button = tab->Button()) {
    Ref<TabGroupItem> self = tab;
    auto click = Bind([this, self] { SelectTab(self); });
    // A decorator takes over the button's listeners when it wakes, so they keep its sound and lock.
    if (tab->buttonData && tab->Owner().ActiveInHierarchy())
      tab->buttonData->OnClick() += std::move(click);
    else
      *button->onClick += std::move(click);
  }
  tabs.push_back(tab);
  // Comes after the click is attached: a tab that was inactive until now has its decorator wake
  // here and take that listener over.
  tab->Owner().SetActive(true);
  return tab;
}

void TabGroup::ClearTabs() {
  for (auto& tab : tabs)
    if (tab) Object::Destroy(tab->OwnerRef());
  tabs.clear();
}

Ref<TabGroupItem> TabGroup::GetTab(const std::string& id) const {
  for (auto& tab : tabs)
    if (tab && tab->TabId() == id) return tab;
  return {};
}

void TabGroup::SelectTab(const std::string& id) { SelectTab(GetTab(id)); }

void TabGroup::SelectTab(const Ref<TabGroupItem>& tab) {
  if (!tab) return;
  activeTab = tab->TabId();
  auto all = tabs;  // a callback may rebuild the strip
  // The active id is read afresh for each tab, so if a callback selects another one, the rest of
  // this loop follows the newer id.
  for (auto& t : all)
    if (t) t->OnTabChange(t->TabId() == activeTab);
}

int TabGroup::ActiveIndex() const {
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i] && tabs[i]->TabId() == activeTab) return static_cast<int>(i);
  return -1;
}

}  // namespace dravik
