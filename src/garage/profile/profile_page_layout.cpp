/*
 * Builds the profile overlay's widgets: three layouts stacked in one area, of which the page shows
 * Ready, Loading or Error by type. The ready layout holds the player's column and the tabs'
 * column, and ProfileSplit places these two again whenever the area changes size. Build fills the
 * handles and the tabCanvases array that the page's other methods use. The tabs of the strip are
 * not made here; Build only sets how one is made, and ProfilePage::Initialize adds them on the
 * first show.
 */
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/gear/gear_tab_view.h"
#include "garage/licence/license_tab_view.h"
#include "garage/mentors/mentors_tab_view.h"
#include "garage/profile/profile_page.h"
#include "toolbox/ui/canvas_group_extension.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float SIDE_WIDTH = 720;    // the player's column beside the tabs on a landscape screen
// Used for the card itself and in ProfileSplit's SIDE_HEIGHT, so the tabs below move along when it
// changes.
constexpr float CARD_HEIGHT = 220;
constexpr float ICON_SIZE = 168;

// The player's card and buttons above the tabs in portrait, at the left of them in landscape.
class ProfileSplit : public Component {
 public:
  // Set by Build once the component exists; until then LateUpdate returns without recording a
  // size.
  Ref<ui::Rect> side, tabs;

  void LateUpdate() override {
    auto parent = Owner().Get<ui::Rect>();
    if (!parent || !side || !tabs) return;
    Vec2 room = parent->Size();
    // The rects are placed only when the size has changed. The starting value of -1 matches no
    // real size, so the first pass always places them.
    if (room == laidOutFor) return;
    laidOutFor = room;
    // The side column's content in one sum: the card, one gap and the row of buttons. It has to
    // follow what Build puts in that column.
    constexpr float SIDE_HEIGHT = CARD_HEIGHT + GAP + BUTTON_HEIGHT;
    // Only a wider than tall area counts as landscape, so a square one gets the portrait form.
    // Each branch sets the anchors and the offsets of both rects, since a rotation can come from
    // either form.
    if (room.x > room.y) {
      side->SetAnchors({0, 1}, {0, 1});
      side->SetPivot({0, 1});
      side->SetOffsets({MARGIN, -SIDE_HEIGHT}, {MARGIN + SIDE_WIDTH, 0});
      tabs->SetAnchors({0, 0}, {1, 1});
      // The side column ends at MARGIN + 720 and the tabs begin at 2 * MARGIN + 720, which leaves
      // one MARGIN between them.
      tabs->SetOffsets({2 * MARGIN + SIDE_WIDTH, GAP}, {-MARGIN, 0});
    } else {
      side->SetAnchors({0, 1}, {1, 1});
      side->SetPivot({0.5f, 1});
      side->SetOffsets({MARGIN, -SIDE_HEIGHT}, {-MARGIN, 0});
      tabs->SetAnchors({0, 0}, {1, 1});
      // The top edge lies SIDE_HEIGHT + GAP below the parent's, so the tabs start one GAP under
      // the player's column.
      tabs->SetOffsets({MARGIN, GAP}, {-MARGIN, -SIDE_HEIGHT - GAP});
    }
    ui::MarkLayoutDirty();
  }

 private:
  Vec2 laidOutFor{-1};
};

// A layout of the page's view, shown by its type.
ui::Node PageLayout(ui::Node parent, std::string name, LayoutType type, LayoutViewOld& view) {
  auto node = parent.Child(std::move(name));
  node.Free().Fill();
  // The canvas group is registered under its type, which is how SetActiveLayout can find it. The
  // layouts overlap, each filling the same area.
  view.layouts.push_back({type, node.With<ui::CanvasGroup>()});
  return node;
}

// A tab body filling the space under the strip.
ui::Node TabBodyNode(ui::Node bodies, std::string name) {
  // The four bodies lie on top of each other; their canvas groups decide which one is seen.
  auto node = bodies.Child(std::move(name));
  node.Free().Fill();
  return node;
}

}  // namespace

