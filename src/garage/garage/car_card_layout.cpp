/*
 * Builds the object tree of a car card and stores each part in the CarItem field through which it
 * is later filled. BuildCarCardParts makes the parts shared by all cards: shadow, frames, a
 * content column and the selector strip. BuildCarSelectionCard calls it first, then adds the foot
 * buttons, spinner and attention marker, and has the template colours remembered before it
 * activates the card.
 */
#include "garage/garage/car_card_layout.h"

#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/garage/garage_widgets.h"

namespace dravik::garage {
namespace {

using namespace theme;

// The border is the part of the outline that the inside panel, inset by 6, leaves uncovered.
// Neither panel takes raycasts, so touches reach the card's own image. The inside is a child of
// the returned outline, so switching that object switches the whole frame.
Ref<Object> Frame(ui::Node node, std::string name, Color color, Color edge) {
  auto outline = node.Panel(std::move(name), edge, RoundedSprite(RADIUS));
  outline.Free().Fill();
  outline.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto inside = outline.Panel("Inside", color, RoundedSprite(RADIUS - 4));
  inside.Free().Fill(6);
  inside.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  return outline.Obj();
}

}  // namespace

// The lock and check buttons bind the address of `card`, so it has to be the component living on
// `node`, not a temporary. textManufacturerSelected, rankRoot and rankIcon stay unset here;
// CarItem checks for them before use.
ui::Node BuildCarCardParts(ui::Node node, CarItem& card) {
  node.Size(CARD_WIDTH, CARD_HEIGHT);
  card.shadowObject = node.Panel("Shadow", Color(0, 0, 0, 0.35f), RoundedSprite(RADIUS)).Free().Fill().At(8, -10).Obj();
  // The three frames lie on top of each other at full size; SetFrame picks the one that stays
  // active.
  card.frameDefault = Frame(node, "FrameDefault", palette::PANEL, palette::LINE);
  card.frameSelected = Frame(node, "FrameSelected", palette::RAISED, palette::ACCENT);
  card.frameUnused = Frame(node, "FrameLocked", Color::Rgb(0x1b2330), palette::LINE.WithAlpha(0.5f));
  // The card's own touch area, under its parts.
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));
  card.button = node.With<ui::Button>();
  card.button->useColors = false;
  card.button->pressScale = 0.96f;

  auto content = node.Column("Content", {.gap = 8, .padding = ui::Padding::All(24)});
  content.Free().Fill();
  // SetInfo hides the content of a card without a car through this group's alpha. The frames are
  // outside the group and stay visible.
  card.contentCanvasGroup = content.With<ui::CanvasGroup>();

  // Tier badge and name.
  auto top = content.Row("Top", {.gap = 14, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 76);
  auto badge = top.Panel("Tier", palette::ACCENT, RoundedSprite(18));
  badge.Size(76, 76);
  // The accent is only a starting colour: SetInfo paints everything in coloredImages in the car's
  // rarity colour and keeps just the alpha given here.
  card.coloredImages.push_back(badge.Obj()->Get<ui::Image>());
  auto tier = badge.Literal("Letter", "", Sized(HeadingStyle(), 48, palette::BACKGROUND));
  tier->SetAlign(HAlign::Center);
  tier.Free().Fill();
  card.carTierText = tier;
  auto names = top.Column("Names", {.gap = 0}).Flex(1);
  // The two lines below, 44 and 32 high without a gap, add up to the 76 of the badge beside them.
  names.Size(-1, 76);
  card.carNameText = LocalizedText(names, "Name", Sized(ButtonStyle(), 36, palette::TEXT)).Size(-1, 44);
  card.carNameText->TextComponent()->SetAutoSize(true, 22, 36);
  card.textManufacturer = LocalizedText(names, "Maker", Sized(CaptionStyle(), 28, palette::MUTED)).Size(-1, 32);

  // The picture, with the lock overlays over it.
  auto picture = content.Child("Picture");
  picture.Size(-1, 210);
  auto image = picture.Panel("Image", Color::White());
  image.Free().Fill();
  card.carImage = image.Obj()->Get<ui::Image>();
  card.carImage->SetPreserveAspect(true);
  card.carImage->SetRaycastTarget(false);
  auto spinner = LoadingSpinner(picture, "Spinner", 22);
  // Has to sit on the same object as carImage, because GetStreamedIcon looks for it on that
  // image's owner.
  auto streamed = image.With<StreamedIcon>();
  streamed->spinner = spinner.Obj();

  auto lock = picture.Panel("Lock", palette::DIMMER.WithAlpha(0.55f), RoundedSprite(36));
  lock.Free().Anchor(ui::Align::Center).Size(150, 150);
  IconLabel(lock, "Icon", Icon::Lock, 90, palette::MUTED).Free().Fill();
  // SetInfo makes the card's main button non-interactable for a locked car, so the lock needs a
  // button of its own to answer a tap.
  auto lockTap = lock.With<ui::Button>();
  lockTap->useColors = false;
  *lockTap->onClick += dravik::Bind(&card, &CarItem::OnClick_LockedTooltip);
  card.lockObject = lock.Obj();
  // Shown in place of the lock: for a locked car SetInfo activates exactly one of the two,
  // depending on the garage level.
  auto reach = picture.Panel("InReach", palette::GOOD.WithAlpha(0.9f), RoundedSprite(24));
  reach.Free().Anchor(ui::Align::TopRight).Size(60, 60).At(-6, -6);
  IconLabel(reach, "Icon", Icon::Check, 40, palette::BACKGROUND).Free().Fill();
  auto reachTap = reach.With<ui::Button>();
  reachTap->useColors = false;
  *reachTap->onClick += dravik::Bind(&card, &CarItem::OnClick_UnlockedTooltip);
  card.unLockObject = reach.Obj();
  auto arrow = picture.Panel("UpgradeArrow", palette::ACCENT, RoundedSprite(24));
  arrow.Free().Anchor(ui::Align::TopLeft).Size(60, 60).At(6, -6);
  IconLabel(arrow, "Icon", Icon::Bolt, 40, palette::BACKGROUND).Free().Fill();
  // The arrow has no action of its own, so a tap on it goes through to the card.
  arrow.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  card.levelUpArrow = arrow.Obj();

  // Owned: power, fuel, stars and trophies.
  auto stats = content.Column("Stats", {.gap = 6});
  stats.Size(-1, 106);
  auto numbers = stats.Row("Numbers", {.gap = 8, .align = ui::Align::Left, .stretch = false});
  numbers.Size(-1, 50);
  IconLabel(numbers, "PowerIcon", Icon::Bolt, 36, palette::ACCENT).Size(40, 50);
  card.powerText = numbers.Literal("Power", "???", Sized(ButtonStyle(), 38, palette::TEXT)).Size(84, 50);
  card.maxPowerText = numbers.Literal("MaxPower", "", Sized(CaptionStyle(), 28, palette::MUTED)).Size(84, 50);
  IconLabel(numbers, "FuelIcon", Icon::Fuel, 34, palette::GOOD).Size(40, 50);
  card.fuelText = numbers.Literal("Fuel", "", Sized(ButtonStyle(), 38, palette::TEXT)).Size(40, 50);
  card.maxFuelText = numbers.Literal("MaxFuel", "", Sized(CaptionStyle(), 28, palette::MUTED)).Size(50, 50);
  auto lower = stats.Row("Lower", {.gap = 8, .align = ui::Align::Left, .stretch = false});
  lower.Size(-1, 50);
  auto stars = lower.Row("Stars", {.gap = 4, .align = ui::Align::Left, .stretch = false});
  stars.Size(240, 50);
  // SetRankStars destroys all children of this row before it adds the stars, so nothing else can
  // be kept in it.
  card.rankStarsContainer = stars.Obj();
  auto trophies = lower.Row("Trophies", {.gap = 6, .align = ui::Align::Right, .stretch = false}).Flex(1);
  trophies.Size(-1, 50);
  IconLabel(trophies, "Icon", Icon::Trophy, 34, palette::ACCENT).Size(40, 50);
  card.textTrophies = trophies.Literal("Count", "-", Sized(ButtonStyle(), 34, palette::TEXT)).Size(90, 50);
  card.trophyRoot = trophies.Obj();
  // SetInfo shows either this block or the rarity line that follows, the block for an owned car
  // and the line for a locked one.
  card.statsObject = stats.Obj();

  // Locked: the rarity.
  card.carRarityText = LocalizedText(content, "Rarity", Sized(ButtonStyle(), 34, palette::ACCENT)).Size(-1, 44);

  // Blueprints toward the next rank (or the unlock).
  auto blueprints = content.Row("Blueprints", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  blueprints.Size(-1, 44);
  auto bar = ProgressBar(blueprints, "Bar", 26, palette::ACCENT, 1);
  card.tokenSlider = bar;
  // The bar's fill is tinted by rarity together with the tier badge, so its alpha is remembered in
  // the same list.
  card.coloredImages.push_back(Ref<ui::Graphic>(card.tokenSlider));
  auto count = blueprints.Literal("Count", "", Sized(ButtonStyle(), 32, palette::TEXT));
  count->SetAlign(HAlign::Right);
  count.Size(120, 44);
  card.tokenSliderText = count;
  auto maxed = blueprints.Text("Maxed", "MENU_GARAGE_RANK_MAXED", Sized(ButtonStyle(), 30, palette::GOOD));
  maxed.Size(160, 44);
  // Takes the place of the count: SetRankSlider shows the count while a further rank has a
  // requirement, and this label after that.
  card.rankMaxedText = maxed.Obj();

  auto selector = node.Panel("Selector", palette::ACCENT, RoundedSprite(10));
  selector.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).Size(-1, 10).At(0, 0);
  // With the anchors stretched along the top edge, these offsets leave 40 free on either side: a
  // strip 390 wide and 10 high on a card of 470.
  selector.GetRect()->SetOffsets({40, -10}, {-40, 0});
  selector.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  card.selectorObject = selector.Obj();
  // The badge is handed back so that the caller can put further components on it, as the garage's
  // card does with its class canvas group.
  return badge;
}

