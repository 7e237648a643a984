/*
 * Builds the career page's object tree in code and hands the parts to the components that drive
 * them. CareerPage::Build makes the fixed frame once: map view, selection ring, progress marker,
 * outline, loading sign and mission sheet. Episode blocks are made later by BuildEpisodeBlock,
 * which lays the road and calls BuildBadge for each mission; both take positions from BadgePlace,
 * so dots and badges line up. Parts that depend on state mostly start hidden or empty, and text
 * with a fixed wording is set here.
 */
#include <cmath>

#include "career/map/career_page.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/tabs/main_tabs_layout.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float BADGE = 230;          // badge diameter
constexpr float MISSION_STEP = 330;   // vertical distance between badges
// Room kept above an episode's first badge; the banner takes 220 of it.
constexpr float EPISODE_HEADER = 260;
constexpr float SWING = 250;          // how far the road swings left and right
constexpr float SHEET_HEIGHT = 860;

constexpr Color COMPLETED = Color::Rgb(0x2f8f5b);
constexpr Color LOCKED = Color::Rgb(0x3a4556);
constexpr Color UNCLAIMED = Color::Rgb(0xf2b01e);
constexpr Color ROAD = Color::Rgb(0x2a3444);

// Where badge m of an episode stands: the road swings from side to side as it climbs down the map.
Vec2 BadgePlace(size_t m) {
  // With these constants badge 0 stands at about (141, -415), badge 1 at (186, -745) and badge 2
  // at (-189, -1075). The -415 is the header's 260, a gap of 40 and half a badge. Places are
  // relative to the episode's missions container, y growing upwards.
  return {SWING * std::sin(static_cast<float>(m) * 1.7f + 0.6f), -(EPISODE_HEADER + 40 + BADGE * 0.5f) -
                                                                      static_cast<float>(m) * MISSION_STEP};
}

// A corner radius of half the size makes the panel round. It is anchored to its parent's middle,
// so a later At counts from there.
Ref<Object> Circle(ui::Node parent, std::string name, float size, Color color) {
  auto c = parent.Panel(std::move(name), color, RoundedSprite(size / 2));
  c.Free().Anchor(ui::Align::Center).Size(size, size);
  return c.Obj();
}

}  // namespace