void ProfilePage::Build(ui::Node content) {
  // Under the header's strip, over the whole screen.
  content.Panel("Backdrop", palette::BACKGROUND).Fill();
  auto area = content.Child("Area");
  area.Anchor({0, 0}, {1, 1});
  // The area stops HEADER_SPACE short of the top, while the backdrop above still fills the whole
  // content.
  area.GetRect()->SetOffsets({0, 0}, {0, -tabs_layout::HEADER_SPACE});
  layoutView = area.With<LayoutViewOld>();

  auto ready = PageLayout(area, "Ready", LayoutType::Ready, *layoutView);
  auto side = ready.Column("Side", {.gap = GAP, .stretch = true});
  auto tabsColumn = ready.Column("Tabs", {.gap = GAP, .stretch = true});
  // Sits on the ready node because it measures its own owner's rect, and both columns are children
  // of that node.
  auto split = ready.With<ProfileSplit>();
  split->side = side.GetRect();
  split->tabs = tabsColumn.GetRect();

  // The player: icon, name and reputation.
  auto card = Card(side, "Player");
  card.Size(-1, CARD_HEIGHT).Flex(-1, 0);
  auto row = card.Row("Row", {.gap = GAP, .padding = ui::Padding::Sides(28, 26), .align = ui::Align::Left,
                              .stretch = false});
  row.Free().Fill();
  // A corner radius of half the size, 84 of 168, makes the square frame a circle.
  auto frame = row.Panel("IconFrame", palette::RAISED, RoundedSprite(ICON_SIZE / 2));
  frame.Size(ICON_SIZE, ICON_SIZE);
  IconLabel(frame, "Placeholder", Icon::Car, 80, palette::MUTED).Free().Fill()->SetRaycastTarget(false);
  auto icon = frame.Child("Icon");
  icon.Free().Fill(10);
  playerIconWidget = icon.With<PlayerIconWidget>();
  playerIconWidget->image = icon.With<ui::Image>();
  // Fully transparent at first, so the car placeholder beneath is seen while there is no picture.
  playerIconWidget->image->SetColor(Color::White().WithAlpha(0));
  playerIconWidget->image->SetRaycastTarget(false);
  auto spinner = LoadingSpinner(frame, "Spinner", 18);
  spinner.Free().Fill();
  spinner.Obj()->SetActive(false);
  playerIconWidget->spinner = spinner.Obj();
  auto names = row.Column("Names", {.gap = 8, .stretch = true}).Flex(1);
  auto name = names.Literal("Name", "", theme::Sized(HeadingStyle(), 58, palette::TEXT, HAlign::Left)).Size(-1, 80);
  // A long name shrinks from 58 down to 34 to fit its line.
  name->SetAutoSize(true, 34, 58);
  textPlayerName = name->Owner().Add<TextLocalized>();
  auto reputation = names.Row("Reputation", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  reputation.Size(-1, 60);
  IconLabel(reputation, "Icon", Icon::Star, 48, palette::ACCENT);
  textCareerPoints = reputation.Literal("Points", "0", theme::Sized(HeadingStyle(), 46, palette::TEXT, HAlign::Left))
                         .Size(300, 60);

  // On to the card, the perks and the editor.
  auto buttons = side.Row("Buttons", {.gap = GAP, .expand = true});
  buttons.Size(-1, BUTTON_HEIGHT).Flex(-1, 0);
  // Three to the column's width, in either shape.
  constexpr float BUTTON_MIN = 200;
  // In landscape the three minimum widths take 600 of the column's 720, which leaves 120 for the
  // two gaps. Raising BUTTON_MIN or adding a button has to stay within that.
  PrimaryButton(buttons, "PlayerCard", "PROFILE_PLAYER_CARD", Bind(&ProfilePage::OnClick_OpenPlayerCard))
      .Flex(1)
      .MinSize(BUTTON_MIN, BUTTON_HEIGHT);
  QuietButton(buttons, "ActivePerks", "PROFILE_ACTIVE_PERKS", Bind(&ProfilePage::OnClick_OpenActivePerks))
      .Flex(1)
      .MinSize(BUTTON_MIN, BUTTON_HEIGHT);
  QuietButton(buttons, "EditPlayer", "PROFILE_EDIT", Bind(&ProfilePage::OnClick_EditPlayer))
      .Flex(1)
      .MinSize(BUTTON_MIN, BUTTON_HEIGHT);

  // The tab strip over the four bodies, one shown at a time.
  tabGroup = TabGroup::Create(tabsColumn, "TabStrip");
  // Has to be set before the page's Initialize calls GenerateTab. Each tab gets the same base id
  // here, and Initialize then passes its own suffix to SetButtonId.
  tabGroup->protoTabItem = [](ui::Node parent) {
    auto tab = TabGroup::ThemeTab(parent);
    tab->buttonData->buttonId = std::string(ButtonIds::Dynamic::PROFILE_TAB);
    ui::Node(tab->OwnerRef()).MinSize(150, BUTTON_HEIGHT);
    return tab;
  };
  auto bodies = tabsColumn.Child("Bodies");
  bodies.Flex(-1, 1);

  // The reputation: the reward track (when the career screens plug it in) under the player's points.
  auto repBody = TabBodyNode(bodies, "ReputationBody");
  // The indices 0 to 3 used here and below are the values of ProfileTabs, because TabBody and
  // OpenTab use the value as the index. This body is the plain base class, whose OnShow and
  // OnClose do nothing.
  tabCanvases[0] = repBody.With<ProfileTabView>();
  auto repColumn = repBody.Column("Column", {.gap = GAP, .stretch = true});
  repColumn.Free().Fill();
  auto points = Card(repColumn, "Points");
  points.Size(-1, 200).Flex(-1, 0);
  auto pointsRow = points.Row("Row", {.gap = GAP, .padding = ui::Padding::Sides(36, 20), .align = ui::Align::Center,
                                      .stretch = false});
  pointsRow.Free().Fill();
  IconLabel(pointsRow, "Icon", Icon::Star, 110, palette::ACCENT);
  auto pointsText = pointsRow.Column("Text", {.gap = 0, .align = ui::Align::Left, .stretch = false});
  pointsText.Size(520, 150);
  textTrackPoints = pointsText.Literal("Value", "0", theme::Sized(HeadingStyle(), 84, palette::TEXT, HAlign::Left))
                        .Size(520, 96);
  pointsText.Text("Caption", "PROFILE_REPUTATION_POINTS", theme::Sized(CaptionStyle(), 34, palette::MUTED, HAlign::Left))
      .Size(520, 50);
  auto track = repColumn.Child("Track");
  track.Flex(-1, 1);
  careerTrackContainer = track.Obj();
  // The maker is read once, while the page is built: a track plugged in later reaches only pages
  // built after that. Without one, scroller stays empty and the page skips it.
  if (reputationTrackMaker) scroller = reputationTrackMaker(track);

  // The licence and gear views are kept twice: the array is for opening and closing, the typed
  // fields for RefreshState and previewObjects.
  licenseView = LicenseTabView::Create(TabBodyNode(bodies, "LicenseBody"));
  tabCanvases[1] = licenseView;
  gearView = GearTabView::Create(TabBodyNode(bodies, "GearBody"));
  tabCanvases[2] = gearView;
  tabCanvases[3] = MentorsTabView::Create(TabBodyNode(bodies, "MentorsBody"));
  // Each slot must be filled by now, as the loop uses the bodies unchecked. All start hidden, and
  // OpenTab reveals one.
  for (auto& body : tabCanvases) CanvasGroupExtension::Ext_SetVisiblity(*body->CanvasGroup(), false);

  auto loading = PageLayout(area, "Loading", LayoutType::Loading, *layoutView);
  auto loadingColumn = loading.Column("Column", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  loadingColumn.Free().Anchor(ui::Align::Center).Size(700, 240);
  LoadingSpinner(loadingColumn, "Spinner", 32).Size(200, 80);
  Caption(loadingColumn, "Text", "PROFILE_LOADING").Size(700, 80);

  // Shown when the identity comes back null. Retry returns to the loading layout and asks the
  // handler again.
  auto error = PageLayout(area, "Error", LayoutType::Error, *layoutView);
  auto errorColumn = error.Column("Column", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  errorColumn.Free().Anchor(ui::Align::Center).Size(760, 420);
  theme::Body(errorColumn, "Text", "PROFILE_LOAD_FAILED").Size(760, 100);
  PrimaryButton(errorColumn, "Retry", "GENERAL_RETRY", Bind(&ProfilePage::OnClick_Retry)).Size(460, BUTTON_HEIGHT);
  QuietButton(errorColumn, "Close", "GENERAL_CLOSE", Bind(&ProfilePage::OnClick_Close)).Size(460, BUTTON_HEIGHT);
  // Comes last, when all three layouts are registered in the view.
  layoutView->SetActiveLayout(LayoutType::Loading);
}

}  // namespace dravik
