/*
 * Routes granted rewards to the one registered loot box page, found by id and reached through
 * IRewardsPage. A request either starts a run (push the page, then initialize it) or is enqueued
 * behind the run in progress. When neither is possible the caller's callback runs at once, so a
 * flow chained on it goes on.
 */
#include "frontend/pages/rewards_popup.h"

#include <algorithm>

#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/resources/resource_util.h"

namespace dravik {

// Created on the first call and shared from then on, whether or not a page exists.
std::deque<RewardsPopup::QueuedBox>& RewardsPopup::QueuedBoxes() {
  static std::deque<QueuedBox> queue;
  return queue;
}

// The boxes go first because they can be dropped without a page manager; the page's own batches
// need one.
void RewardsPopup::ClearQueues() {
  QueuedBoxes().clear();
  if (!PageManager::HasInstance()) return;
  auto page = PageManager::Require().Find(PageIds::Popup::LOOTBOX);
  if (auto* target = page ? dynamic_cast<IRewardsPage*>(page.Get()) : nullptr) target->ClearPending();
}

bool RewardsPopup::Show(const RewardWrapper& rewards, ItemSource source, std::function<void()> onFinished,
                        std::string titleOverride) {
  // Must be used before onFinished is moved away, or the caller's callback would be lost.
  auto fail = [&] {
    if (onFinished) onFinished();
    return false;
  };
  // Hidden kinds reach the player's state without a card: nothing to open a page for.
  if (ResourceUtil::GetVisibleRewards(rewards.rewards).empty() || !PageManager::HasInstance()) return fail();
  auto& pages = PageManager::Require();
  auto page = pages.Find(PageIds::Popup::LOOTBOX);
  auto* target = page ? dynamic_cast<IRewardsPage*>(page.Get()) : nullptr;
  if (!target) return fail();
  // A refused push (the page is stacked already) would drop the batch: it waits for the current run.
  if (pages.IsStacked(*page) || target->IsRunning()) {
    target->Enqueue(rewards.rewards, rewards.triggeredPerks, rewards.triggeredOverflows, source,
                    std::move(titleOverride), std::move(onFinished));
    return true;
  }
  // Push runs the page's OnShow, so that happens before the page has these rewards.
  if (!pages.Push(PageIds::Popup::LOOTBOX)) return fail();
  target->InitializeRewards(rewards.rewards, rewards.triggeredPerks, rewards.triggeredOverflows, source,
                            std::move(titleOverride), std::move(onFinished));
  return true;
}

void RewardsPopup::ShowLootboxIfAvailable(const RewardWrapper& rewards, ItemSource source,
                                          std::function<void(bool)> onFinished) {
  auto report = [&](bool shown) {
    if (onFinished) onFinished(shown);
  };
  // Takes the first match: of card, box A, box B only A is opened.
  auto box = std::find_if(rewards.rewards.begin(), rewards.rewards.end(),
                          [](const ResourceValue& r) { return r.ID() == ResourceType::LootboxOpen; });
  if (box == rewards.rewards.end() || !PageManager::HasInstance()) return report(false);
  auto& pages = PageManager::Require();
  auto page = pages.Find(PageIds::Popup::LOOTBOX);
  auto* target = page ? dynamic_cast<IRewardsPage*>(page.Get()) : nullptr;
  if (!target) return report(false);
  // Copies onFinished instead of moving it, since report(false) still needs it if the push below
  // fails.
  auto closed = [onFinished] {
    if (onFinished) onFinished(true);
  };
  // While a run is on screen the box waits for it rather than being refused.
  if (pages.IsStacked(*page) || target->IsRunning()) {
    // The box travels as a batch of one, so the other rewards of the wrapper are not shown.
    target->Enqueue({*box}, rewards.triggeredPerks, rewards.triggeredOverflows, source, {}, std::move(closed));
    return;
  }
  if (!pages.Push(PageIds::Popup::LOOTBOX)) return report(false);
  target->InitializeLootbox(*box, rewards.triggeredPerks, rewards.triggeredOverflows, source, {}, std::move(closed));
}

}  // namespace dravik
