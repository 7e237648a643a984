/*
 * Builds the widgets of the mentors tab in code and hands their references to the tab and the card
 * components. Create makes the power panel and an empty scrolling grid; the two card builders
 * later add cards to that grid when MentorsTabView::CreateMentors asks for them. Both start from
 * CardParts, which returns an inactive card, then add their own overlays and activate it. No
 * mentor data beyond the id is put on a card here, since MentorItem::Init and the identity updates
 * do that.
 */
#include "engine/ui/theme.h"
#include "garage/garage/garage_widgets.h"
#include "garage/mentors/mentors_tab_view.h"
#include "toolbox/text/colors.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float CARD_WIDTH = 300;
constexpr float CARD_HEIGHT = 420;
// The card's width less the column's padding of 24 on both sides: 300 - 48 = 252. The overlay
// positions in both card builders are derived from this and the same 24, so change them together.
constexpr float PORTRAIT = 252;

// The parts both cards share: the tappable frame, the portrait, the name and the token bar.
Ref<MentorItem> CardParts(ui::Node grid, const DataMentor& mentor, bool locked) {
  auto card = grid.Child("Mentor_" + mentor.mentorId);
  card.Size(CARD_WIDTH, CARD_HEIGHT);
  // The card stays inactive while it is assembled; the builder that called this activates it once
  // its references are set.
  card.Obj()->SetActive(false);
  auto item = card.With<MentorItem>();
  auto frame = card.Panel("Frame", locked ? palette::LINE.WithAlpha(0.5f) : palette::LINE, RoundedSprite(RADIUS));
  frame.Free().Fill();
  // Inset by 4, this leaves the frame visible as a border 4 units wide, and the radius shrinks by
  // the same 4 so the corners run parallel.
  auto inside = frame.Panel("Inside", locked ? Color::Rgb(0x1b2330) : palette::RAISED, RoundedSprite(RADIUS - 4));
  inside.Free().Fill(4);
  // The card's own touch area, under its parts.
  card.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));
  // The button sits on the card itself, whose transparent image takes the touches, so a tap
  // anywhere on the card opens the info page.
  auto button = card.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.96f;
  *button->onClick += dravik::Bind(item.Get(), &MentorItem::OnClick_OpenMentorInfo);

  auto column = card.Column("Column", {.gap = 10, .padding = ui::Padding::All(24), .align = ui::Align::Top});
  column.Free().Fill();
  auto portraitFrame = column.Panel("PortraitFrame", palette::SUNKEN, RoundedSprite(RADIUS - 8));
  portraitFrame.Size(PORTRAIT, PORTRAIT);
  // The portrait shows once its picture has streamed in; a locked mentor's stays in the shade.
  auto portrait = portraitFrame.Panel("Portrait", locked ? Color(0.38f, 0.4f, 0.44f, 1) : Color::White());
  portrait.Free().Fill(6);
  item->mentorImage = portrait.Obj()->Get<ui::Image>();
  item->mentorImage->SetPreserveAspect(true);
  // The picture takes no raycasts, leaving them to the card's touch area.
  item->mentorImage->SetRaycastTarget(false);
  // The picture callback in MentorItem::Init enables the image again; until then, or if loading
  // fails, only the sunken frame shows.
  item->mentorImage->SetEnabled(false);
  item->nameText = garage::LocalizedText(column, "Name", theme::Sized(ButtonStyle(), 36, locked ? palette::MUTED : palette::TEXT));
  item->nameText->TextComponent()->SetAlign(HAlign::Center);
  item->nameText->TextComponent()->SetAutoSize(true, 22, 36);
  ui::Node(item->nameText->OwnerRef()).Size(-1, 48);
  auto tokens = column.Row("Tokens", {.gap = 10, .align = ui::Align::Center, .stretch = false});
  tokens.Size(-1, 44);
  // The bar takes the width of the row that the fixed count field leaves over.
  auto barBox = tokens.Column("BarBox", {.align = ui::Align::Left}).Flex(1);
  barBox.Size(-1, 22);
  item->slider = garage::ProgressBar(barBox, "Bar", 22, Colors::mentor);
  // MentorItem hides this whole box, not just the fill, when the badge or the maxed text replaces
  // the bar.
  item->sliderObject = barBox.Obj();
  auto count = tokens.Literal("Count", "", theme::Sized(ButtonStyle(), 30, palette::MUTED));
  count->SetAlign(HAlign::Right);
  count.Size(96, 44);
  item->tokenCountText = count;
  // The marker starts without details because MentorItem::Init sets the mentor's id on it.
  item->attentionMarker = AttentionMarkerItem::Create(card, {}, true);
  return item;
}

}  // namespace

