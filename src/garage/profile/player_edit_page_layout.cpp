/*
 * Builds the widgets of the name and icon editor and keeps the handles in the page's fields,
 * through which its other methods reach them. Build puts a loading column and an editor column
 * into one dialog and leaves the editor inactive, so the spinner shows first. In the editor, two
 * toggles are paired with the name section and the icon section. No icon cell is made here:
 * IconCell is stored as a factory, to be called with a parent node once the icons are known.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/profile/player_edit_page.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float CELL = 196;
constexpr float SECTION_HEIGHT = 640;

// One icon: its picture on a dark tile, dimmed with a padlock while locked.
Ref<UIPlayerEditIcon> IconCell(ui::Node grid) {
  // Created inactive and returned that way, so whoever makes a cell through protoIcon has to
  // activate it.
  auto cell = ui::Node(Object::CreateInactive("Icon", grid.Obj()));
  cell.Size(CELL, CELL);
  auto item = cell.With<UIPlayerEditIcon>();
  item->canvas = cell.With<ui::CanvasGroup>();
  item->bg = cell.With<ui::Image>();
  item->bg->SetSprite(RoundedSprite(36));
  item->bg->SetType(ui::ImageType::Sliced);
  item->bg->SetColor(Color(0, 0, 0, 1));
  item->button = cell.With<ui::Button>();
  item->button->targetGraphic = item->bg;
  item->button->useColors = false;
  // With the colours off, the press shows as a shrink to 94 percent: 196 units become about 184.
  item->button->pressScale = 0.94f;
  auto picture = cell.Child("Picture");
  picture.Free().Fill(18);
  // The picture takes no pointer hits, nor does the padlock below, which leaves them to the tile,
  // the button's target graphic.
  picture.With<ui::Image>()->SetRaycastTarget(false);
  auto spinner = LoadingSpinner(cell, "Spinner", 16);
  spinner.Free().Fill();
  spinner.Obj()->SetActive(false);
  item->icon = picture.With<StreamedIcon>();
  item->icon->spinner = spinner.Obj();
  auto lock = IconLabel(cell, "Lock", Icon::Lock, 72, palette::TEXT);
  lock.Free().Fill();
  lock->SetRaycastTarget(false);
  item->lockImage = lock.Obj();
  lock.Obj()->SetActive(false);
  return item;
}

}  // namespace

void PlayerEditPage::Build(ui::Node content) {
  auto card = Dialog(content, "PROFILE_EDIT_TITLE");

  auto loading = card.Column("Loading", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  loading.Size(-1, 260);
  LoadingSpinner(loading, "Spinner", 32).Size(200, 80);
  layoutLoading = loading.Obj();

  auto editor = card.Column("Editor", {.gap = GAP, .stretch = true});
  layoutTabs = editor.Obj();
  std::vector<std::string> keys{"PROFILE_EDIT_TAB_NAME", "PROFILE_EDIT_TAB_ICON"};
  auto strip = theme::Tabs(editor, "Sections", keys, {});
  auto toggles = strip->Toggles();

  // The name: the field with the accept button beside it while a new name waits, and what the server
  // said beneath.
  auto name = editor.Column("Name", {.gap = GAP, .stretch = true});
  GiveUpHeight(name, SECTION_HEIGHT);
  Caption(name, "Hint", "PROFILE_EDIT_NAME_HINT").Size(-1, 80).MinSize(-1, 70);
  auto entry = name.Row("Entry", {.gap = GAP, .align = ui::Align::Left, .stretch = true});
  entry.Size(-1, BUTTON_HEIGHT).MinSize(-1, BUTTON_HEIGHT).Flex(-1, 0);
  auto field = TextField(entry, "NameInput", "PROFILE_EDIT_NAME_PLACEHOLDER").Flex(1);
  inputNameChange = field;
  // A dot on the field's corner while the typed name is not sent.
  auto dot = field.Panel("Pending", palette::ACCENT, RoundedSprite(14));
  // Both anchors sit on the top right corner, and the offset pulls the dot 8 units left and down
  // from there.
  dot.Free().Anchor({1, 1}, {1, 1}).Size(28, 28).At(-8, -8);
  dot.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  buttonIcon = dot.Obj();
  buttonNameAccept = PrimaryButton(entry, "AcceptName", "PROFILE_EDIT_ACCEPT", Bind(&PlayerEditPage::OnClick_AcceptName))
                         .Size(280, BUTTON_HEIGHT)
                         .MinSize(280, BUTTON_HEIGHT)
                         .Flex(0);
  buttonSpinner = LoadingSpinner(entry, "Sending", 24).Size(120, BUTTON_HEIGHT).Obj();
  auto info = name.Text("Info", "", theme::Sized(BodyStyle(), 36, palette::TEXT, HAlign::Center)).Size(-1, 110).MinSize(-1, 90);
  textNameInfo = info->Owner().Add<TextLocalized>();

  // The icons: every icon of the game, the unlocked ones first.
  auto icons = editor.Column("Icon", {.gap = GAP, .stretch = true});
  auto list = List(icons, "Icons", SECTION_HEIGHT);
  auto grid = list.content.Grid("Grid", {.cell = {CELL, CELL}, .gap = {GAP, GAP}});
  iconParent = grid.Obj();
  protoIcon = IconCell;
  // The frame round the chosen icon: four accent bars just outside the tile.
  auto selector = grid.Child("Selector");
  // The negative inset puts the frame 10 units outside its parent on each side, so on a 196 tile
  // it measures 216.
  selector.Free().Fill(-10);
  constexpr float BAR = 10;
  struct Edge {
    const char* name;
    Vec2 min, max, size;
  };
  for (auto& e : {Edge{"Top", {0, 1}, {1, 1}, {0, BAR}}, Edge{"Bottom", {0, 0}, {1, 0}, {0, BAR}},
                  Edge{"Left", {0, 0}, {0, 1}, {BAR, 0}}, Edge{"Right", {1, 0}, {1, 1}, {BAR, 0}}}) {
    auto bar = selector.Panel(e.name, palette::ACCENT, RoundedSprite(4));
    bar.Anchor(e.min, e.max);
    // On an axis where the anchors meet, the pivot takes that edge, so the bar grows inward from
    // it. Top has x from 0 to 1 and y 1 to 1, which gives the pivot (0.5, 1): full width, 10 units
    // down from the frame's top. That fills just the margin outside the tile.
    bar.GetRect()->SetPivot({e.min.x == e.max.x ? e.min.x : 0.5f, e.min.y == e.max.y ? e.min.y : 0.5f});
    bar.GetRect()->SetSizeDelta(e.size);
    bar.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  }
  selectorIcon = selector.Obj();
  selectorPulse = selector.With<SelectorPulse>();

  // Paired by position, so the order of the keys above must stay name, then icon. With fewer than
  // two toggles the list stays empty.
  if (toggles.size() >= 2) tabs = {{toggles[0], name.Obj()}, {toggles[1], icons.Obj()}};
  buttonBadge = editor.Child("Badge").Obj();  // no badge choice yet
  buttonBadge->SetActive(false);

  QuietButton(card, "Close", "GENERAL_CLOSE", Bind(&PlayerEditPage::OnClick_Close));
  layoutTabs->SetActive(false);
}

}  // namespace dravik
