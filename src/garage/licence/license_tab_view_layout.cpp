#include "engine/ui/scroll_view.h"
#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/widgets/resources/ui_resource_layout.h"
#include "garage/carviews/two_panes.h"
#include "garage/garage/garage_widgets.h"
#include "garage/licence/license_tab_view.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float ROW = 170;
constexpr float ACTION_WIDTH = 230;
constexpr float ART = 150;
constexpr float FINAL_ART = 300;
// The shared reward card, smaller beside the missions; smaller still on a wide, short screen.
constexpr float REWARD_SCALE_TALL = 0.55f, REWARD_SCALE_WIDE = 0.6f;
constexpr float HEAD_TALL = 150, HEAD_WIDE = 110;
constexpr float CARD_WIDTH = 220, CARD_HEIGHT = 330;
// Landscape: the missions' share of the width. Portrait: the rewards' panel height (padding, title,
// cards and claim).
constexpr float MISSIONS_SHARE_WIDE = 0.6f;
constexpr float REWARDS_HEIGHT = 2 * 28 + 60 + 16 + CARD_HEIGHT * REWARD_SCALE_TALL + 16 + BUTTON_HEIGHT;

// A rounded panel filling its node, under its content and never taking a touch.
Ref<ui::Image> Backdrop(ui::Node node, Color color) {
  auto panel = node.Panel("Backdrop", color, RoundedSprite(RADIUS));
  panel.Free().Fill();
  auto image = panel.Obj()->Get<ui::Image>();
  image->SetRaycastTarget(false);
  return image;
}

// A cell of the reward row holding a shared reward card at a scale.
ui::Node ScaledCell(ui::Node row, const std::string& name, float scale) {
  auto cell = row.Child(name);
  cell.Size(CARD_WIDTH * scale, CARD_HEIGHT * scale);
  return cell;
}

Ref<UIResourceLayout> ScaledCard(ui::Node row, const std::string& name, float scale) {
  auto inner = ScaledCell(row, name, scale).Child("Scaled");
  inner.Free().Anchor(ui::Align::Center).Size(CARD_WIDTH, CARD_HEIGHT);
  inner.Obj()->SetLocalScale({scale, scale, 1});
  auto card = resource_layout::RewardCard(inner, "Card");
  ui::Node(card->OwnerRef()).Free().Fill();
  return card;
}

// A button's first-time-flow id; `dynamic` ones get the mission id after it at run time.
Ref<UIButtonData> Decorate(Ref<Object> button, std::string_view id, bool dynamic) {
  auto data = button->Add<UIButtonData>();
  data->buttonId = std::string(id);
  data->isDynamic = dynamic;
  return data;
}

// A part of the tab that the first-time flow points at by a fixed id.
void Highlight(ui::Node node, std::string_view id) {
  auto highlight = node.With<UIHighlightData>();
  highlight->id = std::string(id);
  highlight->Initialize();
}

}  // namespace