Ref<MentorsTabView> MentorsTabView::Create(ui::Node body) {
  auto root = body.Column("Mentors", {.gap = GAP, .padding = ui::Padding::Sides(0, 12)});
  root.Free().Fill();
  auto tab = root.With<MentorsTabView>();

  // The total power the mentors give, against the most they could.
  auto power = Card(root, "Power", palette::PANEL);
  power.Size(-1, 150);
  auto powerColumn = power.Column("Column", {.gap = 14, .padding = ui::Padding::Sides(36, 22)});
  powerColumn.Free().Fill();
  auto top = powerColumn.Row("Top", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 56);
  IconLabel(top, "Icon", Icon::Bolt, 48, Colors::mentor).Size(56, 56);
  auto label = top.Text("Label", "PROFILE_MENTORS_POWER", theme::Sized(HeadingStyle(), 44, palette::TEXT)).Flex(1);
  label.Size(-1, 56);
  label->SetAutoSize(true, 26, 44);
  // The zeros here and in the maximum stand until the first identity reaches
  // SetupMentorPowerSlider.
  auto amount = top.Literal("Amount", "0", theme::Sized(HeadingStyle(), 44, Colors::mentor));
  amount->SetAlign(HAlign::Right);
  amount.Size(150, 56);
  tab->powerAmountText = amount;
  auto max = top.Literal("Max", "/0", theme::Sized(ButtonStyle(), 36, palette::MUTED));
  max.Size(130, 56);
  tab->totalPowerText = max;
  tab->powerSlider = garage::ProgressBar(powerColumn, "Bar", 28, Colors::mentor);

  // The cards, in a grid that scrolls.
  auto listNode = root.Child("List").Flex(-1, 1);
  // Clips cards that scroll out of the list area.
  listNode.With<ui::RectMask>();
  // An invisible panel over the whole list, so that drags starting in the gaps between cards have
  // something to hit.
  listNode.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  auto scroll = listNode.With<ui::ScrollView>();
  scroll->movementType = ui::MovementType::Elastic;
  tab->scroll = scroll;
  auto column = ScrollColumn(listNode, scroll, {.gap = GAP, .padding = ui::Padding::Sides(0, 8), .stretch = true});
  auto grid = column.Grid("Grid", {.cell = {CARD_WIDTH, CARD_HEIGHT}, .gap = {GAP, GAP}, .columns = 0,
                                   .align = ui::Align::Top});
  // CreateMentors parents its cards here and empties this object before a rebuild, so nothing but
  // cards should be placed in it.
  tab->mentorItemGrid = grid.Obj();
  return tab;
}

Ref<MentorItem> MentorsTabView::CreateMentorCard(const DataMentor& mentor) {
  auto item = CardParts(ui::Node(mentorItemGrid), mentor, false);
  ui::Node card(item->OwnerRef());
  // The level in a badge on the portrait's corner, and the level-up badge across its foot.
  auto level = card.Panel("Level", Colors::mentor_level_unlocked, RoundedSprite(32));
  // Hangs from the card's top left corner, 14 units in and 14 down. The portrait frame starts at
  // 24, so the badge overlaps its corner by 10 on the outside.
  level.Free().Anchor({0, 1}, {0, 1}).Pivot(0, 1).At(14, -14).Size(72, 72);
  level.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto number = level.Literal("Number", "0", theme::Sized(HeadingStyle(), 44, palette::TEXT));
  number->SetAlign(HAlign::Center);
  number.Free().Fill();
  item->levelText = number;
  auto levelUp = card.Panel("LevelUp", Colors::mentor_level_up, RoundedSprite(24));
  // The centre lies 252 - 8 = 244 below the card's top. At a height of 52 the badge spans 218 to
  // 270, ending where the picture, inset by 6 in a frame that reaches 276, ends too.
  levelUp.Free().Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 0.5f).At(0, -PORTRAIT + 8).Size(240, 52);
  levelUp.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto text = levelUp.Text("Text", "PROFILE_MENTORS_LEVEL_UP", theme::Sized(ButtonStyle(), 30, palette::TEXT));
  text->SetAlign(HAlign::Center);
  text->SetAutoSize(true, 18, 30);
  text.Free().Fill(6);
  item->levelUp = levelUp.Obj();
  // Hidden until an identity shows that the level can be bought; the maxed text below starts
  // hidden for the same reason.
  item->levelUp->SetActive(false);
  // In the token bar's place once every level is reached.
  auto maxed = card.Text("Maxed", "PROFILE_MENTORS_MAXED", theme::Sized(ButtonStyle(), 30, Colors::yellow));
  maxed->SetAlign(HAlign::Center);
  maxed->SetAutoSize(true, 18, 30);
  // Stretches across the card with 24 units free on each side, from 24 to 68 above the bottom,
  // which gives it the token row's height of 44.
  maxed.Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).Offsets({24, 24}, {-24, 68});
  item->maxedText = maxed.Obj();
  item->maxedText->SetActive(false);
  // The overlays were added after the marker, so it is moved to the end to stay in front of them.
  item->attentionMarker->Owner().SetAsLastSibling();
  // Activation comes before MentorItem::Init. OnEnable therefore finds the card uninitialized and
  // does nothing, and Init makes the subscription.
  card.Obj()->SetActive(true);
  return item;
}

// Leaves levelText, levelUp and maxedText unset, which MentorItem allows for by returning early on
// a locked card.
Ref<MentorItem> MentorsTabView::CreateLockedMentorCard(const DataMentor& mentor) {
  auto item = CardParts(ui::Node(mentorItemGrid), mentor, true);
  ui::Node card(item->OwnerRef());
  auto lock = card.Panel("Lock", palette::DIMMER.WithAlpha(0.6f), RoundedSprite(36));
  // Centred on the portrait: 24 of padding plus half of 252 puts it 150 below the card's top.
  lock.Free().Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 0.5f).At(0, -24 - PORTRAIT / 2).Size(120, 120);
  lock.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  IconLabel(lock, "Icon", Icon::Lock, 72, palette::MUTED).Free().Fill();
  item->attentionMarker->Owner().SetAsLastSibling();
  card.Obj()->SetActive(true);
  return item;
}

}  // namespace dravik
