/*
 * Builds the widget tree of the development page: a heading, the tab strip and a view switcher
 * that fills the rest of the column. Each of the five views comes from ScrolledView, which returns
 * the inner column that takes the buttons and widgets, while the switcher needs the outer root,
 * which ViewRoot finds again from that column. Taps go to the DevPage handlers or to small lambdas
 * that call them with fixed arguments or push a page by id. Build keeps the widgets that are
 * needed later in members and fills the switcher last, once all the views exist.
 */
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
  // The caption takes the row's spare width, so whatever the caller adds to the returned row ends
  // up at the right edge.
  theme::Body(row, "Caption", captionKey).Flex(1);
  return row;
}

// One of the page's views: a column that scrolls where the screen is too short for it (landscape).
ui::Node ScrolledView(ui::Node body, std::string name) {
  // Two levels are made here: this outer node fills the body, clips and scrolls, and the column
  // inside it holds the content. Callers get only the inner column; ViewRoot relies on its direct
  // parent being this node, so another level in between would make the switcher act on the wrong
  // object.
  auto view = body.Child(std::move(name));
  view.Fill();
  view.With<ui::RectMask>();
  auto scroll = view.With<ui::ScrollView>();
  return theme::ScrollColumn(view, scroll, {.gap = theme::GAP});
}
// The view's root, which the view switcher shows and hides.
Ref<ui::CanvasGroup> ViewRoot(const ui::Node& column) { return column.Obj()->Parent()->GetOrAdd<ui::CanvasGroup>(); }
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
  // The views take the height that the heading and the tab strip leave over.
  body.Flex(-1, 1);
  views = body.With<LayoutView>();
  // Asks the switcher to show and hide views through the active state of their objects, although
  // the layouts it is given below are canvas groups.
  views->useSetActive = true;

  auto dialogs = ScrolledView(body, "Dialogs");
  theme::Caption(dialogs, "Hint", "DEV_PAGES_HINT");
  // As many to a row as fit: two on a phone held upright, four on its side.
  auto more = dialogs.Grid("More", {.cell = {420, theme::BUTTON_HEIGHT}, .gap = {theme::GAP, theme::GAP}});
  theme::PrimaryButton(more, "OpenConfirm", "DEV_OPEN_CONFIRM", Bind(&DevPage::OnClick_Confirm));
  theme::QuietButton(more, "OpenInput", "DEV_OPEN_INPUT", Bind(&DevPage::OnClick_Input));
  theme::QuietButton(more, "OpenRetry", "DEV_OPEN_RETRY", Bind(&DevPage::OnClick_Retry));
  theme::QuietButton(more, "OpenOrientation", "DEV_OPEN_ORIENTATION", Bind(&DevPage::OnClick_Orientation));
  theme::QuietButton(more, "OpenComic", "DEV_OPEN_COMIC", Bind(&DevPage::OnClick_Comic));
  theme::QuietButton(more, "OpenTutorial", "DEV_OPEN_TUTORIAL", Bind(&DevPage::OnClick_Tutorial));
  theme::QuietButton(more, "OpenMessage", "DEV_OPEN_MESSAGE", Bind(&DevPage::OnClick_MessageBox));
  theme::QuietButton(more, "OpenSettings", "MENU_SETTINGS_TITLE", Bind(&DevPage::OnClick_Settings));
  // This page is pushed by its id and needs no handler in DevPage. The manager is looked up at the
  // tap, not here, so the page may be registered after this one is built.
  theme::QuietButton(more, "OpenRating", "DEV_OPEN_RATING",
                     Bind([] { PageManager::Require().Push(PageIds::Overlay::TWOSTAGE_RATING); }));
  theme::QuietButton(more, "OpenPrivacy", "DEV_OPEN_PRIVACY", Bind(&DevPage::OnClick_Privacy));
  theme::QuietButton(more, "OpenTracking", "DEV_OPEN_TRACKING", Bind(&DevPage::OnClick_Tracking));
  // The pages scene registers the age gate after this page, which works because the id is resolved
  // only when the button is tapped.
  theme::QuietButton(more, "OpenAgeGate", "DEV_OPEN_AGE_GATE",
                     Bind([] { PageManager::Require().Push(AGE_GATE_PAGE_ID); }));

  auto widgets = ScrolledView(body, "Widgets");
  theme::QuietButton(widgets, "OpenNoFuel", "DEV_OPEN_NO_FUEL", Bind(&DevPage::OnClick_NoFuel));
  theme::QuietButton(widgets, "OpenLootBox", "DEV_OPEN_LOOT_BOX", Bind(&DevPage::OnClick_LootBox));
  theme::QuietButton(widgets, "OpenPurchase", "DEV_OPEN_PURCHASE", Bind(&DevPage::OnClick_Purchase));
  auto switchRow = WidgetRow(widgets, "SwitchRow", "DEV_WIDGET_SWITCH");
  toggle = ToggleWidget::Create(switchRow, "Switch", true);
  auto values = WidgetRow(widgets, "Values", "DEV_WIDGET_VALUES");
  theme::IconLabel(values, "CoinIcon", theme::Icon::Coin, 56, ACCENT);
  // The amounts here are fixed sample texts, not text keys and not the player's balance, so the
  // gains of the Menus view leave them unchanged.
  values.Literal("Coins", "12 500", theme::BodyStyle());
  theme::IconLabel(values, "FuelIcon", theme::Icon::Fuel, 56, GOOD);
  values.Literal("Fuel", "8/10", theme::BodyStyle());
  theme::Caption(widgets, "SpinnerHint", "DEV_WIDGET_SPINNER_HINT");
  spinner = SpinnerButton::Create(widgets, "Spinner", Bind(&DevPage::OnClick_Spinner));
  spinner->SetTitle({}, "DEV_WIDGET_SPINNER", {});
  auto tips = widgets.Row("Tips", {.gap = theme::GAP, .expand = true});
  // The row keeps the height of one button and does not grow; its two buttons share the width
  // equally through Flex(1).
  tips.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
  theme::QuietButton(tips, "ShowTooltip", "DEV_WIDGET_TOOLTIP", Bind(&DevPage::OnClick_Tooltip)).Flex(1);
  // A control the first-time flow has locked: a tap explains why instead of acting.
  auto locked = theme::QuietButton(tips, "LockedButton", "DEV_WIDGET_LOCKED", {}).Flex(1);
  // The button itself has no action. The lock sits in a UIButtonData on the same object, and its
  // explanation goes through the tooltips that the pages scene hands to UIButtonData when it
  // loads.
  auto lockData = locked->Owner().Add<UIButtonData>();
  lockData->lockTooltipTag = "DEV_LOCKED_TOOLTIP";
  // The lock goes on after the tag is set, so the control is not locked without a text to explain
  // it.
  lockData->SetLock(true);

  auto menus = ScrolledView(body, "Menus");
  theme::Caption(menus, "MenusHint", "DEV_MENUS_HINT");
  // The two soft currency buttons make the same call and differ only in the amount, 5 against
  // 10000, which lets a small and a large gain be compared side by side.
  theme::PrimaryButton(menus, "GainSmall", "DEV_MENUS_GAIN_SMALL",
                       Bind([this] { Debug_Gain(ResourceType::SoftCurrency, 5); }));
  theme::QuietButton(menus, "GainLarge", "DEV_MENUS_GAIN_LARGE",
                     Bind([this] { Debug_Gain(ResourceType::SoftCurrency, 10000); }));
  theme::QuietButton(menus, "GainGems", "DEV_MENUS_GAIN_GEMS",
                     Bind([this] { Debug_Gain(ResourceType::HardCurrency, 25); }));
  theme::QuietButton(menus, "GainReputation", "DEV_MENUS_GAIN_REPUTATION",
                     Bind([this] { Debug_Gain(ResourceType::Reputation, 40); }));
  // The car is named here, so the gain does not depend on which car is selected.
  theme::QuietButton(menus, "GainBlueprints", "DEV_MENUS_GAIN_BLUEPRINTS",
                     Bind([this] { Debug_GainBlueprints("CINDER_WRAITH", 3); }));
  theme::QuietButton(menus, "StartHighlight", "DEV_MENUS_HIGHLIGHT", Bind(&DevPage::OnClick_Highlight));
  auto mentorRow = menus.Row("MentorRow", {.gap = theme::GAP, .expand = true});
  mentorRow.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
  // The entries must all deduce to one tuple type, or the list does not compile: a handler added
  // here has to be a DevPage method with no parameters that returns void, like the other three.
  for (auto [name, key, call] : {std::tuple{"OpenMentor", "DEV_MENUS_MENTOR", &DevPage::OnClick_Mentor},
                                 std::tuple{"OpenQuestion", "DEV_MENUS_QUESTION", &DevPage::OnClick_MentorQuestion},
                                 std::tuple{"OpenMentors", "DEV_MENUS_MENTORS", &DevPage::OnClick_Mentors}})
    theme::QuietButton(mentorRow, name, key, Bind(call)).Flex(1);
  // Two to the last row, so that the view fits a phone held upright without scrolling.
  auto lastRow = menus.Row("LastRow", {.gap = theme::GAP, .expand = true});
  lastRow.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
  // With shares of 2 and 1 this button gets about two thirds of the row and the target beside it
  // one third.
  theme::QuietButton(lastRow, "OpenMentorRewards", "DEV_MENUS_MENTOR_REWARDS", Bind(&DevPage::OnClick_MentorRewards))
      .Flex(2);
  auto target = theme::PrimaryButton(lastRow, "HighlightTarget", "DEV_MENUS_TARGET", {}).Flex(1);
  auto targetData = target->Owner().Add<UIButtonData>();
  // The id and the tag are filled in before Initialize, so that they are in place when it runs.
  // Unlike the locked button of the Widgets view, this one is not locked here.
  targetData->buttonId = "DEV_HIGHLIGHT_TARGET";
  targetData->lockTooltipTag = "DEV_LOCKED_TOOLTIP";
  targetData->Initialize();

  // An event's reward tiers with the player's best time, the mini-game's step bar, and a fold-out.
  auto events = ScrolledView(body, "Events");
  // The level bar and the tiers are built without any data; their references are kept so that the
  // page can fill them afterwards.
  levels = event_layout::LevelBar(events, "Levels");
  tiers = event_layout::RewardTiersView(events, "Tiers", 640);
  // The button has no action of its own. The UIDropdown on the same object is given what it needs
  // to fold: a mark for each of its two states and the text below.
  auto fold = theme::QuietButton(events, "Rules", "DEV_EVENTS_RULES", {});
  auto dropdown = fold.With<UIDropdown>();
  // Each entry carries the address of a dropdown field, and the loop body writes the new icon
  // through it. Both icons are taken out of the layout and placed on the same spot, 40 in from the
  // right edge, so they overlap and only one is meant to show at a time.
  for (auto [mark, name, icon, color] : {std::tuple{&dropdown->imageClosed, "Closed", theme::Icon::Play, MUTED},
                                         std::tuple{&dropdown->imageOpen, "Open", theme::Icon::Check, ACCENT}})
    *mark = theme::IconLabel(fold, name, icon, 44, color).Free().Anchor(ui::Align::Right).At(-40, 0).Size(60, 60);
  // The dropdown gets the object that owns the caption, not the text component, so it can fold the
  // whole entry.
  dropdown->content = theme::Caption(events, "RulesText", "DEV_EVENTS_RULES_TEXT")->OwnerRef();

  // The first-time flow's driver and first car, the reveal and the perks.
  auto garage = ScrolledView(body, "Garage");
  theme::Caption(garage, "GarageHint", "DEV_GARAGE_HINT");
  // The column count is fixed at two here, unlike the grid of the Dialogs view, so the width
  // needed is 2 x 468 plus one gap whatever the screen.
  auto garageButtons =
      garage.Grid("Buttons", {.cell = {468, theme::BUTTON_HEIGHT}, .gap = {theme::GAP, theme::GAP}, .columns = 2});
  theme::PrimaryButton(garageButtons, "OpenCharSelect", "DEV_OPEN_CHAR_SELECT", Bind(&DevPage::OnClick_CharacterSelect));
  theme::PrimaryButton(garageButtons, "OpenFirstCar", "DEV_OPEN_FIRST_CAR", Bind(&DevPage::OnClick_FirstCar));
  theme::QuietButton(garageButtons, "OpenCarUnlock", "DEV_OPEN_CAR_UNLOCK", Bind(&DevPage::OnClick_CarUnlock));
  theme::QuietButton(garageButtons, "OpenActivePerks", "DEV_OPEN_ACTIVE_PERKS", Bind(&DevPage::OnClick_ActivePerks));
  theme::QuietButton(garageButtons, "OpenMentorsTab", "DEV_OPEN_MENTORS", Bind(&DevPage::OnClick_MentorsTab));
  theme::QuietButton(garageButtons, "OpenMentorInfo", "DEV_OPEN_MENTOR_INFO", Bind(&DevPage::OnClick_MentorInfo));

  // The position in this list is the index that SetActiveIndex takes: 0 Dialogs, 1 Widgets, 2
  // Menus, 3 Events, 4 Garage. The tabs have to be listed in the same order, and a new view needs
  // an entry here to be switched at all.
  views->layouts = {ViewRoot(dialogs), ViewRoot(widgets), ViewRoot(menus), ViewRoot(events), ViewRoot(garage)};
  // Dialogs is the view shown first; the index refers to the list above, so this has to come after
  // it.
  views->SetActiveIndex(0);
}

}  // namespace dravik::devtools