void LicenseTabView::Build(ui::Node body) {
  auto page = body.Column("Licence", {.gap = GAP, .padding = ui::Padding::Sides(MARGIN, 24)});
  page.Free().Fill();

  // The level's head: arrows either side of its emblem, rank and number, the page dots below.
  auto head = page.Row("Head", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  head.Size(-1, HEAD_TALL);
  auto prev = IconButton(head, "Prev", Icon::Back, Bind(&LicenseTabView::OnClick_PrevPage)).Size(110, 110);
  auto art = head.Child("Art");
  art.Size(ART, ART);
  art.With<ui::Image>()->SetPreserveAspect(true);
  levelArt = art.With<StreamedIcon>();
  auto title = head.Column("Title", {.gap = 4, .align = ui::Align::Left, .stretch = true});
  title.Flex(1).Size(-1, HEAD_TALL);
  textRank = garage::LocalizedText(title, "Rank", Sized(HeadingStyle(), 56, palette::TEXT));
  textRank->TextComponent()->SetAlign(HAlign::Left);
  textRank->TextComponent()->SetAutoSize(true, 34, 56);
  ui::Node(textRank->OwnerRef()).Size(-1, 80);
  textPage = title.Literal("Page", "", Sized(CaptionStyle(), 38, palette::MUTED)).Size(-1, 50);
  textPage->SetAlign(HAlign::Left);
  auto next = IconButton(head, "Next", Icon::Play, Bind(&LicenseTabView::OnClick_NextPage)).Size(110, 110);

  auto dots = page.Row("Dots", {.gap = 14, .align = ui::Align::Center, .stretch = false});
  dots.Size(-1, 30);
  dotPageIndicator = dots.With<DotPageIndicator>();
  dotPageIndicator->dotRow = dots.Obj();
  dotPageIndicator->colorDotActive = palette::ACCENT;
  dotPageIndicator->colorDotInactive = palette::TEXT.WithAlpha(0.3f);
  dotPageIndicator->proto_Dot = [](Ref<Object> parent) {
    auto dot = ui::Node(parent).Panel("Dot", palette::TEXT, RoundedSprite(12));
    dot.Size(24, 24);
    return dot.Obj()->Get<ui::Image>();
  };
  dotPageIndicator->arrowLeft = prev->Owner().Get<ui::Graphic>();
  dotPageIndicator->arrowRight = next->Owner().Get<ui::Graphic>();
  dotPageIndicator->buttonLeft = prev->Owner().Add<UIButtonData>();
  dotPageIndicator->buttonRight = next->Owner().Add<UIButtonData>();

  auto content = page.Child("Content").Flex(-1, 1);

  // An ordinary level: its missions, and beside or below them the level's rewards and claim.
  auto levelPage = content.Child("Level");
  levelPage.Free().Fill();
  rootPage = levelPage.Obj();
  auto missions = levelPage.Column("Missions", {.gap = 16, .padding = ui::Padding::All(28)});
  missionBackground = Backdrop(missions, palette::PANEL);
  colorMissionsActive = palette::PANEL;
  colorMissionsLocked = palette::SUNKEN;
  auto missionsHead = missions.Row("Head", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  missionsHead.Size(-1, 60);
  Caption(missionsHead, "Title", "LICENSE_MISSIONS").Flex(1).Size(-1, 60);
  // Past and current levels count their claimed missions; a future level shows a lock in their place.
  auto progressNode = missionsHead.Child("Progress");
  progressNode.Size(160, 60);
  Highlight(progressNode, ButtonIds::Overlay::LICENSE_PROGRESS);
  textProgress = progressNode.Literal("Text", "", Sized(HeadingStyle(), 44, palette::TEXT)).Fill();
  textProgress->SetAlign(HAlign::Right);
  missionsProgressItem = progressNode.Obj();
  auto lockedNote = missions.Row("Locked", {.gap = 16, .align = ui::Align::Left, .stretch = false});
  lockedNote.Size(-1, 60);
  IconLabel(lockedNote, "Lock", Icon::Lock, 44, palette::MUTED);
  Caption(lockedNote, "Text", "LICENSE_MISSIONS_LOCKED").Flex(1).Size(-1, 60);
  missionsLockedItem = lockedNote.Obj();
  // The rows scroll when a level has more than its panel holds.
  auto listView = missions.Child("List");
  listView.Flex(-1, 1);
  listView.With<ui::RectMask>();
  listView.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  auto scroll = listView.With<ui::ScrollView>();
  scroll->movementType = ui::MovementType::Elastic;
  missionList = ScrollColumn(listView, scroll, {.gap = 16, .stretch = true}).Obj();

  auto rewards = levelPage.Column("Rewards", {.gap = 16, .padding = ui::Padding::All(28), .align = ui::Align::Top});
  Highlight(rewards, ButtonIds::Overlay::LICENSE_REWARD);
  Backdrop(rewards, palette::PANEL);
  auto rewardsBody = rewards.Column("Body", {.gap = 16, .align = ui::Align::Top, .stretch = true});
  rewardsBody.Flex(-1, 1);
  rewardsCanvas = rewardsBody.With<ui::CanvasGroup>();
  Caption(rewardsBody, "Title", "LICENSE_LEVEL_REWARDS").Size(-1, 60);
  auto rewardRowNode = rewardsBody.Row("Row", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  rewardRowNode.Size(-1, CARD_HEIGHT * REWARD_SCALE_TALL);
  rewardRow = rewardRowNode.Obj();
  auto hidden = rewardsBody.Column("Hidden", {.gap = 12, .align = ui::Align::Center, .stretch = true});
  hidden.Size(-1, CARD_HEIGHT * REWARD_SCALE_TALL);
  IconLabel(hidden, "Lock", Icon::Lock, 64, palette::MUTED);
  Caption(hidden, "Text", "LICENSE_REWARDS_HIDDEN").Size(-1, 60)->SetAlign(HAlign::Center);
  rewardsLockedDescription = hidden.Obj();
  // A placeholder reward of the locked look; no level shows it.
  rewardsLockedItem = ScaledCell(rewardsBody, "LockedItem", REWARD_SCALE_TALL).Active(false).Obj();

  // The level claim: a tick once the level is claimed, the claim button while it can be.
  auto claim = rewards.Row("Claim", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  claim.Size(-1, BUTTON_HEIGHT);
  rootFinalPageClaim = claim.Obj();
  levelClaimHome = rewards.Obj();
  // The tick and the button never show together: the tick takes the button's place.
  imageLevelClaimed = IconLabel(claim, "Claimed", Icon::Check, 80, palette::GOOD).Free().Anchor(ui::Align::Center).Target();
  buttonClaimLevel = SpinnerButton::Create(claim, "ClaimLevel", Bind(&LicenseTabView::OnClick_ClaimLevel));
  ui::Node(buttonClaimLevel->OwnerRef()).Size(460, BUTTON_HEIGHT);
  buttonClaimLevel->SetTitle(std::nullopt, "LICENSE_CLAIM_LEVEL", {});

  missions.Free();
  rewards.Free();

  // The last level: the final rewards, open once the level is reached, locked before.
  auto finalPage = content.Column("Final", {.gap = GAP, .padding = ui::Padding::All(32), .align = ui::Align::Top});
  finalPage.Free().Fill();
  Backdrop(finalPage, palette::PANEL);
  rootFinalPage = finalPage.Obj();
  Heading(finalPage, "Title", "LICENSE_FINAL_TITLE").Size(-1, 100);
  auto finalArt = finalPage.Child("Art");
  finalArt.Size(FINAL_ART, FINAL_ART);
  finalArt.With<ui::Image>()->SetPreserveAspect(true);
  finalLevelArt = finalArt.With<StreamedIcon>();
  auto open = finalPage.Column("Open", {.gap = GAP, .align = ui::Align::Center, .stretch = true});
  open.Size(-1, 80 + CARD_HEIGHT * REWARD_SCALE_TALL + GAP);
  Body(open, "Text", "LICENSE_FINAL_OPEN").Size(-1, 80)->SetAlign(HAlign::Center);
  finalRewardRow = open.Row("Rewards", {.gap = GAP, .align = ui::Align::Center, .stretch = false})
                       .Size(-1, CARD_HEIGHT * REWARD_SCALE_TALL)
                       .Obj();
  rootFinalPageOpen = open.Obj();
  auto locked = finalPage.Column("Locked", {.gap = GAP, .align = ui::Align::Center, .stretch = true});
  locked.Size(-1, 80 + CARD_HEIGHT * REWARD_SCALE_TALL + GAP);
  Body(locked, "Text", "LICENSE_FINAL_LOCKED").Size(-1, 80)->SetAlign(HAlign::Center);
  finalRewardLockedRow = locked.Row("Rewards", {.gap = GAP, .align = ui::Align::Center, .stretch = false})
                             .Size(-1, CARD_HEIGHT * REWARD_SCALE_TALL)
                             .Obj();
  rootFinalPageLocked = locked.Obj();
  finalClaimHome = finalPage.Obj();
  finalPage.Obj()->SetActive(false);

  // A wide, short screen: a lower head, smaller reward cards and no big emblem on the last page.
  auto shape = page.With<ShapeSwitch>();
  // The missions and the level's rewards follow the page's shape too (the level's own part of the page
  // is wider than tall on a phone held upright, under the profile's head).
  shape->place = [this, head, title, art, finalArt, rows = std::vector<ui::Node>{rewardRowNode, hidden, ui::Node(finalRewardRow), ui::Node(finalRewardLockedRow)}, open, locked,
                  missions = missions.GetRect(), rewards = rewards.GetRect()](bool wide) {
    float half = GAP / 2;
    if (wide) {
      // Side by side: the missions on the left, the rewards and the claim on the right.
      missions->SetAnchors({0, 0}, {MISSIONS_SHARE_WIDE, 1});
      missions->SetOffsets({0, 0}, {-half, 0});
      rewards->SetAnchors({MISSIONS_SHARE_WIDE, 0}, {1, 1});
      rewards->SetOffsets({half, 0}, {0, 0});
    } else {
      // One above the other: the rewards as tall as they need, the missions taking the rest.
      missions->SetAnchors({0, 0}, {1, 1});
      missions->SetOffsets({0, REWARDS_HEIGHT + GAP}, {0, 0});
      rewards->SetAnchors({0, 0}, {1, 0});
      rewards->SetOffsets({0, 0}, {0, REWARDS_HEIGHT});
    }
    rewardScale = wide ? REWARD_SCALE_WIDE : REWARD_SCALE_TALL;
    float headHeight = wide ? HEAD_WIDE : HEAD_TALL;
    head.Size(-1, headHeight);
    title.Size(-1, headHeight);
    art.Size(headHeight, headHeight);
    finalArt.Obj()->SetActive(!wide);
    float cards = CARD_HEIGHT * rewardScale;
    for (auto& row : rows) row.Size(-1, cards);
    for (auto& part : {open, locked}) part.Size(-1, 80 + cards + GAP);
    // What is drawn already is drawn again at the new scale.
    if (!licenseData.levels.empty()) Initialize(licenseData);
  };
}

Ref<LicenseMissionItem> LicenseTabView::MakeMissionItem() {
  auto row = ui::Node(missionList).Row("Mission" + std::to_string(missionItems.size()),
                                       {.gap = GAP, .padding = ui::Padding::Sides(28, 12), .align = ui::Align::Left});
  row.Size(-1, ROW);
  auto item = row.With<LicenseMissionItem>();
  item->background = Backdrop(row, palette::RAISED);
  item->colorNormal = palette::RAISED;
  item->colorClaimable = Lerp(palette::RAISED, palette::ACCENT, 0.25f);
  item->highlightData = row.With<UIHighlightData>();
  item->highlightData->id = std::string(ButtonIds::Dynamic::LICENSE_MISSION);
  item->highlightData->dynamic = true;

  auto text = row.Column("Text", {.gap = 4, .align = ui::Align::Left, .stretch = true});
  text.Flex(1).Size(-1, ROW - 24);
  item->textDescription = garage::LocalizedText(text, "Description", Sized(BodyStyle(), 36, palette::TEXT));
  item->textDescription->TextComponent()->SetAlign(HAlign::Left);
  item->textDescription->TextComponent()->SetAutoSize(true, 26, 36);
  ui::Node(item->textDescription->OwnerRef()).Size(-1, ROW - 24 - 40 - 4);
  item->textProgress = text.Literal("Progress", "", Sized(CaptionStyle(), 34, palette::MUTED)).Size(-1, 40);
  item->textProgress->SetAlign(HAlign::Left);

  auto reward = row.Row("Reward", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  reward.Size(200, ROW - 24);
  auto icon = reward.Panel("Icon", Color::White());
  icon.Size(64, 64);
  item->rewardIcon = icon.Obj()->Get<ui::Image>();
  item->rewardIcon->SetPreserveAspect(true);
  item->rewardIcon->SetRaycastTarget(false);
  item->rewardIconGlyph = IconLabel(reward, "Glyph", Icon::Gift, 52, palette::ACCENT).Target();
  item->rewardAmount = reward.Literal("Amount", "", Sized(ButtonStyle(), 40, palette::TEXT)).Size(120, 64);

  auto action = row.Child("Action");
  action.Size(ACTION_WIDTH, BUTTON_HEIGHT);
  auto claim = SpinnerButton::Create(action, "Claim", dravik::Bind(item.Get(), &LicenseMissionItem::OnClick_ClaimReward));
  ui::Node(claim->OwnerRef()).Free().Fill();
  claim->buttonData->buttonId = std::string(ButtonIds::Dynamic::LICENSE_CLAIM);
  claim->SetTitle(std::nullopt, "LICENSE_CLAIM", {});
  item->buttonClaim = claim;
  auto go = QuietButton(action, "Goto", "LICENSE_GOTO", dravik::Bind(item.Get(), &LicenseMissionItem::OnClick_Goto)).Free().Fill();
  item->buttonRedirect = Decorate(go.Obj(), ButtonIds::Dynamic::LICENSE_GOTO, true);
  item->imageClaimed = IconLabel(action, "Claimed", Icon::Check, 72, palette::GOOD).Free().Anchor(ui::Align::Center).Obj();
  item->imageLocked = IconLabel(action, "Locked", Icon::Lock, 64, palette::MUTED).Free().Anchor(ui::Align::Center).Obj();
  return item;
}

Ref<UIResourceLayout> LicenseTabView::MakeFinalReward(bool locked) {
  auto row = ui::Node(locked ? finalRewardLockedRow : finalRewardRow);
  auto card = ScaledCard(row, (locked ? "Locked" : "Reward") + std::to_string(row.Obj()->ChildCount()), rewardScale);
  if (locked) {
    card->MakeGrayscale(true);
    auto lock = ui::Node(card->OwnerRef()).Panel("Lock", palette::SUNKEN, RoundedSprite(30));
    lock.Free().Anchor(ui::Align::TopRight).At(-4, -4).Size(76, 76);
    IconLabel(lock, "Icon", Icon::Lock, 48, palette::MUTED).Free().Fill();
  }
  return card;
}

void LicenseTabView::RemoveReward(const Ref<UIResourceLayout>& card) {
  if (!card) return;
  // The card stands in a scaled holder in the row's cell: the cell goes, so the row closes up.
  Ref<Object> cell = card->OwnerRef();
  for (int up = 0; up < 2 && cell->Parent(); ++up) cell = cell->Parent();
  Object::Destroy(cell);
}

Ref<UIResourceLayout> LicenseTabView::MakeLevelReward() {
  return ScaledCard(ui::Node(rewardRow), "Reward" + std::to_string(rewardItems.size()), rewardScale);
}

}  // namespace dravik
