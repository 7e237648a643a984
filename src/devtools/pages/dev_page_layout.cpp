#include "devtools/age/age_gate_controller.h"
#include "devtools/pages/dev_page.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/widgets/ui_dropdown.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include <tuple>

#include "engine/ui/theme.h"

namespace dravik::devtools {
namespace {
// A labelled row of the widgets view: the caption on the left, the widget on the right.
ui::Node WidgetRow(ui::Node column, std::string name, std::string_view captionKey) {
  auto row = theme::ListRow(column, std::move(name));
  auto caption = theme::Body(row, "Caption", captionKey);
  ui::Node(caption->OwnerRef()).Flex(1);
  return row;
}
}  // namespace

void DevPage::Build(ui::Node content) {
  using namespace theme::palette;
  content.Panel("Background", BACKGROUND).Fill();
  // The top margin leaves the menu header's strip free.
  auto column = content.Column("Column", {.gap = theme::GAP,
                                          .padding = {theme::MARGIN, theme::MARGIN, 200, theme::MARGIN}});
  column.Fill();
  theme::Heading(column, "Title", "DEV_PAGES_TITLE");
  tabs = TabGroup::Create(column, "Tabs");
  auto body = column.Child("Views");
  body.Flex(-1, 1);
  views = body.With<LayoutView>();
  views->useSetActive = true;

  auto dialogs = body.Column("Dialogs", {.gap = theme::GAP});
  dialogs.Fill();
  theme::Caption(dialogs, "Hint", "DEV_PAGES_HINT");
  theme::PrimaryButton(dialogs, "OpenConfirm", "DEV_OPEN_CONFIRM", Bind(&DevPage::OnClick_Confirm));
  // Two to a row: one button under another ran off the bottom of a phone's screen.
  auto more = dialogs.Grid("More", {.cell = {468, theme::BUTTON_HEIGHT}, .gap = {theme::GAP, theme::GAP}, .columns = 2});
  theme::QuietButton(more, "OpenInput", "DEV_OPEN_INPUT", Bind(&DevPage::OnClick_Input));
  theme::QuietButton(more, "OpenRetry", "DEV_OPEN_RETRY", Bind(&DevPage::OnClick_Retry));
  theme::QuietButton(more, "OpenOrientation", "DEV_OPEN_ORIENTATION", Bind(&DevPage::OnClick_Orientation));
  theme::QuietButton(more, "OpenComic", "DEV_OPEN_COMIC", Bind(&DevPage::OnClick_Comic));
  theme::QuietButton(more, "OpenTutorial", "DEV_OPEN_TUTORIAL", Bind(&DevPage::OnClick_Tutorial));
  theme::QuietButton(more, "OpenMessage", "DEV_OPEN_MESSAGE", Bind(&DevPage::OnClick_MessageBox));
  theme::QuietButton(more, "OpenSettings", "MENU_SETTINGS_TITLE", Bind(&DevPage::OnClick_Settings));
  theme::QuietButton(more, "OpenRating", "DEV_OPEN_RATING",
                     Bind([] { PageManager::Require().Push(PageIds::Overlay::TWOSTAGE_RATING); }));
  theme::QuietButton(more, "OpenPrivacy", "DEV_OPEN_PRIVACY", Bind(&DevPage::OnClick_Privacy));
  theme::QuietButton(more, "OpenTracking", "DEV_OPEN_TRACKING", Bind(&DevPage::OnClick_Tracking));
  theme::QuietButton(more, "OpenAgeGate", "DEV_OPEN_AGE_GATE",
                     Bind([] { PageManager::Require().Push(AGE_GATE_PAGE_ID); }));

  auto widgets = body.Column("Widgets", {.gap = theme::GAP});
  widgets.Fill();
  theme::QuietButton(widgets, "OpenNoFuel", "DEV_OPEN_NO_FUEL", Bind(&DevPage::OnClick_NoFuel));
  theme::QuietButton(widgets, "OpenLootBox", "DEV_OPEN_LOOT_BOX", Bind(&DevPage::OnClick_LootBox));
  auto switchRow = WidgetRow(widgets, "SwitchRow", "DEV_WIDGET_SWITCH");
  toggle = ToggleWidget::Create(switchRow, "Switch", true);
  auto values = WidgetRow(widgets, "Values", "DEV_WIDGET_VALUES");
  theme::IconLabel(values, "CoinIcon", theme::Icon::Coin, 56, ACCENT);
  values.Literal("Coins", "12 500", theme::BodyStyle());
  theme::IconLabel(values, "FuelIcon", theme::Icon::Fuel, 56, GOOD);
  values.Literal("Fuel", "8/10", theme::BodyStyle());
  theme::Caption(widgets, "SpinnerHint", "DEV_WIDGET_SPINNER_HINT");
  spinner = SpinnerButton::Create(widgets, "Spinner", Bind(&DevPage::OnClick_Spinner));
  spinner->SetTitle({}, "DEV_WIDGET_SPINNER", {});
  auto tips = widgets.Row("Tips", {.gap = theme::GAP, .expand = true});
  tips.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
  ui::Node(theme::QuietButton(tips, "ShowTooltip", "DEV_WIDGET_TOOLTIP", Bind(&DevPage::OnClick_Tooltip))->OwnerRef())
      .Flex(1);
  // A control the first-time flow has locked: a tap explains why instead of acting.
  auto locked = theme::QuietButton(tips, "LockedButton", "DEV_WIDGET_LOCKED", {});
  ui::Node(locked->OwnerRef()).Flex(1);
  auto lockData = locked->Owner().Add<UIButtonData>();
  lockData->lockTooltipTag = "DEV_LOCKED_TOOLTIP";
  lockData->SetLock(true);

  auto menus = body.Column("Menus", {.gap = theme::GAP});
  menus.Fill();
  theme::Caption(menus, "MenusHint", "DEV_MENUS_HINT");
  theme::PrimaryButton(menus, "GainSmall", "DEV_MENUS_GAIN_SMALL",
                       Bind([this] { Debug_Gain(ResourceType::SoftCurrency, 5); }));
  theme::QuietButton(menus, "GainLarge", "DEV_MENUS_GAIN_LARGE",
                     Bind([this] { Debug_Gain(ResourceType::SoftCurrency, 10000); }));
  theme::QuietButton(menus, "GainGems", "DEV_MENUS_GAIN_GEMS",
                     Bind([this] { Debug_Gain(ResourceType::HardCurrency, 25); }));
  theme::QuietButton(menus, "GainReputation", "DEV_MENUS_GAIN_REPUTATION",
                     Bind([this] { Debug_Gain(ResourceType::Reputation, 40); }));
  theme::QuietButton(menus, "GainBlueprints", "DEV_MENUS_GAIN_BLUEPRINTS",
                     Bind([this] { Debug_GainBlueprints("CINDER_WRAITH", 3); }));
  theme::QuietButton(menus, "StartHighlight", "DEV_MENUS_HIGHLIGHT", Bind(&DevPage::OnClick_Highlight));
  auto mentorRow = menus.Row("MentorRow", {.gap = theme::GAP, .expand = true});
  mentorRow.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
  for (auto [name, key, call] : {std::tuple{"OpenMentor", "DEV_MENUS_MENTOR", &DevPage::OnClick_Mentor},
                                 std::tuple{"OpenQuestion", "DEV_MENUS_QUESTION", &DevPage::OnClick_MentorQuestion},
                                 std::tuple{"OpenMentors", "DEV_MENUS_MENTORS", &DevPage::OnClick_Mentors}})
    ui::Node(theme::QuietButton(mentorRow, name, key, Bind(call))->OwnerRef()).Flex(1);
  theme::QuietButton(menus, "OpenMentorRewards", "DEV_MENUS_MENTOR_REWARDS", Bind(&DevPage::OnClick_MentorRewards));
  auto target = theme::PrimaryButton(menus, "HighlightTarget", "DEV_MENUS_TARGET", {});
  auto targetData = target->Owner().Add<UIButtonData>();
  targetData->buttonId = "DEV_HIGHLIGHT_TARGET";
  targetData->lockTooltipTag = "DEV_LOCKED_TOOLTIP";
  targetData->Initialize();

  // An event's reward tiers with the player's best time, the mini-game's step bar, and a fold-out.
  auto events = body.Column("Events", {.gap = theme::GAP});
  events.Fill();
  levels = event_layout::LevelBar(events, "Levels");
  tiers = event_layout::RewardTiersView(events, "Tiers", 640);
  auto fold = ui::Node(theme::QuietButton(events, "Rules", "DEV_EVENTS_RULES", {})->OwnerRef());
  auto dropdown = fold.With<UIDropdown>();
  dropdown->imageClosed = theme::IconLabel(fold, "Closed", theme::Icon::Play, 44, MUTED);
  dropdown->imageOpen = theme::IconLabel(fold, "Open", theme::Icon::Check, 44, ACCENT);
  for (auto& mark : {dropdown->imageClosed, dropdown->imageOpen})
    ui::Node(mark->OwnerRef()).Free().Anchor(ui::Align::Right).At(-40, 0).Size(60, 60);
  dropdown->content = theme::Caption(events, "RulesText", "DEV_EVENTS_RULES_TEXT")->OwnerRef();

  views->layouts = {dialogs.Obj()->GetOrAdd<ui::CanvasGroup>(), widgets.Obj()->GetOrAdd<ui::CanvasGroup>(),
                    menus.Obj()->GetOrAdd<ui::CanvasGroup>(), events.Obj()->GetOrAdd<ui::CanvasGroup>()};
  views->SetActiveIndex(0);
}

}  // namespace dravik::devtools
