/*
 * Builds the widget tree of the stat and rank page in code and hands each widget to the view or
 * panel that later fills it. Create puts a row of stat tabs above two cards side by side, one for
 * the chosen stat and one for the rank, and returns the view. Values start empty or as
 * placeholders, because Open and the panels' SetContent write the real ones. Clicks on the two
 * main buttons lead back to the view, the rank one by way of CarRankUpgradeButton.
 */
#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "garage/upgrade/car_stats_upgrade_view.h"
#include "garage/upgrade/upgrade_icons.h"

namespace dravik {
namespace {

using namespace theme;

// The drawing of the chosen stat's part, faint behind its panel's texts.
constexpr float SCHEMATIC_SIZE = 190;
constexpr float SCHEMATIC_ALPHA = 0.1f;

}  // namespace

Ref<CarStatsUpgradeView> CarStatsUpgradeView::Create(ui::Node box) {
  auto root = box.Column("Power", {.gap = 16, .stretch = true});
  root.Free().Fill();
  auto view = root.With<CarStatsUpgradeView>();
  auto tabsRow = root.Row("StatTabs", {.gap = 12, .stretch = true});
  tabsRow.Size(-1, 180).Flex(-1, 0);
  view->carUpgradeTabsView = tabsRow.With<CarUpgradeTabsView>();
  // The tab buttons are not made here: CreateTabs runs when the page opens, and this row is the
  // container it is given for them.
  view->carUpgradeTabsView->upgradeTabButtonsContainer = tabsRow.Obj();

  auto panels = root.Row("Panels", {.gap = 16, .stretch = true});
  panels.Size(-1, 340).Flex(-1, 0);

  // The chosen stat: name, level out of the last cap, the next level's gain and its price.
  auto part = Card(panels, "PartUpgradePanel", palette::RAISED);
  part.Flex(1);
  auto panel = part.With<PartUpgradePanel>();
  view->upgradePanel = panel;
  auto schematic = part.Child("Background");
  schematic.Free().Anchor(ui::Align::TopRight).Size(SCHEMATIC_SIZE, SCHEMATIC_SIZE).At(-150, -10);
  auto schematicImage = schematic.With<ui::Image>();
  schematicImage->SetColor(palette::TEXT.WithAlpha(SCHEMATIC_ALPHA));
  // The drawing is decoration, so it is kept out of hit testing and cannot catch clicks meant for
  // the controls.
  schematicImage->SetRaycastTarget(false);
  view->backgroundImage = schematic.With<StreamedIcon>();
  // ShowBackground receives this list together with the chosen stat, so a stat that gets a tab
  // needs its entry here to have a picture.
  for (StatId stat : {StatId::Engine, StatId::Traction, StatId::Handling, StatId::Nitro})
    view->backgroundImageDatas.push_back({stat, upgrade::StatSchematicAddress(stat)});
  auto pc = part.Column("Column", {.gap = 6, .padding = ui::Padding::All(20), .stretch = true});
  pc.Free().Fill();
  auto top = pc.Row("Top", {.gap = 8, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 56);
  panel->partHeaderText = top.Text("Header", "", Sized(HeadingStyle(), 42)).Flex(1);
  panel->levelText = top.Literal("Level", "0/0", Sized(ButtonStyle(), 38, palette::MUTED));
  panel->partDescriptionText = pc.Text("Description", "", Sized(CaptionStyle(), 26)).Size(-1, 64);
  auto gain = pc.Row("Gain", {.gap = 6, .align = ui::Align::Left, .stretch = false});
  gain.Size(-1, 44);
  auto amount = gain.Row("Amount", {.gap = 6, .align = ui::Align::Left, .stretch = false});
  amount.Size(110, 44);
  // The arrow and the gain share one root, which SetContent hides at the final level. The arrow is
  // also switched alone, by whether the level can be bought.
  panel->upgradeAmountRoot = amount.Obj();
  auto arrow = IconLabel(amount, "Arrow", Icon::Play, 30, palette::GOOD);
  // The quarter turn makes the play triangle serve as an upward arrow.
  arrow.Obj()->SetLocalEulerAngles({0, 0, 90});
  panel->upgradeArrow = arrow.Obj();
  panel->upgradeAmountText = amount.Literal("Value", "", Sized(ButtonStyle(), 36, palette::GOOD));
  // This text, the one below and the price share a row, and SetContent chooses among them: at the
  // rank cap the prompt replaces the price, and at the final level both texts show without it.
  panel->maxedText = gain.Text("Maxed", "MENU_UPGRADE_MAXED", Sized(ButtonStyle(), 32, palette::GOOD)).Obj();
  panel->unableToUpgradeText = gain.Text("Unable", "", Sized(CaptionStyle(), 28, palette::ACCENT));
  // The spacer takes up the free width and so pushes the price to the right.
  gain.Child("Spacer").Flex(1);
  auto price = gain.Row("Price", {.gap = 6, .align = ui::Align::Right, .stretch = false});
  price.Size(160, 44);
  IconLabel(price, "Coin", Icon::Coin, 36, palette::TEXT);
  panel->priceText = price.Literal("Value", "0", Sized(ButtonStyle(), 36));
  panel->prizeLabel = price.Obj();
  // The click goes to the view and not to the panel, because the view holds the tabs and the
  // garage state that a purchase needs.
  auto buy = PrimaryButton(pc, "UpgradeButton", "MENU_GARAGE_UPGRADE",
                           dravik::Bind(view.Get(), &CarStatsUpgradeView::OnClick_UpgradeStat))
                 .Size(-1, 104);
  panel->upgradeButton = buy;
  auto buyData = buy->Owner().Add<UIButtonData>();
  buyData->buttonId = std::string(ButtonIds::Overlay::CAR_STAT_UPGRADE);
  auto glow = buy.Panel("Highlight", palette::TEXT.WithAlpha(0.12f), RoundedSprite(RADIUS));
  glow.Free().Fill();
  // The glow fills the whole button and only signals that a purchase is possible, so it must not
  // take the pointer from it.
  glow.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  panel->highlightAnim = glow.Obj();
  panel->levelupAnimator = LevelUpEffect::Create(part, "LevelUp", palette::GOOD);

  // The rank: stars, blueprints toward the next rank, and the rank-up.
  auto rank = Card(panels, "RankUpgradePanel", palette::RAISED);
  rank.Flex(1);
  auto rp = rank.With<RankUpgradePanel>();
  view->rankUpgradePanel = rp;
  auto rc = rank.Column("Column", {.gap = 10, .padding = ui::Padding::All(20), .align = ui::Align::Top, .stretch = true});
  rc.Free().Fill();
  auto starsRow = rc.Row("Stars", {.gap = 6, .align = ui::Align::Center, .stretch = false});
  starsRow.Size(-1, 64);
  rp->starContentPanel = starsRow.Obj();
  auto tokens = rc.Row("Tokens", {.gap = 10, .align = ui::Align::Left, .stretch = false});
  tokens.Size(-1, 48);
  IconLabel(tokens, "Blueprint", Icon::Gift, 36, palette::MUTED);
  rp->tokenSlider = Slider(tokens, "TokenSlider", 0, {}).Size(200, 28).Flex(1);
  // The slider only displays progress; left interactable, it could be dragged away from the real
  // count.
  rp->tokenSlider->SetInteractable(false);
  rp->tokenSliderText = tokens.Literal("Count", "0/0", Sized(ButtonStyle(), 32));
  rp->tokensMaxedText = rc.Text("Maxed", "MENU_UPGRADE_RANK_MAXED", Sized(ButtonStyle(), 32, palette::GOOD));
  // It starts hidden, and the rank panel's SetContent shows it at the top rank in place of the
  // count.
  rp->tokensMaxedText->Owner().SetActive(false);
  auto rankButtonNode = rc.Child("RankButton");
  rankButtonNode.Size(-1, 104);
  // The component and its canvas group sit on a wrapper node, so a single alpha and interactable
  // flag cover the real button along with its arrow and effect.
  auto rankButton = rankButtonNode.With<CarRankUpgradeButton>();
  // OnClick reaches UpgradeRank through this reference; without it a click would only play the
  // animation.
  rankButton->upgradeView = view;
  rankButton->canvasGroup = rankButtonNode.With<ui::CanvasGroup>();
  auto rankUp =
      PrimaryButton(rankButtonNode, "Button", "MENU_UPGRADE_RANK_UP", dravik::Bind(rankButton.Get(), &CarRankUpgradeButton::OnClick))
          .Fill();
  auto rankData = rankUp->Owner().Add<UIButtonData>();
  rankData->buttonId = std::string(ButtonIds::Overlay::CAR_RANK_UPGRADE);
  auto arrowUp = IconLabel(rankUp, "Arrow", Icon::Play, 30, palette::TEXT);
  arrowUp.Free().Anchor(ui::Align::Right).Size(50, 50).At(-24, 0);
  arrowUp.Obj()->SetLocalEulerAngles({0, 0, 90});
  rp->levelUpArrow = arrowUp.Obj();
  rankButton->levelUpAnimator = LevelUpEffect::Create(rankUp, "LevelUp", palette::GOOD);
  rp->upgradeButton = rankButton;
  // The container is the row of both cards without the tabs, and Open switches it on.
  view->upgradeContainer = panels.Obj();
  return view;
}

}  // namespace dravik