void CareerPage::Build(ui::Node content) {
  // A dark map under the header, scrolling from the first episode down to the last.
  auto backdrop = content.Panel("Backdrop", palette::BACKGROUND);
  backdrop.Fill();
  auto view = content.Child("Map");
  view.Anchor({0, 0}, {1, 1}).Pivot(0.5f, 0.5f);
  // The view gives up HEADER_SPACE at the top, so the map isn't laid out under the header.
  view.Offsets({0, 0}, {0, -tabs_layout::HEADER_SPACE});
  // A clear panel gives drags that start between badges something to land on within the view.
  view.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  view.With<ui::RectMask>();
  scrollRect = view.With<ui::ScrollView>();
  scrollRect->movementType = ui::MovementType::Elastic;
  // The gap must stay 0: the road out of an episode's last badge is aimed into the next block as
  // if the two touched.
  auto map = ScrollColumn(view, scrollRect, {.gap = 0, .padding = ui::Padding::Sides(0, 40), .stretch = true});
  // One group over the whole map lets the page hide it and shut off its touches together while the
  // blocks are being bound.
  episodeContainer = map.With<ui::CanvasGroup>();
  mapContent = map;
  culling = view.With<CareerScrollView>();
  culling->scrollRect = scrollRect;
  scrollRect->onValueChanged += dravik::Bind(culling.Get(), [c = culling](Vec2) {
    if (c) c->OnScrollViewUpdate();
  });

  // The ring over the chosen badge and the marker of the player's place; both move between blocks.
  auto selector = Circle(map, "Selector", BADGE + 56, palette::TEXT.WithAlpha(0.9f));
  // The ring is 56 wider than a badge, so 28 shows all round; the marker is 110 wider and shows
  // 55. Both wait hidden until the page gives them a badge.
  missionSelector = selector->Add<UIMissionSelector>();
  selector->SetActive(false);
  auto mask = Circle(map, "ProgressMask", BADGE + 110, palette::ACCENT.WithAlpha(0.18f));
  // Both only mark; the touch goes to the badge beneath.
  selector->Get<ui::Image>()->SetRaycastTarget(false);
  mask->Get<ui::Image>()->SetRaycastTarget(false);
  progressMask = mask;
  mask->SetActive(false);

  // The map's outline: an accent frame along the view's edges that swells in while a mission is chosen.
  auto outline = view.Child("MapOutline");
  outline.Fill();
  auto frame = outline.Child("Frame");
  frame.Fill();
  constexpr float EDGE = 10;
  // Each pair is a bar's lower and upper anchor, in the order top, bottom, left, right. The pivots
  // chosen below rely on that order.
  const std::pair<Vec2, Vec2> edges[] = {{{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
  for (size_t i = 0; i < 4; ++i) {
    auto bar = frame.Panel(fmt::format("Edge{}", i), palette::ACCENT.WithAlpha(0.85f));
    bar.Anchor(edges[i].first, edges[i].second);
    bool across = i < 2;
    // The pivot lies on the edge itself, so the bar's thickness grows into the view and not out of
    // it.
    Vec2 pivot = i == 0 ? Vec2(0.5f, 1) : i == 1 ? Vec2(0.5f, 0) : i == 2 ? Vec2(0, 0.5f) : Vec2(1, 0.5f);
    bar.Pivot(pivot.x, pivot.y);
    // The anchors already stretch the bar along its edge; the size delta adds nothing there and
    // sets only the thickness of 10.
    bar.GetRect()->SetSizeDelta(across ? Vec2(0, EDGE) : Vec2(EDGE, 0));
    bar.GetRect()->SetAnchoredPosition({0, 0});
    bar.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  }
  // Only the inner frame is switched off. The controller and its animator sit on the outline
  // object above it, which stays active.
  frame.Obj()->SetActive(false);
  mapOutlineController = outline.With<MapOutlineController>();
  mapOutlineController->animator = outline.With<Animator>();
  mapOutlineController->animator->SetController(MapOutlineController::MakeController());

  // Hangs on the page's content and not on the map, whose group is fully transparent while this
  // sign has to be seen.
  auto loading = content.Column("Loading", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  loading.Free().Anchor(ui::Align::Center).Size(600, 260);
  IconLabel(loading, "Spinner", Icon::Settings, 120, palette::ACCENT).Size(140, 140);
  Caption(loading, "Text", "CAREER_LOADING");
  rootLoading = loading.Obj();

  // The mission sheet rises from the bottom over the map.
  auto sheetRoot = content.Child("MissionView");
  sheetRoot.Fill();
  popoverPage = sheetRoot.With<CareerMissionView>();
  popoverPage->Build(sheetRoot);
}

// Makes one episode's block with its banner, road and badges. The number counts from 1 and becomes
// the id by which the page finds the block again.
Ref<UIEpisodeBlock> CareerPage::BuildEpisodeBlock(int32_t number, size_t missions) {
  auto blockNode = mapContent.Child("Episode" + std::to_string(number));
  // Five missions give 260 + 80 + 5 * 330 = 1990. The last badge's middle is then about 1735 down
  // and its reward row ends near 1940, still inside the block.
  float height = EPISODE_HEADER + 80 + static_cast<float>(missions) * MISSION_STEP;
  blockNode.Size(-1, height);
  auto block = blockNode.With<UIEpisodeBlock>();
  block->id = number;
  block->canvasGroup = blockNode.With<ui::CanvasGroup>();

  // The episode's banner: its number, title and subtitle on a slanted accent strip.
  auto banner = Card(blockNode, "Banner", palette::PANEL);
  banner.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -20);
  // The banner runs from 20 to 240 below the block's top, inset by MARGIN on both sides.
  banner.Offsets({MARGIN, -20 - EPISODE_HEADER + 40}, {-MARGIN, -20});
  auto strip = banner.Panel("Strip", palette::ACCENT, RoundedSprite(14));
  strip.Free().Anchor({0, 0}, {0, 1}).Pivot(0, 0.5f);
  strip.Offsets({0, 0}, {18, 0});
  auto lines = banner.Column("Lines", {.gap = 6, .padding = ui::Padding::Sides(56, 28), .stretch = true});
  lines.Free().Fill();
  auto numberText = lines.Text("Number", "", Sized(CaptionStyle(), 34, palette::ACCENT));
  block->textNumber = numberText;
  // The number goes in as a text key of its own, such as CAREER_NUMBER_3, so that it is localized
  // along with the format around it.
  numberText->Owner().Add<TextLocalized>()->SetFormat("CAREER_EPISODE_NUMBERED_FORMAT",
                                                      {"CAREER_NUMBER_" + std::to_string(number)});
  block->textTitle = lines.Text("Title", "", Sized(HeadingStyle(), 62));
  block->textSubtitle = lines.Text("Subtitle", "", Sized(BodyStyle(), 38, palette::MUTED));

  auto container = blockNode.Child("Missions");
  // A 10 by 10 box at the block's top centre serves only as an origin. Dots and badges hang far
  // outside it, so it must not clip them, and the page moves the progress marker into it to share
  // their coordinates.
  container.Free().Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).Size(10, 10).At(0, 0);
  block->missionContainer = container.Obj();
  // The road: dots from each badge to the next, and on to the next episode.
  for (size_t m = 0; m + 1 <= missions; ++m) {
    auto from = BadgePlace(m);
    // The last badge has no successor here, so its road aims at the middle line, 130 below the
    // block's bottom edge. With five missions that is y = -2120, and the fifth dot lies about 66
    // inside the next block.
    auto to = m + 1 < missions ? BadgePlace(m + 1) : Vec2(0, -height - EPISODE_HEADER * 0.5f);
    if (m + 1 == missions && static_cast<size_t>(number) == 0) break;
    // Five dots at sixths of the way; both ends are left out because badges stand there. Between
    // badges 0 and 1 the third dot is halfway, at about (164, -580).
    for (int d = 1; d < 6; ++d) {
      float t = static_cast<float>(d) / 6.0f;
      auto dot = container.Panel("Road", ROAD, RoundedSprite(13));
      dot.Free().Anchor(ui::Align::Center).Size(26, 26).At(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
  }
  // The badges come after the whole road, which makes them later siblings of the dots.
  for (size_t m = 0; m < missions; ++m) BuildBadge(container, static_cast<int32_t>(m) + 1, m);
  return block;
}

// The number is the label and the id, counted from 1; the index, counted from 0, only picks the
// place on the road.
Ref<UIMissionBlock> CareerPage::BuildBadge(ui::Node container, int32_t number, size_t index) {
  auto place = BadgePlace(index);
  auto node = container.Child("Mission" + std::to_string(number));
  node.Free().Anchor(ui::Align::Center).Size(BADGE, BADGE).At(place.x, place.y);
  // The badge's own touch area, under its drawn parts (clear once the button has shown its state).
  auto hit = node.With<ui::Image>();
  auto badge = node.With<UIMissionBlock>();
  badge->id = number;
  // The badge gets its palette and parts here and does its own painting for each state, so a new
  // state colour has to be supplied in this list too.
  auto& g = badge->badgeGraphics;
  g.completed = COMPLETED;
  g.active = palette::ACCENT;
  g.locked = LOCKED;
  g.unclaimed = UNCLAIMED;
  g.claiming = UNCLAIMED.WithAlpha(0.7f);
  g.selectedActive = Color::Rgb(0xff9a4a);
  g.selectedDisabled = Color::Rgb(0x55627a);

  g.glow = Circle(node, "Glow", BADGE + 70, palette::ACCENT.WithAlpha(0.3f));
  auto shadow = Circle(node, "Shadow", BADGE, Color(0, 0, 0, 0.45f));
  ui::Node(shadow).At(0, -12);
  g.shadowCanvas = shadow->Add<ui::CanvasGroup>();
  auto face = Circle(node, "Background", BADGE, LOCKED);
  g.background = face->Get<ui::Image>();
  auto rim = Circle(node, "Tip", BADGE - 36, Color(1, 1, 1, 0.12f));
  // The tip is left empty, so the rim isn't reachable through badgeGraphics and keeps its faint
  // white whatever the state.
  g.backgroundTip = Ref<ui::Image>();
  (void)rim;
  // Literal takes the string as it is, while Text takes a localization key; a plain digit needs no
  // key.
  auto numberText = ui::Node(face).Literal("Number", std::to_string(number), Sized(HeadingStyle(), 104)).Free().Fill();
  numberText->SetAlign(HAlign::Center);
  badge->bigNumber = numberText;

  // The state's mark sits on the badge's lower right.
  auto markFor = [&](const char* name, Icon icon, Color color) {
    auto mark = Circle(node, name, 84, color);
    // The three marks share one spot, about 83 right of and 78 below the badge's middle, so two
    // shown together would lie on top of each other.
    ui::Node(mark).At(BADGE * 0.36f, -BADGE * 0.34f);
    IconLabel(ui::Node(mark), "Icon", icon, 48, palette::TEXT).Free().Fill();
    mark->SetActive(false);
    return mark;
  };
  g.iconLock = markFor("Lock", Icon::Lock, palette::SUNKEN);
  g.iconCheck = markFor("Check", Icon::Check, palette::GOOD);
  g.iconPlay = markFor("Play", Icon::Play, palette::SUNKEN);

  // The first reward waiting behind the win, under the badge.
  auto rewardRow = node.Row("Reward", {.align = ui::Align::Center, .stretch = false});
  rewardRow.Free().Anchor(ui::Align::Center).Size(BADGE + 120, 76).At(0, -BADGE * 0.5f - 52);
  g.rewardLayout = RewardChip::Build(rewardRow, "Chip", 72);
  // The chip's root is widened to the whole row, so switching the chip off through its root takes
  // the row with it.
  g.rewardLayout.root = rewardRow.Obj();
  g.rewardSlot = Circle(node, "RewardSlot", 56, palette::GOOD.WithAlpha(0.6f));
  ui::Node(g.rewardSlot).At(0, -BADGE * 0.5f - 44);
  g.rewardSlot->SetActive(false);

  // Collecting a won reward.
  auto collect = Card(node, "Collect", UNCLAIMED);
  // Only a drawn label: it has no click handler of its own. The claim starts from the badge's
  // button, through OnClick_Select.
  collect.Free().Anchor(ui::Align::Center).Size(260, 84).At(0, -BADGE * 0.5f - 60);
  collect.Text("Label", "CAREER_COLLECT", Sized(ButtonStyle(), 40, palette::SUNKEN))
      .Free()
      .Fill()
      ->SetAlign(HAlign::Center);
  g.collectButton = collect.Obj();
  g.collectButton->SetActive(false);
  auto spin = IconLabel(ui::Node(face), "Spinner", Icon::Settings, 90, palette::SUNKEN).Free().Fill();
  g.spinner = spin->OwnerRef();
  g.spinner->SetActive(false);

  // "Next race" over the active badge.
  auto tag = Card(node, "Title", palette::TEXT);
  tag.Free().Anchor(ui::Align::Center).Size(300, 72).At(0, BADGE * 0.5f + 40);
  auto tagText = tag.Text("Label", "CAREER_NEXT_RACE", Sized(ButtonStyle(), 36, palette::BACKGROUND)).Free().Fill();
  tagText->SetAlign(HAlign::Center);
  badge->title = tag.Obj();
  badge->title->SetActive(false);

  auto button = node.With<ui::Button>();
  // With colours off the button has no tint to put on the touch image, which must stay clear. A
  // press shows by scale instead: at 0.92 the badge shrinks from 230 to about 212.
  button->useColors = false;
  hit->SetColor(Color(0, 0, 0, 0));
  button->pressScale = 0.92f;
  *button->onClick += dravik::Bind(badge.Get(), &UIMissionBlock::OnClick_Select);
  badge->button = node.With<UIButtonData>();
  // The badges share this one id and are flagged as dynamic, so the id alone doesn't tell which
  // mission was pressed.
  badge->button->buttonId = std::string(ButtonIds::Dynamic::CAREER_MISSION);
  badge->button->isDynamic = true;
  return badge;
}

// Lays out the sheet and fills the component's public parts. Nothing here knows a mission: names,
// numbers and car details are created empty.
void CareerMissionView::Build(ui::Node root) {
  // Unlike the marks on the map, the shade is left as a touch target, so it lies between the
  // finger and the badges while the sheet is open.
  auto shade = root.Panel("Shade", palette::DIMMER.WithAlpha(0.35f));
  shade.Fill();
  auto sheet = Card(root, "Sheet", palette::PANEL);
  sheet.Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0);
  // Anchored to the bottom edge with a margin of 24, the sheet's top lies at 24 + 860 = 884.
  sheet.Offsets({24, 24}, {-24, 24 + SHEET_HEIGHT});
  auto column = sheet.Column("Column", {.gap = GAP, .padding = ui::Padding::All(MARGIN), .stretch = true});
  column.Free().Fill();

  // Episode and race number, and the close button.
  auto top = column.Row("Top", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, BUTTON_HEIGHT);
  auto numbers = top.Column("Numbers", {.gap = 4, .stretch = true}).Flex(1);
  // The text starts with an empty key, and the field keeps the TextLocalized added beside it,
  // which is the part to change when a mission is bound.
  episodeText = numbers.Text("Episode", "", Sized(CaptionStyle(), 36, palette::ACCENT))->Owner().Add<TextLocalized>();
  missionText = numbers.Text("Race", "", Sized(HeadingStyle(), 64))->Owner().Add<TextLocalized>();
  IconButton(top, "Close", Icon::Close, Bind([this] { OnClick_Close(); }));

  // The opponent: portrait, name, car and power.
  auto rival = column.Row("Opponent", {.gap = GAP * 1.5f, .align = ui::Align::Left, .stretch = false});
  rival.Size(-1, 220);
  auto portrait = rival.Panel("Portrait", palette::SUNKEN, RoundedSprite(110));
  portrait.Size(220, 220);
  // The trophy fills the portrait's disc and is made before the picture, which covers the same
  // disc but for a margin of 10.
  opponentInitial = IconLabel(portrait, "Mark", Icon::Trophy, 110, palette::ACCENT).Free().Fill();
  auto picture = portrait.Add<ui::RawImage>("Picture").Free().Fill(10);
  opponentImage = picture;
  auto facts = rival.Column("Facts", {.gap = 8, .stretch = true}).Flex(1);
  Caption(facts, "VersusLabel", "CAREER_OPPONENT");
  opponentName = facts.Text("Name", "", Sized(HeadingStyle(), 56))->Owner().Add<TextLocalized>();
  auto carLine = facts.Row("Car", {.gap = 16, .align = ui::Align::Left, .stretch = false});
  carLine.Size(-1, 60);
  auto tier = carLine.Panel("Class", palette::ACCENT, RoundedSprite(14));
  tier.Size(60, 52);
  carClass = tier.Literal("Text", "", Sized(ButtonStyle(), 36)).Free().Fill();
  carClass->SetAlign(HAlign::Center);
  carName = carLine.Text("Name", "", Sized(BodyStyle(), 40))->Owner().Add<TextLocalized>();
  auto powerLine = facts.Row("Power", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  powerLine.Size(-1, 56);
  IconLabel(powerLine, "Icon", Icon::Bolt, 44, palette::ACCENT);
  powerLine.Text("Label", "CAREER_POWER", Sized(CaptionStyle(), 36));
  carPower = powerLine.Literal("Value", "", Sized(ButtonStyle(), 40));

  // The rewards; the first chip is the prototype the others are cloned beside.
  auto rewards = column.Column("Rewards", {.gap = 10, .stretch = true});
  Caption(rewards, "Label", "CAREER_REWARDS");
  auto chips = rewards.Row("Chips", {.gap = 16, .align = ui::Align::Left, .stretch = false});
  chips.Size(-1, 84);
  // The root is the whole section and not just the row of chips, so hiding it hides the caption as
  // well.
  rewardRoot = rewards.Obj();
  rewardLayout = RewardChip::Build(chips, "Prototype", 84);

  // Fuel, the dialogue and the race.
  auto bottom = column.Row("Actions", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  bottom.Size(-1, 150);
  auto fuel = bottom.Row("Fuel", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  fuel.Size(220, 150);
  IconLabel(fuel, "Icon", Icon::Fuel, 64, palette::ACCENT);
  // The dash and the "/?" stand in the display until real amounts are written over them.
  textFuelAmount = fuel.Literal("Amount", "-", Sized(HeadingStyle(), 56));
  textFuelMax = fuel.Literal("Max", "/?", Sized(BodyStyle(), 40));
  fuelDisplay = fuel.Obj();
  auto free = bottom.Panel("NoFuel", palette::GOOD.WithAlpha(0.25f), RoundedSprite(20));
  // As wide as the fuel display, so when either one is shown in place of the other the race button
  // keeps its width.
  free.Size(220, 110);
  free.Text("Text", "CAREER_NO_FUEL_NEEDED", Sized(CaptionStyle(), 32, palette::GOOD))
      .Free()
      .Fill(8)
      ->SetAlign(HAlign::Center);
  noFuelRequirementIndicator = free.Obj();
  auto dialog = IconButton(bottom, "Dialog", Icon::Play, Bind([this] { OnClick_PlayDialog(); }));
  dialogButton = dialog->OwnerRef();
  auto race =
      PrimaryButton(bottom, "RaceButton", "CAREER_RACE", Bind([this] { OnClick_Race(); })).Size(-1, 150).Flex(1);
  raceButton = race;
  // A child of the race button, pinned 30 in from its right end and kept out of the flow, so
  // showing it doesn't move the label.
  auto loading = IconLabel(race, "Loading", Icon::Settings, 80, palette::TEXT)
                     .Free()
                     .Anchor(ui::Align::Right)
                     .Size(100, 100)
                     .At(-30, 0);
  buttonLoadingRoot = loading->OwnerRef();

  // A locked mission lies under a dimmer with its lock.
  auto lockedCover = sheet.Panel("Dimmer", palette::PANEL.WithAlpha(0.0f));
  lockedCover.Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0);
  lockedCover.Offsets({0, 0}, {0, 200});
  auto lockRow = lockedCover.Row("Row", {.gap = 16, .align = ui::Align::Center, .stretch = false});
  lockRow.Free().Fill();
  IconLabel(lockRow, "Icon", Icon::Lock, 64, palette::MUTED);
  lockRow.Text("Text", "CAREER_WIN_EARLIER", Sized(BodyStyle(), 40, palette::MUTED));
  dimmer = lockedCover.Obj();

  auto floater = sheet.Panel("FuelFloater", palette::ACCENT, RoundedSprite(30));
  floater.Free().Anchor(ui::Align::Top).Size(200, 76).At(0, 40);
  auto floatRow = floater.Row("Row", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  floatRow.Free().Fill();
  IconLabel(floatRow, "Icon", Icon::Fuel, 44, palette::TEXT);
  // A fixed text that no field refers to; only the floater as a whole is switched, and it starts
  // hidden.
  floatRow.Literal("Text", "-1", Sized(ButtonStyle(), 40));
  fuelFloater = floater.Obj();
  fuelFloater->SetActive(false);
}

}  // namespace dravik
