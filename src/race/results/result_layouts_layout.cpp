/*
 * Builds the reward cards of the race result screen out of UI nodes and fills the parts whose
 * number depends on data: reward tiles, durability rows and an event's tiers. Small helpers make
 * lines, labels and bars; block builders combine them, attach a view component to the block's node
 * and store refs to its texts and roots in it. BuildRewardLayouts puts the blocks on five cards,
 * all switched off, and hands back their layout components. Values that come with a race are left
 * empty here, so a card has to be shown and initialized through its layout afterwards.
 */
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "frontend/pages/mentor/mentor_dialog_item.h"
#include "frontend/widgets/hoover/resource_hoover.h"
#include "frontend/widgets/streamed_icon.h"
#include "frontend/widgets/value_slider.h"
#include "race/results/result_layouts.h"
#include "race/results/result_rewards.h"
#include "toolbox/time/time_utils.h"

namespace dravik {
namespace {
using namespace theme;

constexpr float REWARD_TILE_WIDTH = 270;
constexpr float REWARD_TILE_HEIGHT = 300;
constexpr float LINE_HEIGHT = 64;

// Makes an empty text and adds a TextLocalized to the same object, so the code that fills it can
// set a key with arguments, as the tier list does through SetFormat. Colour is still set on the
// text beneath, through TextComponent(). Wording that is fixed at build time uses Text with a key
// instead.
ui::Placed<TextLocalized> Label(ui::Node parent, std::string name, TextStyle style, HAlign align = HAlign::Left) {
  auto text = parent.Literal(std::move(name), "", std::move(style));
  text->SetAlign(align);
  return text->Owner().Add<TextLocalized>();
}

// One line of a block: a row of a fixed height, so that a label's wrapping cannot stretch it.
ui::Node Line(ui::Node parent, std::string name, float height = LINE_HEIGHT) {
  auto row = parent.Row(std::move(name), {.gap = 12, .align = ui::Align::Left});
  row.Size(-1, height).Flex(-1, 0);
  return row;
}

// A column that fills the layout card's content and grows with it.
ui::Node Section(ui::Node parent, std::string name) {
  return parent.Column(std::move(name), {.gap = 12, .stretch = true});
}

// A labelled value on one line: the label takes the room, the value stands at the right.
Ref<ui::Text> ValueLine(ui::Node parent, std::string name, std::string_view key, TextStyle valueStyle = BodyStyle()) {
  auto row = Line(parent, std::move(name));
  row.Text("Label", key, BodyStyle()).Flex(1)->SetAlign(HAlign::Left);
  auto value = row.Literal("Value", "", std::move(valueStyle));
  value->SetAlign(HAlign::Right);
  return value;
}

// A slider that only shows a count out of a maximum.
Ref<ValueSlider> ShownSlider(ui::Node parent, std::string name) {
  auto row = Line(parent, std::move(name), BUTTON_HEIGHT);
  auto slider = Slider(row, "Slider", 0, {}).Flex(1);
  slider->SetInteractable(false);
  // The knob is hidden because nothing can be dragged here. It is looked up by path, so renaming
  // the slider's children would leave it showing without an error.
  if (auto knob = slider->Owner().Find("Track/Knob")) knob->SetActive(false);
  auto value = row.Literal("Value", "", BodyStyle()).Size(180, -1);
  value->SetAlign(HAlign::Right);
  auto view = row.With<ValueSlider>();
  view->slider = slider;
  view->textValue = value;
  return view;
}

// An image that stays empty until its StreamedIcon loads a picture. The frame's size is fixed, so
// the layout does not shift when that happens, and the kept aspect fits the picture inside it: one
// twice as wide as high is drawn 260 by 130 in a 260 by 150 frame.
Ref<StreamedIcon> CarPicture(ui::Node parent, std::string name, float width, float height) {
  auto frame = parent.Child(std::move(name));
  frame.Size(width, height);
  auto image = frame.With<ui::Image>();
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return frame.With<StreamedIcon>();
}

// The waiting text stands beside the Items column and not in it, so clearing the items, as
// FillRewardTiles does with the node it gets, does not destroy the text.
Ref<UIResultsRewardsLayout> RewardsList(ui::Node parent) {
  auto column = parent.Column("Rewards", {.gap = GAP, .stretch = true});
  auto list = column.With<UIResultsRewardsLayout>();
  auto waiting = column.Text("Waiting", "MENU_RESULTS_WAITING", CaptionStyle());
  waiting->SetAlign(HAlign::Center);
  list->waitingRoot = waiting->OwnerRef();
  list->itemsRoot = column.Column("Items", {.gap = GAP, .stretch = true}).Obj();
  return list;
}

Ref<UIResultsVPDetailsItem> DetailsRow(ui::Node parent, std::string name) {
  auto row = Line(parent, std::move(name), 120);
  auto item = row.With<UIResultsVPDetailsItem>();
  item->textDetails = Label(row, "Details", BodyStyle()).Flex(1);
  auto points = HeadingStyle();
  points.color = palette::ACCENT;
  item->textPoints = row.Literal("Points", "", points);
  item->textPoints->SetAlign(HAlign::Right);
  return item;
}

// Builds under two parents: the summary box goes into the content column, the details panel into
// the overlay, which League sets to the card itself. The summary reaches the panel through
// detailsRoot. Both show a total, in two separate texts, so a change of the points has to update
// both.
Ref<UIResultsPoints> PointsBlock(ui::Node parent, ui::Node overlay) {
  auto box = parent.Panel("Points", palette::SUNKEN, RoundedSprite());
  box.With<ui::VerticalLayout>()->expandWidth = true;
  auto column = box.Column("Column", {.gap = 8, .padding = ui::Padding::All(GAP), .stretch = true});
  auto points = box.With<UIResultsPoints>();
  auto head = Line(column, "Head", 90);
  head.Text("Title", "MENU_RESULTS_VICTORY_POINTS", HeadingStyle()).Flex(1)->SetAlign(HAlign::Left);
  auto total = HeadingStyle();
  total.color = palette::ACCENT;
  points->textPointsTotal = head.Literal("Total", "", total);
  points->textPointsTotal->SetAlign(HAlign::Right);
  points->textPlacement = Label(column, "Placement", CaptionStyle());
  points->textBasePoints = ValueLine(column, "Base", "MENU_RESULTS_BASE_POINTS");
  points->textBonusPoints = ValueLine(column, "Bonus", "MENU_RESULTS_BONUS_POINTS");
  points->textStarPoints = ValueLine(column, "Stars", "MENU_RESULTS_STAR_POINTS");
  QuietButton(column, "Details", "MENU_RESULTS_DETAILS", points->Bind(&UIResultsPoints::OnClick_ToggleDetails));

  // The details lie over the whole layout card until closed.
  auto panel = overlay.Panel("PointsDetails", palette::RAISED, RoundedSprite());
  // Free takes the panel out of the card's vertical layout; otherwise it would be stacked below
  // the content as one more row.
  panel.Free().Fill();
  auto details = panel.With<UIResultsVPDetails>();
  details->root = panel.Obj();
  auto inside = panel.Column("Column", {.gap = GAP, .padding = ui::Padding::All(MARGIN), .stretch = true});
  inside.Fill();
  auto headRow = Line(inside, "Head", 90);
  headRow.Text("Title", "MENU_RESULTS_VICTORY_POINTS", HeadingStyle()).Flex(1)->SetAlign(HAlign::Left);
  details->textTotalPoints = headRow.Literal("Total", "", total);
  details->textTotalPoints->SetAlign(HAlign::Right);
  details->baseDetails = DetailsRow(inside, "BaseDetails");
  details->bonusDetails = DetailsRow(inside, "BonusDetails");
  details->starDetails = DetailsRow(inside, "StarDetails");
  // An empty child that takes up the spare height and so pushes the close button to the panel's
  // bottom edge.
  inside.Child("Space").Flex(-1, 1);
  PrimaryButton(inside, "Close", "GENERAL_CLOSE", details->Bind(&UIResultsVPDetails::OnClick_Close));
  panel.Active(false);
  points->detailsRoot = details;
  return points;
}

Ref<UIResultsMastery> MasteryBlock(ui::Node parent) {
  auto row = Line(parent, "Mastery");
  auto mastery = row.With<UIResultsMastery>();
  mastery->masteryRoot = row.Obj();
  IconLabel(row, "Icon", Icon::Trophy, 48, palette::ACCENT).Size(56, 56);
  row.Text("Label", "MENU_RESULTS_MASTERY", BodyStyle()).Flex(1)->SetAlign(HAlign::Left);
  mastery->textAmount = row.Literal("Amount", "", HeadingStyle());
  mastery->textAmount->SetAlign(HAlign::Right);
  row.Active(false);
  return mastery;
}

// The two lines and the three marks are kept as objects that can be switched one by one. Just the
// outer column is off after the build, so code that turns it on also has to decide about each line
// and mark.
Ref<IngameMissionProgressView> MissionBlock(ui::Node parent) {
  auto column = Section(parent, "MissionProgress");
  auto view = column.With<IngameMissionProgressView>();
  auto team = Line(column, "Team");
  view->teamRoot = team.Obj();
  team.Text("Label", "MENU_RESULTS_TEAM_MISSION", BodyStyle()).Flex(1)->SetAlign(HAlign::Left);
  view->teamPerkMark = IconLabel(team, "Perk", Icon::Bolt, 44, palette::ACCENT)->OwnerRef();
  view->adMultiplierMark = IconLabel(team, "Advert", Icon::Play, 44, palette::GOOD)->OwnerRef();
  auto tickets = Line(column, "Tickets");
  view->ticketsRoot = tickets.Obj();
  view->textTickets = Label(tickets, "Label", BodyStyle()).Flex(1);
  view->ticketPerkMark = IconLabel(tickets, "Perk", Icon::Bolt, 44, palette::ACCENT)->OwnerRef();
  column.Active(false);
  return view;
}

// The league layout's content: points (with their details over the card), mastery, missions, rewards.
Ref<UIResultsLeagueLayout> League(ui::Node card, ui::Node content, Ref<Object> buttonDouble) {
  auto layout = card.With<UIResultsLeagueLayout>();
  // The blocks stack in the order of these calls, because content is a column; moving a call moves
  // its block on the screen.
  layout->pointsRoot = PointsBlock(content, card);
  layout->masteryRoot = MasteryBlock(content);
  layout->missionProgressView = MissionBlock(content);
  layout->rewardsLayout = RewardsList(content);
  layout->buttonDouble = buttonDouble;
  // The mark that a perk raised the points, at the card's top right corner.
  auto perk = card.Panel("PerkIndicator", palette::ACCENT, RoundedSprite(36));
  perk.Free().Anchor(ui::Align::TopRight).Size(72, 72).At(-16, -16);
  IconLabel(perk, "Icon", Icon::Bolt, 48, palette::TEXT);
  layout->perkIndicator = perk.Obj()->Get<ui::Image>();
  // Both the image and its object are switched off, and the mark shows only once both are on
  // again.
  layout->perkIndicator->SetEnabled(false);
  perk.Active(false);
  return layout;
}

// The mentor of the mission on the career layout: portrait beside the speech, the line typed out.
Ref<MentorDialogItem> MentorBlock(ui::Node parent) {
  auto box = parent.Panel("MentorDialog", palette::SUNKEN, RoundedSprite());
  box.Size(-1, 300);
  auto item = box.With<MentorDialogItem>();
  // The portrait stands on the box's top right corner once it has streamed in.
  auto frame = box.Child("Portrait0");
  // The pivot is the portrait's own bottom right corner, tied to the box's top right. An offset of
  // -12 sinks it a little into the box, so 248 of its 260 rise above the edge, and -24 moves it in
  // from the right.
  frame.Free().Anchor({1, 1}, {1, 1}).Pivot(1, 0).Size(260, 260).At(-24, -12);
  auto portrait = frame.With<ui::Image>();
  portrait->SetPreserveAspect(true);
  portrait->SetRaycastTarget(false);
  portrait->SetColor(Color::White().WithAlpha(0));
  item->imageMentor.push_back(portrait);
  auto column = box.Column("Column", {.gap = 10, .padding = ui::Padding::All(GAP)});
  column.Fill();
  BuildMentorSpeech(column, item);
  box.Active(false);
  return item;
}

Ref<EventResultScreenInfo> EventInfoBlock(ui::Node parent) {
  auto box = parent.Panel("EventInfo", palette::SUNKEN, RoundedSprite());
  box.With<ui::VerticalLayout>()->expandWidth = true;
  auto column = box.Column("Column", {.gap = 8, .padding = ui::Padding::All(GAP), .stretch = true});
  auto info = box.With<EventResultScreenInfo>();
  auto best = Line(column, "NewBest");
  IconLabel(best, "Icon", Icon::Star, 44, palette::ACCENT);
  auto bestText = best.Text("Label", "EVENT_RESULTS_NEW_BEST", HeadingStyle());
  bestText->SetAlign(HAlign::Left);
  bestText->SetColor(palette::ACCENT);
  info->newBestRoot = best.Obj();
  info->textBestTime = ValueLine(column, "BestTime", "EVENT_RESULTS_BEST_TIME");
  auto rank = Line(column, "Rank");
  rank.Text("Label", "EVENT_RESULTS_RANK", BodyStyle()).Flex(1)->SetAlign(HAlign::Left);
  info->textRank = Label(rank, "Value", BodyStyle(), HAlign::Right);
  auto bestRank = Line(column, "BestRank");
  bestRank.Text("Label", "EVENT_RESULTS_BEST_RANK", BodyStyle()).Flex(1)->SetAlign(HAlign::Left);
  info->textBestRank = Label(bestRank, "Value", BodyStyle(), HAlign::Right);
  info->textTickets = ValueLine(column, "Tickets", "RESOURCE_TICKET");
  return info;
}

// Makes just the frame. EventResultTiersList::Initialize fills it and destroys the List node's
// children each time, so nothing lasting may be placed in that node.
Ref<EventResultTiersList> TiersBlock(ui::Node parent) {
  auto column = Section(parent, "Tiers");
  auto view = column.With<EventResultTiersList>();
  view->textTime = ValueLine(column, "Time", "EVENT_RESULTS_TIME", HeadingStyle());
  view->listRoot = column.Column("List", {.gap = 8, .stretch = true}).Obj();
  return view;
}

Ref<UIResultsEventDurabilityLayout> Durability(ui::Node card, ui::Node content) {
  auto layout = card.With<UIResultsEventDurabilityLayout>();
  layout->rewardsLayout = RewardsList(content);
  auto durability = Section(content, "Durability");
  layout->rootDurability = durability.Obj();
  auto car = durability.Row("Car", {.gap = GAP, .align = ui::Align::Center});
  layout->imageCar = CarPicture(car, "CarImage", 260, 150);
  auto bars = Section(car, "Bars").Flex(1);
  bars.Text("Title", "EVENT_RESULTS_DURABILITY", BodyStyle());
  layout->sliderDurability = ShownSlider(bars, "DurabilitySlider");
  layout->itemsRoot = Section(content, "Changes").Obj();
  // The streak: "Streak bonus 2X" and what it adds.
  auto streak = Line(content, "StreakBonus");
  layout->rootStreakBonus = streak.Obj();
  IconLabel(streak, "Icon", Icon::Bolt, 44, palette::ACCENT);
  layout->streakBonusTitle = Label(streak, "Title", BodyStyle()).Flex(1);
  auto bonus = HeadingStyle();
  bonus.color = palette::ACCENT;
  layout->streakBonusValue = streak.Literal("Value", "", bonus);
  layout->streakBonusValue->SetAlign(HAlign::Right);
  // The next car the event's points unlock.
  auto next = content.Panel("NextCar", palette::SUNKEN, RoundedSprite());
  next.With<ui::VerticalLayout>()->expandWidth = true;
  layout->rootNextCar = next.Obj();
  auto nextRow = next.Row("Row", {.gap = GAP, .padding = ui::Padding::All(GAP), .align = ui::Align::Center});
  layout->imageNextCar = CarPicture(nextRow, "CarImage", 220, 130);
  auto names = Section(nextRow, "Names").Flex(1);
  names.Text("Title", "EVENT_RESULTS_NEXT_CAR", CaptionStyle());
  layout->textNextCarName = Label(names, "Name", HeadingStyle());
  layout->textNextCarManufacturer = Label(names, "Manufacturer", CaptionStyle());
  layout->upgradeSlider = ShownSlider(names, "UpgradeSlider");
  // These three depend on the result and stay hidden until filled. Inactive blocks take no room,
  // so what remains on the card closes up.
  for (auto& part : {layout->rootDurability, layout->rootStreakBonus, layout->rootNextCar}) part->SetActive(false);
  return layout;
}

}  // namespace

// Builds the tiles anew on each call, so the parent must hold nothing else. The rewards are drawn
// as given, with no filter or sorting; ShownRewardsInOrder does that. An empty list leaves the
// parent empty.
void FillRewardTiles(ui::Node parent, const std::vector<ResourceValue>& shown) {
  parent.Obj()->DestroyChildren();
  // Three to a row, centred: a lone coin reward stands out on a card of its size.
  constexpr size_t PER_ROW = 3;
  ui::Node row;
  for (size_t i = 0; i < shown.size(); ++i) {
    // Index 0 passes this test, so row is set before its first use. Five rewards give Rewards0
    // with indices 0 to 2 and Rewards1 with 3 and 4.
    if (i % PER_ROW == 0)
      row = parent.Row("Rewards" + std::to_string(i / PER_ROW), {.gap = GAP, .align = ui::Align::Center, .stretch = false});
    const auto& reward = shown[i];
    auto visual = HooverVisual::Of(reward.ID());
    auto tile = row.Panel("Reward_" + reward.id, palette::SUNKEN, RoundedSprite());
    tile.Size(REWARD_TILE_WIDTH, REWARD_TILE_HEIGHT);
    auto column = tile.Column("Column", {.gap = 8, .padding = ui::Padding::All(GAP), .align = ui::Align::Center,
                                         .stretch = false});
    column.Fill();
    // IconLabel wants an icon from the start; the coin is replaced at once by the reward's own
    // symbol.
    IconLabel(column, "Icon", Icon::Coin, 110, visual.color).Size(130, 130)->SetText(visual.icon);
    auto amount = column.Literal("Amount", RewardAmountText(reward), HeadingStyle());
    amount->SetColor(visual.color);
    // The key is put together from the reward's id, so a new resource type needs a RESOURCE_ text
    // under exactly that id.
    auto type = column.Text("Type", "RESOURCE_" + reward.id, CaptionStyle());
    type->SetAlign(HAlign::Center);
  }
}

// No builder here calls this: the number of changes comes with the result, so the rows are made
// when the layout is filled.
Ref<UIResultsEventDurabilityItem> BuildDurabilityItem(ui::Node parent, std::string name) {
  auto row = Line(parent, std::move(name));
  auto item = row.With<UIResultsEventDurabilityItem>();
  item->textTitle = Label(row, "Title", BodyStyle()).Flex(1);
  item->textValue = row.Literal("Value", "", HeadingStyle());
  item->textValue->SetAlign(HAlign::Right);
  return item;
}

// Fills the block in two passes: the first finds the tier the time reaches, the second builds a
// row for each tier. A time of 0 or less counts as no time: the placeholder shows and no tier is
// marked. Calling it again rebuilds the list.
void EventResultTiersList::Initialize(const DataEvent& event, const DataEventPhase* phase, const std::string& iconColor,
                                      int32_t timeMillis) {
  if (textTime)
    textTime->SetText(timeMillis > 0 ? TimeUtils::GetFormattedSmallTime(static_cast<float>(timeMillis) / 1000.0f)
                                     : "-:--.---");
  // Reset ahead of the early returns, so the mark of an earlier event cannot survive.
  marked = -1;
  if (!listRoot) return;
  listRoot->DestroyChildren();
  // A missing phase is looked up as an empty id. Without parameters the list stays empty.
  const auto* race = event.parameters.GetRaceParams(phase ? phase->id : std::string());
  if (!race) return;
  auto accent = Color::Parse(iconColor).value_or(palette::ACCENT);
  // The best tier the time is within: the first whose limit it does not pass.
  for (size_t i = 0; i < race->tieredResources.size(); ++i)
    if (timeMillis > 0 && race->tieredResources[i].time >= timeMillis) {
      // Stopping at the first match gives the best tier only if the limits run from fastest to
      // slowest. With limits of 60000, 65000 and 70000, a time of 63000 marks index 1, exactly
      // 60000 still marks index 0, and 75000 marks none.
      marked = static_cast<int32_t>(i);
      break;
    }
  ui::Node list(listRoot);
  for (size_t i = 0; i < race->tieredResources.size(); ++i) {
    const auto& tier = race->tieredResources[i];
    bool reached = static_cast<int32_t>(i) == marked;
    auto row = list.Panel("Tier" + std::to_string(i), reached ? highlightColor : Color::Clear(), RoundedSprite());
    row.With<ui::HorizontalLayout>();
    // 80 in all: the 64 of a line plus twice the 8 of padding.
    row.Size(-1, LINE_HEIGHT + 16);
    auto line = row.Row("Line", {.gap = 12, .padding = ui::Padding::Sides(GAP, 8), .align = ui::Align::Left});
    auto top = Label(line, "Top", BodyStyle()).Flex(1);
    top->SetFormat("EVENT_RESULTS_TOP_FORMAT", {std::to_string(tier.percentile)});
    if (reached) top->TextComponent()->SetColor(accent);
    line.Literal("Time", TimeUtils::GetFormattedSmallTime(static_cast<float>(tier.time) / 1000.0f), BodyStyle());
    auto reward = line.Literal("Reward", RewardAmountText(tier.rewardResource), HeadingStyle());
    reward->SetColor(HooverVisual::Of(tier.rewardResource.ID()).color);
  }
}

// Returns the layouts in a fixed order: league, qualifier, career, event tiers, event durability.
// ResultScreenManager finds a layout by using its Layout value as an index, so a layout added or
// moved here has to match that enumeration.
std::vector<Ref<IRewardsLayout>> BuildRewardLayouts(ui::Node parent, Ref<Object> buttonDouble) {
  std::vector<Ref<IRewardsLayout>> layouts;
  // The pair is the card, which carries the layout component, and its padded content column, which
  // takes the blocks. The component belongs on the card because ResultScreenManager switches the
  // component's owner on and off; on the content column it would leave the card itself hidden.
  auto card = [&](const char* name) {
    auto node = Card(parent, name);
    node.With<ui::VerticalLayout>()->expandWidth = true;
    auto content = node.Column("Content", {.gap = GAP, .padding = ui::Padding::All(MARGIN), .stretch = true});
    node.Obj()->SetActive(false);
    return std::pair{node, content};
  };
  auto [league, leagueContent] = card("LeagueLayout");
  layouts.push_back(League(league, leagueContent, buttonDouble));

  auto [qualifier, qualifierContent] = card("QualifierLayout");
  auto q = qualifier.With<UIResultsQualifierLayout>();
  q->rewardsLayout = RewardsList(qualifierContent);
  // League, qualifier and career share one button object, which works because a single layout is
  // active at a time.
  q->buttonDouble = buttonDouble;
  layouts.push_back(q);

  auto [career, careerContent] = card("CareerLayout");
  auto c = career.With<UIResultsCareerLayout>();
  c->dialogLayout = MentorBlock(careerContent);
  c->rewardsLayout = RewardsList(careerContent);
  c->buttonDouble = buttonDouble;
  layouts.push_back(c);

  auto [tiers, tiersContent] = card("EventTiersLayout");
  auto t = tiers.With<UIResultsEventTiersLayout>();
  t->eventResultScreenInfo = EventInfoBlock(tiersContent);
  t->eventResultScreenLeaderboard = TiersBlock(tiersContent);
  t->rewardsLayout = RewardsList(tiersContent);
  layouts.push_back(t);

  auto [durability, durabilityContent] = card("EventDurabilityLayout");
  layouts.push_back(Durability(durability, durabilityContent));
  return layouts;
}

}  // namespace dravik
