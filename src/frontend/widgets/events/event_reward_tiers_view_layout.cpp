/*
 * Builds the scrolling tier list and the rows that fill it. RewardTiersView assembles the panel
 * and gives the view two templates, both of which end in TierRow with a different flag, so a tier
 * and the player's best time share one structure and differ in colour and object name. The texts
 * start empty here; the item's fields are wired so that its setters can fill them once a row is
 * made.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/events/event_reward_tiers_view.h"
#include "toolbox/ui/auto_scroll_rect.h"

namespace dravik::event_layout {
namespace {

constexpr float ROW_HEIGHT = 120;

// A tier row: the time and the ranking share on the left, the reward on the right, a thin rule
// beneath; the player's row is raised and lit in the accent.
Ref<EventRewardTierItem> TierRow(ui::Node parent, bool player) {
  using namespace theme;
  auto row = parent.Panel(player ? "PlayerTime" : "Tier", player ? palette::RAISED : palette::PANEL.WithAlpha(0),
                          RoundedSprite(22));
  row.Size(-1, ROW_HEIGHT);
  auto item = row.With<EventRewardTierItem>();
  // Highlighted() reads whether this image is enabled, so the image component carries the flag,
  // not the object's active state.
  auto glow = row.Panel("Highlight", palette::ACCENT.WithAlpha(player ? 0.22f : 0.12f), RoundedSprite(22));
  glow.Free().Fill();
  item->highlightImage = glow.Obj()->Get<ui::Image>();
  item->highlightImage->SetRaycastTarget(false);
  auto line = row.Panel("Separator", palette::LINE, {});
  line.Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0);
  // The anchors span the row's bottom edge, so the width is relative: -48 leaves the rule 24 short
  // at each end, and 2 is its height.
  line.GetRect()->SetSizeDelta({-48, 2});
  item->separator = line.Obj();

  auto body = row.Row("Body", {.gap = GAP, .padding = ui::Padding::Sides(32, 0), .align = ui::Align::Left});
  body.Free().Fill();
  auto timeStyle = HeadingStyle();
  timeStyle.size = 44;
  timeStyle.verticalAlign = VAlign::Middle;
  timeStyle.color = player ? palette::ACCENT : palette::TEXT;
  item->timeText = body.Literal("Time", "", timeStyle).Size(260, ROW_HEIGHT);
  auto rankStyle = BodyStyle();
  rankStyle.color = player ? palette::TEXT : palette::MUTED;
  rankStyle.wrap = false;
  rankStyle.verticalAlign = VAlign::Middle;
  // The flexible ranking column takes the width left over by the 260 wide time column and the
  // rewards, which keeps the rewards at the right edge.
  auto rank = body.Literal("Ranking", "", rankStyle).Size(-1, ROW_HEIGHT).Flex(1);
  item->rankingText = rank->Owner().Add<TextLocalized>();

  auto rewards = body.Row("Rewards", {.gap = 0, .align = ui::Align::Right, .stretch = false});
  item->rewardsLayout = rewards.Obj()->Get<ui::LayoutGroup>();
  auto points = rewards.Row("Points", {.gap = 10, .align = ui::Align::Right, .stretch = false});
  item->rewardPointsObject = points.Obj();
  auto amountStyle = HeadingStyle();
  amountStyle.size = 40;
  amountStyle.wrap = false;
  amountStyle.verticalAlign = VAlign::Middle;
  item->rewardPointsText = points.Literal("Amount", "", amountStyle).Size(-1, ROW_HEIGHT);
  // Event points: a trophy glyph in the event's colour.
  auto icon = IconLabel(points, "Icon", Icon::Trophy, 52).Size(64, ROW_HEIGHT);
  item->rewardPointsIcon = icon;
  // The voucher and loot-box parts stay hidden in a race phase's list.
  auto vouchers = rewards.Row("Vouchers", {.gap = 10, .stretch = false});
  item->vouchersObject = vouchers.Obj();
  item->vouchersAmountText = vouchers.Literal("Amount", "", amountStyle);
  auto voucherIcon = vouchers.Child("Icon");
  voucherIcon.Size(64, 64);
  item->vouchersIcon = voucherIcon.With<ui::Image>();
  auto box = rewards.Child("Lootbox");
  box.Size(80, 80);
  item->lootboxObject = box.Obj();
  item->lootboxIcon = box.With<ui::Image>();
  // Switched off only after the item holds its references, so code that has the item can still
  // reach both parts.
  vouchers.Active(false);
  box.Active(false);
  return item;
}

}  // namespace

ui::Placed<EventRewardTiersView> RewardTiersView(ui::Node parent, std::string name, float height) {
  using namespace theme;
  auto frame = parent.Panel(std::move(name), palette::SUNKEN, RoundedSprite());
  frame.Size(-1, height);
  frame.With<ui::RectMask>()->padding = ui::Padding::All(8);
  auto scroll = frame.With<AutoScrollRect>();
  auto content = ScrollColumn(frame, scroll, {.gap = 8, .padding = ui::Padding::All(16)});
  auto view = frame.With<EventRewardTiersView>();
  // Rows belong in the inner column, not in the frame that carries the mask, the scroll and the
  // view.
  view->contentPanel = content.Obj();
  view->contentScrollRect = scroll;
  // Neither template captures anything, so both stay valid after this function has returned.
  view->eventLeaderboardItemPrefab = [](ui::Node p) { return TierRow(p, false); };
  view->playerBestTimeItemPrefab = [](ui::Node p) { return TierRow(p, true); };
  return view;
}

}  // namespace dravik::event_layout
