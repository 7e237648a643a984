// A small strip of tabs that a page fills at run time, one tab per sub-view. Each tab has an id, a
// title in a normal and a selected look, an optional red dot and first-time-flow id, and two callbacks that the
// strip calls when it becomes selected or unselected. The strip knows nothing of pages: its owner
// decides what the callbacks show.
//
//   auto strip = TabGroup::Create(column, "Tabs");
//   strip->GenerateTab("CARS", Bind(&Shop::ShowCars), {})->SetTitle("SHOP_TAB_CARS", {});
//   strip->SelectTab("CARS");
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/widgets/markers/attention_marker_item.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class TabGroupItem : public Component {
 public:
  // Each part is optional; the template that builds the tab fills what it has.
  Ref<TextLocalized> textTitle;        // shown while not selected
  Ref<TextLocalized> textTitleActive;  // shown while selected
  Ref<ui::Image> background;
  Color bgActive = Color::White();
  Color bgInactive = Color::White();
  std::vector<Ref<Object>> activeItems;  // shown only while selected
  Ref<AttentionMarkerItem> attentionMarker;  // a dynamic dot, fed by SetAttentionMarker
  Ref<UIButtonData> buttonData;

  void InternalInit(std::string id, Callback<> activate, Callback<> deactivate);
  const std::string& TabId() const { return tabId; }
  // The tab's button, looked up on first use.
  Ref<ui::Button> Button();
  // Both labels show the key's text formatted with the values.
  void SetTitle(const std::string& titleTag, const std::vector<std::string>& titleParams);
  // The marker keys the tab's dot stands for; nothing for a tab without a dot.
  void SetAttentionMarker(std::vector<AttentionDetails> details);
  // The id's suffix for the first-time flow, which then finds the tab by it.
  void SetButtonId(const std::string& id);
  // Colours, labels and active items for the state; then the tab's callback for it.
  void OnTabChange(bool selected);

 private:
  std::string tabId;
  Ref<ui::Button> button;
  Callback<> onActivate;
  Callback<> onDeactivate;
};

class TabGroup : public Component {
 public:
  // Builds one tab's objects under the parent, inactive, and returns its item.
  using Template = std::function<Ref<TabGroupItem>(ui::Node parent)>;

  // A strip row under the parent with the theme's tab template.
  static Ref<TabGroup> Create(ui::Node parent, std::string name);
  // The theme's tab: a raised panel, a muted title, a bright title and an accent underline when selected.
  static Ref<TabGroupItem> ThemeTab(ui::Node parent);

  Template protoTabItem = ThemeTab;

  // A new tab at the end of the strip, not selected; a click on it selects it.
  Ref<TabGroupItem> GenerateTab(const std::string& id, Callback<> onActivate, Callback<> onDeactivate);
  // Destroys every tab; the active id stays.
  void ClearTabs();
  // The first tab with the id, or none.
  Ref<TabGroupItem> GetTab(const std::string& id) const;
  // Nothing for an unknown id; else every tab hears whether its id is the selected one.
  void SelectTab(const std::string& id);
  void SelectTab(const Ref<TabGroupItem>& tab);

  const std::vector<Ref<TabGroupItem>>& Tabs() const { return tabs; }
  const std::string& ActiveTab() const { return activeTab; }
  // The first tab with the active id; -1 for none.
  int ActiveIndex() const;

 private:
  std::vector<Ref<TabGroupItem>> tabs;
  std::string activeTab;
};

}  // namespace dravik
