/*
 * Builds the list of an event's reward tiers for one phase and scrolls it to the player's row.
 * Initialize clears the old rows and creates new ones from the two prefab functions, and each row
 * fills itself from its tier. Centring is a separate task started on enable, which waits until
 * Initialize has produced a player's row, so the two can happen in either order.
 */
#include "frontend/widgets/events/event_reward_tiers_view.h"

#include "frontend/widgets/resources/resource_visual.h"
#include "toolbox/time/time_utils.h"
#include "toolbox/ui/auto_scroll_rect.h"

namespace dravik {

void EventRewardTierItem::SetContent(Color iconColor, const DataEventRewardTier& tier, bool highlighted) {
  playerRow = false;
  SetHighlight(highlighted);
  // The highlighted row goes without its separator.
  if (separator) separator->SetActive(!highlighted);
  SetRewards(iconColor, tier);
  SetTimeText(tier.Time());
  SetRankingText(tier.Percentile());
}

void EventRewardTierItem::SetContent_PlayerTime(Color iconColor, const DataEventRewardTier& tier,
                                                int32_t playerTimeMillis) {
  playerRow = true;
  SetHighlight(true);
  SetRewards(iconColor, tier);
  SetTimeText(playerTimeMillis);
  if (rankingText) {
    rankingText->SetTag("EVENT_TIME_YOUR_TIME");
    // Turned on explicitly, because SetRankingText switches the same label off for a tier without
    // a percentile.
    rankingText->SetTextEnabled(true);
  }
}

void EventRewardTierItem::SetHighlight(bool highlight) {
  if (highlightImage) highlightImage->SetEnabled(highlight);
  // Only the voucher icon and amount are dimmed; the points take the event's colour in SetRewards
  // whether highlighted or not.
  float alpha = highlight ? 1.0f : DIMMED_ALPHA;
  if (vouchersIcon) vouchersIcon->SetAlpha(alpha);
  if (vouchersAmountText) vouchersAmountText->SetAlpha(alpha);
}

void EventRewardTierItem::SetRewards(Color iconColor, const DataEventRewardTier& tier) {
  auto visual = ResourceVisual::Get(tier.rewardResource);
  // Tiers are shown as reward points only, so the other two reward groups are switched off
  // whatever the prefab had on.
  if (lootboxObject) lootboxObject->SetActive(false);
  if (vouchersObject) vouchersObject->SetActive(false);
  if (rewardPointsObject) rewardPointsObject->SetActive(true);
  if (rewardPointsText) {
    rewardPointsText->SetText("+" + std::to_string(visual->amount));
    rewardPointsText->SetColor(iconColor);
  }
  if (rewardPointsIcon) {
    auto image = rewardPointsIcon.As<ui::Image>();
    // Without an image or a small sprite the icon keeps its present picture and is still tinted
    // below.
    if (auto sprite = visual->SmallSprite(); image && sprite) image->SetSprite(*sprite);
    rewardPointsIcon->SetColor(iconColor);
  }
  if (rewardsLayout) {
    rewardsLayout->spacing = 0;
    // Laid out now that the amount and icon have changed, instead of waiting for a later layout
    // pass.
    ui::RebuildNow(rewardsLayout->Owner().Get<ui::Rect>());
  }
}

void EventRewardTierItem::SetTimeText(int64_t millis) {
  if (timeText) timeText->SetText(TimeUtils::MillisToFormattedEventTime(millis));
}

void EventRewardTierItem::SetRankingText(int32_t percentileValue) {
  if (!rankingText) return;
  // A negative percentile means there is no ranking to show, so the label is hidden; 0 and up are
  // written out.
  if (percentileValue < 0) {
    rankingText->SetTextEnabled(false);
    return;
  }
  rankingText->SetFormat("EVENT_TOP_PERCENTAGE", {std::to_string(percentileValue)});
  rankingText->SetTextEnabled(true);
}

void EventRewardTiersView::Initialize(const DataEvent& eventData, const DataEventPhase* phase, Color iconColor,
                                      int32_t playerTimeMillis) {
  ClearItems();
  if (phase && contentPanel) {
    if (auto* race = eventData.parameters.GetRaceParams(phase->id)) {
      // If this index matches no tier, no row is highlighted and no player's row is made.
      int32_t playerTier = race->GetTierIndex(playerTimeMillis);
      auto& tiers = race->tieredResources;
      for (size_t i = 0; i < tiers.size(); ++i) {
        bool players = static_cast<int32_t>(i) == playerTier;
        // The player's own row goes in just before the tier reached, which still gets its normal
        // row, highlighted. With three tiers and index 1 the order is tier 0, player, tier 1, tier
        // 2.
        if (players && playerBestTimeItemPrefab) {
          playerRewardTierItem = playerBestTimeItemPrefab(ui::Node(contentPanel));
          if (playerRewardTierItem) playerRewardTierItem->SetContent_PlayerTime(iconColor, tiers[i], playerTimeMillis);
        }
        if (!eventLeaderboardItemPrefab) continue;
        if (auto row = eventLeaderboardItemPrefab(ui::Node(contentPanel))) row->SetContent(iconColor, tiers[i], players);
      }
    }
  }
  // Set even when no rows were built; the centring task also asks for a player's row, so it
  // doesn't act on an empty list.
  initialized = true;
}

void EventRewardTiersView::ClearItems() {
  // Dropped before the rows are destroyed, so a waiting centring task doesn't take the old row for
  // the new one.
  playerRewardTierItem = {};
  if (!contentPanel) return;
  for (auto& child : contentPanel->Children())
    if (child->Get<EventRewardTierItem>()) Object::Destroy(child);
}

// Read from the panel's children on each call, so the result includes the player's row and follows
// the order on screen.
std::vector<Ref<EventRewardTierItem>> EventRewardTiersView::Rows() const {
  std::vector<Ref<EventRewardTierItem>> rows;
  if (contentPanel)
    for (auto& child : contentPanel->Children())
      if (auto row = child->Get<EventRewardTierItem>()) rows.push_back(row);
  return rows;
}

void EventRewardTiersView::SetActive(bool active) {
  if (!contentScrollRect) return;
  auto& view = contentScrollRect->Owner();
  if (view.ActiveSelf() != active) view.SetActive(active);
}

void EventRewardTiersView::OnEnable() { CenterToPlayer(); }

void EventRewardTiersView::CenterToPlayer() {
  // Stops an earlier wait so that two tasks don't scroll the same list.
  centering.Stop();
  centering = StartTask(task_CenterToPlayer());
}

Task EventRewardTiersView::task_CenterToPlayer() {
  if (!contentScrollRect) co_return;
  // Keeps waiting for as long as there is no player's row, so the scroll position is then left
  // untouched.
  co_await Until([this] { return initialized && playerRewardTierItem; });
  // Gives the new rows a frame to be laid out before their position is used.
  co_await NextFrame();
  // Checked again because the scroll view or the row may have gone during the waits.
  if (!contentScrollRect) co_return;
  if (!playerRewardTierItem) {
    contentScrollRect->SetVerticalNormalizedPosition(1);
    co_return;
  }
  ScrollRectExtension::Ext_FocusToChild(*contentScrollRect, *playerRewardTierItem->Owner().Get<ui::Rect>());
}

}  // namespace dravik
