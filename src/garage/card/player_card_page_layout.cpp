/*
 * Builds the card's widgets in code and stores references to the parts that the page fills or
 * switches later. Under a title row lies one body, where a scrolling list, a loading block and an
 * error block share the same space. The list holds three fold-out sections for the player, the
 * team and the cars, and the driver is filmed on a separate stage whose render target is shown in
 * the player section. No player data is read here: the value texts start empty and Build ends in
 * the loading state.
 */
#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/icons/player_badges_widget.h"
#include "frontend/widgets/icons/player_icon_widget.h"
#include "frontend/widgets/icons/team_icon_widget.h"
#include "frontend/widgets/loading_spinner.h"
#include "frontend/widgets/ui_dropdown.h"
#include "garage/card/player_card_page.h"
#include "garage/carviews/display_stage.h"
#include "garage/carviews/two_panes.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/ui/auto_scroll_rect.h"

namespace dravik {
namespace {

using namespace theme;

// Height of a section's heading bar.
constexpr float SECTION_HEAD = 110;
// Also sets the height of the player's row, 200 + 40 = 240, and the frame's corner radius.
constexpr float ICON_SIZE = 200;
// Heights of the driver's pane on a narrow and on a wide screen.
constexpr float DRIVER_HEIGHT = 560;
constexpr float DRIVER_HEIGHT_WIDE = 380;

// A section's fold-out: its heading bar toggles the column under it.
struct Section {
  // The page opens or folds the section through the dropdown; Build puts the content into the
  // body.
  Ref<UIDropdown> dropdown;
  ui::Node body;
};
// Builds a section and returns its handles. The block it assigns is the whole column, heading
// included, so SetState can remove the section entirely, while the dropdown folds only the body.
Section FoldOut(ui::Node parent, const std::string& name, std::string_view titleKey, Ref<Object>& block) {
  auto column = parent.Column(name, {.gap = 16});
  // Named after its section, so that a finger (or a script) can tell the heads apart.
  block = column.Obj();
  auto head = column.Panel(name + "Fold", palette::RAISED, RoundedSprite());
  head.Size(-1, SECTION_HEAD);
  auto button = head.With<ui::Button>();
  // A press shows as a slight shrink to 0.98 rather than as a change of colour.
  button->useColors = false;
  button->pressScale = 0.98f;
  auto title = head.Text("Title", titleKey, theme::Sized(HeadingStyle(), 48, palette::TEXT, HAlign::Left));
  // The right inset of 120 keeps the title clear of the 60-wide icon placed 40 in from that edge.
  title.Free().Fill().Offsets({36, 0}, {-120, 0});
  title->SetAlign(HAlign::Left, VAlign::Middle);
  auto dropdown = head.With<UIDropdown>();
  // Both icons sit on the same spot, one for each state of the dropdown.
  dropdown->imageClosed = IconLabel(head, "Closed", Icon::Play, 44, palette::MUTED).Free().Anchor(ui::Align::Right).At(-40, 0).Size(60, 60);
  dropdown->imageOpen = IconLabel(head, "Open", Icon::Check, 44, palette::ACCENT).Free().Anchor(ui::Align::Right).At(-40, 0).Size(60, 60);
  auto body = column.Column("Body", {.gap = 16, .padding = ui::Padding::Sides(8, 8)});
  // Only the body is the dropdown's content; with the whole column the heading would fold away too
  // and could not be tapped again.
  dropdown->content = body.Obj();
  return {dropdown, body};
}

// A caption over a value, for the player's and the team's figures.
Ref<ui::Text> Figure(ui::Node parent, const std::string& name, std::string_view captionKey, float width) {
  // Returns the value text, not the column, because that is what the page writes to. The caption
  // of 40, the gap of 2 and the value of 52 make 94, inside the column's 96.
  auto column = parent.Column(name, {.gap = 2, .align = ui::Align::Left, .stretch = false});
  column.Size(width, 96);
  Caption(column, "Caption", captionKey).Size(width, 40);
  return column.Literal("Value", "", theme::Sized(ButtonStyle(), 40, palette::TEXT, HAlign::Left)).Size(width, 52);
}

}  // namespace

void PlayerCardPage::Build(ui::Node content) {
  // Made first, so that everything after it is drawn over it.
  content.Panel("Backdrop", palette::BACKGROUND).Fill();
  auto page = content.Column("Page", {.gap = GAP, .padding = ui::Padding::Sides(MARGIN, 24)});
  page.Free().Anchor({0, 0}, {1, 1});
  // A starting value with room for the menu header; OnShow sets the offsets again through
  // pageColumn, depending on whether a header is there.
  page.GetRect()->SetOffsets({0, 0}, {0, -tabs_layout::HEADER_SPACE});
  pageColumn = page.GetRect();
  // Keeps the column from stretching across a wide screen.
  page.With<ui::WidthLimit>()->maxWidth = 1080;
  // Its own close button: the race's results have no menu header to go back with.
  auto top = page.Row("Top", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 110);
  // The title takes all the width left over, which pushes the close button to the right end.
  Heading(top, "Title", "PLAYER_CARD_TITLE").Flex(1).Size(-1, 110);
  IconButton(top, "Close", Icon::Close, Bind(&PlayerCardPage::OnClick_Close)).Size(110, 110);

  // Takes the height left under the top row. Its children are placed freely on top of one another
  // instead of being stacked.
  auto body = page.Child("Body").Flex(-1, 1);
  auto listNode = body.Child("List");
  listNode.Free().Fill();
  // Cuts off the part of the list scrolled out of the body.
  listNode.With<ui::RectMask>();
  // Fully transparent, but it gives a drag something to hit between the sections.
  listNode.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  auto scroll = listNode.With<AutoScrollRect>();
  scroll->movementType = ui::MovementType::Elastic;
  auto column = ScrollColumn(listNode, scroll, {.gap = 28, .padding = ui::Padding::Sides(0, 12), .stretch = true});

  // The player: icon, name, licence rank, league, reputation, the driver and the badges.
  auto player = FoldOut(column, "Player", "PLAYER_CARD_SECTION_PLAYER", characterBlock);
  playerDropdown = player.dropdown;
  auto who = player.body.Row("Who", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  who.Size(-1, ICON_SIZE + 40);
  // The radius is half of the side, 100 of 200, which makes the frame a circle.
  auto frame = who.Panel("IconFrame", palette::RAISED, RoundedSprite(ICON_SIZE / 2));
  frame.Size(ICON_SIZE, ICON_SIZE);
  IconLabel(frame, "Placeholder", Icon::Car, 90, palette::MUTED).Free().Fill();
  auto icon = frame.Child("Icon");
  // The inset of 8 leaves a rim of the frame visible around an icon of 184.
  icon.Free().Fill(8);
  playerIconWidget = icon.With<PlayerIconWidget>();
  playerIconWidget->image = icon.With<ui::Image>();
  // Starts fully transparent, since an image without a picture would cover the placeholder below
  // it with plain white.
  playerIconWidget->image->SetColor(Color::White().WithAlpha(0));
  playerIconWidget->image->SetRaycastTarget(false);
  auto words = who.Column("Words", {.gap = 4, .align = ui::Align::Left}).Flex(1);
  words.Size(-1, ICON_SIZE + 40);
  textPlayerName = words.Literal("Name", "", theme::Sized(HeadingStyle(), 64, palette::TEXT, HAlign::Left)).Size(-1, 84);
  // A player's name is their own text: shown as written, never as markup.
  textPlayerName->SetRichText(false);
  // A long name shrinks from 64 down to 36 at the least, so that it stays in its line.
  textPlayerName->SetAutoSize(true, 36, 64);
  textPlayerName->Owner().Add<TextLocalized>();
  auto figures = words.Row("Figures", {.gap = 16, .align = ui::Align::Left, .stretch = false});
  figures.Size(-1, 96);
  // The three widths and two gaps of 16 add up to 652, beside the icon's 200.
  rankText = Figure(figures, "Licence", "PLAYER_CARD_LICENSE", 210);
  leagueText = Figure(figures, "League", "PLAYER_CARD_LEAGUE", 230);
  reputationText = Figure(figures, "Reputation", "PLAYER_CARD_REPUTATION", 180);
  for (auto& text : {rankText, leagueText}) text->Owner().Add<TextLocalized>();

  auto driverPane = player.body.Panel("Driver", palette::SUNKEN, RoundedSprite());
  driverPane.Size(-1, DRIVER_HEIGHT);
  // A wide screen is short: the driver gives up height there, so that the sections below show sooner.
  content.With<ShapeSwitch>()->place = [driverPane](bool wide) {
    // The pane is captured by copy, because this runs again after Build has returned.
    driverPane.Size(-1, wide ? DRIVER_HEIGHT_WIDE : DRIVER_HEIGHT);
  };
  // Two names tie things together here: StagePicture below shows the same RENDER_TARGET, and
  // task_LoadDriver gives its figure the same LAYER. Changing one side alone breaks the link.
  auto stage = MakeDisplayStage({.name = "PlayerCardStage", .place = STAGE_PLACE, .layer = LAYER,
                                 .target = RENDER_TARGET, .eyeAngles = {2, 0, 0}, .fieldOfView = 30,
                                 .background = palette::SUNKEN, .podium = true, .subject = {1.2f, 1.7f},
                                 .subjectCentre = {0, 0.4f, 0}});
  // The stage is made apart from the page's own widgets, so hiding the page does not hide it.
  // SetState, OnContentActive and OnHide switch it through this reference.
  stageRoot = stage.root;
  // The driver faces the stage's camera.
  driverRoot = Object::Create("DriverRoot", stage.root);
  driverRoot->SetLocalEulerAngles({0, 180, 0});
  auto picture = StagePicture(driverPane, "Picture", RENDER_TARGET);
  picture.Free().Fill(6);
  // Swapped with the spinner below by task_LoadDriver: one is on while the other is off.
  driverImage = picture.Obj();
  auto driverSpinner = LoadingSpinner(driverPane, "Spinner", 26);
  driverSpinner.Free().Anchor(ui::Align::Center).Size(200, 80);
  driverLoadingRoot = driverSpinner.Obj();
  auto badges = player.body.Child("BadgesRow");
  badges.Size(-1, 120);
  badgesWidget = PlayerBadgesWidget::Create(badges);

  // The team: emblem, name, description and its figures.
  auto team = FoldOut(column, "Team", "PLAYER_CARD_SECTION_TEAM", teamBlockNormal);
  teamDropdown = team.dropdown;
  auto teamHead = team.body.Row("Head", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  teamHead.Size(-1, 170);
  auto emblem = teamHead.Child("Emblem");
  emblem.Size(160, 160);
  teamIconWidget = emblem.With<TeamIconWidget>();
  // The emblem is layered in the order its children are made: background, placeholder, icon, flag.
  auto emblemBack = emblem.Panel("Background", palette::ACCENT, RoundedSprite(32));
  emblemBack.Free().Fill();
  // Seen until the team's own icon has streamed in over it.
  IconLabel(emblem, "Placeholder", Icon::Trophy, 80, palette::TEXT.WithAlpha(0.85f)).Free().Fill();
  teamIconWidget->background = emblemBack.Obj()->Get<ui::Image>();
  auto emblemIcon = emblem.Child("Icon");
  emblemIcon.Free().Fill(14);
  teamIconWidget->icon = emblemIcon.With<ui::Image>();
  auto flag = emblem.Child("Flag");
  // Shifted by 6 to the right and down, so that the flag overhangs the emblem's corner.
  flag.Free().Anchor(ui::Align::BottomRight).Size(60, 40).At(6, -6);
  teamIconWidget->locale = flag.With<TeamLocaleWidget>();
  teamIconWidget->locale->flagImage = flag.With<ui::Image>();
  // Transparent at first, like the player's icon, so no white box shows before there is a flag.
  teamIconWidget->locale->flagImage->SetColor(Color::White().WithAlpha(0));
  // None of these images takes touches, so a drag that starts on the emblem can still scroll the
  // list.
  for (auto& image : {teamIconWidget->background, teamIconWidget->icon, teamIconWidget->locale->flagImage})
    image->SetRaycastTarget(false);
  auto teamWords = teamHead.Column("Words", {.gap = 4, .align = ui::Align::Left}).Flex(1);
  teamWords.Size(-1, 170);
  teamNameText = teamWords.Literal("Name", "", theme::Sized(HeadingStyle(), 52, palette::TEXT, HAlign::Left)).Size(-1, 70);
  teamDescriptionText = teamWords.Literal("Description", "", theme::Sized(BodyStyle(), 34, palette::MUTED, HAlign::Left)).Size(-1, 96);
  for (auto& text : {teamNameText, teamDescriptionText}) {
    // Team name and description are free text as well, so markup in them is shown as written.
    text->SetRichText(false);
    text->Owner().Add<TextLocalized>();
  }
  auto teamFigures = team.body.Row("Figures", {.gap = 16, .align = ui::Align::Left, .stretch = false});
  teamFigures.Size(-1, 96);
  // These widths and gaps take 280 + 16 + 300 + 16 + 280 = 892.
  memberCountText = Figure(teamFigures, "Members", "PLAYER_CARD_TEAM_MEMBERS", 280);
  seasonPointsText = Figure(teamFigures, "SeasonPoints", "PLAYER_CARD_TEAM_SEASON_POINTS", 300);
  teamTrophiesText = Figure(teamFigures, "Trophies", "PLAYER_CARD_TEAM_TROPHIES", 280);
  // Never shown (the empty team's placeholder of the card's template).
  teamBlockEmpty = column.Child("TeamEmpty").Obj();
  teamBlockEmpty->SetActive(false);

  // The cars: the four sorts, the active one's name, and the grid.
  auto cars = FoldOut(column, "Garage", "PLAYER_CARD_SECTION_CARS", garageBlock);
  garageDropdown = cars.dropdown;
  // Four cells of 230 and three gaps of 16 make 968, which fits the column's limit of 1080 in a
  // single row of 100.
  auto sorts = cars.body.Grid("Sorts", {.cell = {230, 100}, .gap = {16, 16}, .columns = 4});
  sorts.Size(-1, 100);
  // The order must follow the sorting types 0 to 3: SortCars compares a button's place in
  // sortButtons with the active type to decide which one to disable.
  std::pair<const char*, void (PlayerCardPage::*)()> buttons[] = {
      {"PLAYER_CARD_SORT_DEFAULT", &PlayerCardPage::OnClick_SortDefault},
      {"PLAYER_CARD_SORT_MASTERY", &PlayerCardPage::OnClick_SortMastery},
      {"PLAYER_CARD_SORT_POWER", &PlayerCardPage::OnClick_SortPower},
      {"PLAYER_CARD_SORT_RARITY", &PlayerCardPage::OnClick_SortRarity}};
  int n = 0;
  for (auto [key, call] : buttons) {
    // The counter gives the buttons the names Sort0 to Sort3.
    auto button = QuietButton(sorts, "Sort" + std::to_string(n++), key, Bind(call));
    // Captions differ in length with the language, so the text may shrink from 34 to 24 to fit its
    // cell.
    if (auto label = button->Owner().Find("Label"))
      if (auto text = label->Get<ui::Text>()) text->SetAutoSize(true, 24, 34);
    sortButtons.push_back(button->Owner().GetOrAdd<UIButtonData>());
  }
  auto sortedBy = cars.body.Row("SortedBy", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  sortedBy.Size(-1, 52);
  Caption(sortedBy, "Label", "PLAYER_CARD_SORTED_BY").Size(300, 52);
  // Empty until SortCars names the active sort, which first happens when a card's cars are ready.
  sortingTypeText = sortedBy.Literal("Sort", "", theme::Sized(ButtonStyle(), 36, palette::ACCENT, HAlign::Left)).Size(400, 52);
  sortingTypeText->Owner().Add<TextLocalized>();
  // The grid places its children in sibling order, which is why SortCars sorts by setting sibling
  // indices.
  auto grid = cars.body.Grid("Grid", {.cell = {CarViewItem::WIDTH, CarViewItem::HEIGHT}, .gap = {16, 24},
                                      .columns = 3, .align = ui::Align::Top});
  carGrid = grid.Obj();
  // Placed beside the grid and not in it, because ShowCars switches the whole grid off while the
  // spinner is on.
  auto carsSpinner = LoadingSpinner(cars.body, "Spinner", 26);
  carsSpinner.Size(-1, 120);
  loadingSpinner = carsSpinner.Obj();

  // This block and the error block are siblings of the list and centred over it, so they can show
  // while the sections are hidden.
  auto loading = body.Column("Loading", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  loading.Free().Anchor(ui::Align::Center).Size(600, 200);
  LoadingSpinner(loading, "Spinner", 32).Size(200, 80);
  blockLoading = loading.Obj();
  auto error = body.Column("Error", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  error.Free().Anchor(ui::Align::Center).Size(860, 200);
  Body(error, "Text", "NETWORK_ERROR_TEAM_MEMBER_CARD_FAILED").Size(860, 140);
  blockError = error.Obj();
  // Must come last: SetState skips references that are not yet set, so a block made after it would
  // stay visible.
  SetState(DataState::Loading);
}

}  // namespace dravik
