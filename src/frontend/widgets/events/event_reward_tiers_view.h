// The reward tiers of a timed event's race phase as a list: one row per tier with its time, its
// ranking share and its reward, and a row with the player's best time just above the tier that time
// reaches. Each time the list is shown it scrolls the player's row to the middle.
//
//   auto view = event_layout::RewardTiersView(card, "Tiers", 900);
//   view->Initialize(event, phase, palette::ACCENT, bestMillis);
#pragma once

#include <functional>
#include <optional>

#include "data/events/event_definition.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class EventRewardTierItem : public Component {
 public:
  static constexpr float DIMMED_ALPHA = 0.4f;

  Ref<ui::Text> timeText;
  Ref<TextLocalized> rankingText;
  Ref<Object> vouchersObject, lootboxObject, rewardPointsObject, separator;
  Ref<ui::Text> vouchersAmountText, rewardPointsText;
  Ref<ui::Image> vouchersIcon, lootboxIcon, highlightImage;
  Ref<ui::Graphic> rewardPointsIcon;  // an image takes the reward's small sprite; a glyph keeps its own
  Ref<ui::LayoutGroup> rewardsLayout;

  void SetContent(Color iconColor, const DataEventRewardTier& tier, bool highlighted);
  void SetContent_PlayerTime(Color iconColor, const DataEventRewardTier& tier, int32_t playerTimeMillis);
  void SetHighlight(bool highlight);
  void SetRewards(Color iconColor, const DataEventRewardTier& tier);
  void SetTimeText(int64_t millis);
  void SetRankingText(int32_t percentileValue);
  bool Highlighted() const { return highlightImage && highlightImage->Enabled(); }
  bool IsPlayerRow() const { return playerRow; }

 private:
  bool playerRow = false;
};

class EventRewardTiersView : public Component {
 public:
  using RowTemplate = std::function<Ref<EventRewardTierItem>(ui::Node parent)>;
  RowTemplate eventLeaderboardItemPrefab, playerBestTimeItemPrefab;
  Ref<Object> contentPanel;
  Ref<ui::ScrollView> contentScrollRect;  // optional

  void Initialize(const DataEvent& eventData, const DataEventPhase* phase, Color iconColor, int32_t playerTimeMillis);
  void ClearItems();
  void CenterToPlayer();
  void SetActive(bool active);
  bool Initialized() const { return initialized; }
  Ref<EventRewardTierItem> PlayerRow() const { return playerRewardTierItem; }
  // The rows in their order on screen.
  std::vector<Ref<EventRewardTierItem>> Rows() const;

  void OnEnable() override;

 private:
  Task task_CenterToPlayer();

  Ref<EventRewardTierItem> playerRewardTierItem;
  bool initialized = false;
  TaskHandle centering;
};

namespace event_layout {
// A tier list in a sunken scrolling panel of the given height, with its two row templates.
ui::Placed<EventRewardTiersView> RewardTiersView(ui::Node parent, std::string name, float height);
}  // namespace event_layout

}  // namespace dravik
