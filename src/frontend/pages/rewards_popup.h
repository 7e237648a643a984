// The one road by which granted rewards reach the player: "POPUP_LOOT_BOX" reveals plain rewards card
// by card and opens every loot box among them in turn. Screens of every folder hand their rewards to
// RewardsPopup; the page itself (a higher folder) implements IRewardsPage.
//
//   RewardsPopup::Show(claim.rewards, ItemSource::Career, Bind([this] { ShowNextMission(); }));
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/common/reward_wrapper.h"
#include "data/enums/item_source.h"

namespace dravik {

class IRewardsPage {
 public:
  virtual ~IRewardsPage() = default;
  // A reward batch: plain rewards as cards, each opened box queued and shown in turn. onFinished runs
  // once, after the batch's last run has closed.
  virtual void InitializeRewards(std::vector<ResourceValue> rewards,
                                 std::optional<std::vector<DataPerkActivation>> perks,
                                 std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
                                 std::string titleOverride, std::function<void()> onFinished) = 0;
  // One opened loot box with the batch's perks and overflows; onFinished runs when its page closes.
  virtual void InitializeLootbox(const ResourceValue& lootbox, std::optional<std::vector<DataPerkActivation>> perks,
                                 std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
                                 std::string titleOverride, std::function<void()> onFinished) = 0;
  // Whether a run is on screen now (rewards given now wait for it).
  virtual bool IsRunning() const = 0;
  // Drops the batches waiting for the current run (the game reloads); their callbacks do not run.
  virtual void ClearPending() = 0;
  virtual void Enqueue(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>> perks,
                       std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
                       std::string titleOverride, std::function<void()> onFinished) = 0;
};

struct RewardsPopup {
  // One opened loot box waiting for its turn on the page.
  struct QueuedBox {
    ResourceValue lootbox;
    std::optional<std::vector<DataPerkActivation>> perkActivations;
    std::optional<std::vector<DataOverflowActivation>> overflowActivations;
    ItemSource source = ItemSource::Undefined;
    std::string titleOverride;
  };
  // The boxes still to show, in arrival order; they outlive the page and belong to the account.
  static std::deque<QueuedBox>& QueuedBoxes();
  // The game reloads or the account changes: what waited for the old account is dropped, the boxes
  // and the batches the page holds alike.
  static void ClearQueues();

  // Pushes "POPUP_LOOT_BOX" and shows the wrapper's rewards with its perks and overflows. While the page
  // is already showing a run, the rewards are shown after it. False, with onFinished run at once, when
  // none of the rewards is of a kind the player sees (points, tickets, perks) or the page is not
  // registered.
  static bool Show(const RewardWrapper& rewards, ItemSource source, std::function<void()> onFinished,
                   std::string titleOverride = {});
  // Opens the first opened loot box among the rewards (other boxes are not shown) and reports true
  // when its page closes; without one reports false at once and opens nothing.
  static void ShowLootboxIfAvailable(const RewardWrapper& rewards, ItemSource source,
                                     std::function<void(bool)> onFinished);
};

}  // namespace dravik