Ref<CarSelectionItem> BuildCarSelectionCard(ui::Node parent, std::string name) {
  auto node = parent.Child(std::move(name));
  // Inactive until every part is assigned. CarItem::Start works on rankMaxedText, so that field
  // has to be set before the component starts.
  node.Obj()->SetActive(false);
  auto card = node.With<CarSelectionItem>();
  auto classBadge = BuildCarCardParts(node, *card);
  *card->button->onClick += dravik::Bind(card.Get(), &CarSelectionItem::OnClick_Select);
  card->classCanvas = classBadge.With<ui::CanvasGroup>();

  // Over the card's foot: upgrade for the selected car, unlock for a locked one with enough blueprints.
  auto foot = node.Child("Foot");
  foot.Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0);
  // Leaves 24 free at the sides and below, which makes the foot 422 wide and 96 high on a card of
  // 470.
  foot.GetRect()->SetOffsets({24, 24}, {-24, 24 + 96});
  auto upgrade = PrimaryButton(foot, "Upgrade", "MENU_GARAGE_UPGRADE", dravik::Bind(card.Get(), &CarSelectionItem::OnClick_Upgrade));
  upgrade.Free().Fill();
  card->upgradeButton = upgrade.Obj()->GetOrAdd<UIButtonData>();
  card->upgradeButton->buttonId = std::string(ButtonIds::Dynamic::UPGRADE_CAR);
  card->upgradeButton->isDynamic = true;
  auto unlock = PrimaryButton(foot, "Unlock", "MENU_GARAGE_UNLOCK", dravik::Bind(card.Get(), &CarSelectionItem::OnClick_Unlock));
  // Both buttons fill the whole foot and would cover each other if shown together.
  unlock.Free().Fill();
  card->unlockButton = unlock.Obj();
  card->buttonSpinner = LoadingSpinner(foot, "Spinner", 26).Obj();
  card->attentionMarker = AttentionMarkerItem::Create(node, {}, true);
  // Must follow the building of the parts: it stores one alpha per entry of coloredImages, and
  // SetInfo reads the two lists by the same index.
  card->KeepTemplateColors();
  node.Obj()->SetActive(true);
  return card;
}

}  // namespace dravik::garage
