/*
 * Builds the strip's row and the default look of a tab. ThemeTab stores the parts in the
 * TabGroupItem's fields and returns a tab that is still inactive and drawn as unselected, ready
 * for GenerateTab to name, hook up and switch on.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/tab_group.h"

namespace dravik {

Ref<TabGroup> TabGroup::Create(ui::Node parent, std::string name) {
  auto row = parent.Row(std::move(name), {.gap = 12, .expand = true});
  row.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
  return row.With<TabGroup>();
}

Ref<TabGroupItem> TabGroup::ThemeTab(ui::Node parent) {
  using namespace theme::palette;
  // Stays inactive until GenerateTab, so the button data has its isDynamic flag and id prefix
  // before it wakes.
  auto tab = ui::Node(Object::CreateInactive("Tab", parent.Obj()));
  auto panel = tab.With<ui::Image>();
  panel->SetSprite(theme::RoundedSprite());
  panel->SetType(ui::ImageType::Sliced);
  auto item = tab.With<TabGroupItem>();
  item->background = panel;
  item->bgInactive = SUNKEN;
  item->bgActive = RAISED;
  auto muted = theme::ButtonStyle();
  muted.color = MUTED;
  muted.weight = FontWeight::Regular;
  muted.italic = false;
  item->textTitle = tab.Text("Title", "", muted).Fill(16)->Owner().Add<TextLocalized>();
  item->textTitleActive = tab.Text("TitleActive", "", theme::ButtonStyle()).Fill(16)->Owner().Add<TextLocalized>();
  auto line = tab.Panel("Underline", ACCENT, theme::RoundedSprite(4));
  // Spans the middle 60 % of the tab, from 0.2 to 0.8 of its width, 8 units high, with its lower
  // edge 12 above the tab's.
  line.Anchor({0.2f, 0}, {0.8f, 0});
  line.GetRect()->SetPivot({0.5f, 0});
  line.GetRect()->SetSizeDelta({0, 8});
  line.GetRect()->SetAnchoredPosition({0, 12});
  line.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  item->activeItems.push_back(line.Obj());
  auto button = tab.With<ui::Button>();
  button->targetGraphic = item->background;
  // The background's colour belongs to OnTabChange, so a press only scales the tab.
  button->useColors = false;
  button->pressScale = 0.96f;
  // Keys come later, per tab; until then the dot stays hidden.
  item->attentionMarker = AttentionMarkerItem::Create(tab, {}, true);
  item->buttonData = tab.With<UIButtonData>();
  item->buttonData->isDynamic = true;
  item->buttonData->buttonId = "TAB_";
  // Five tabs share a phone's width.
  tab.Size(-1, theme::BUTTON_HEIGHT).MinSize(176, theme::BUTTON_HEIGHT).Flex(1);
  // Sets the unselected look; the callbacks are still empty, so none runs.
  item->OnTabChange(false);
  return item;
}

}  // namespace dravik
