#include "frontend/pages/rewards_popup.h"

#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"

namespace dravik {

std::deque<RewardsPopup::QueuedBox>& RewardsPopup::QueuedBoxes() {
  static std::deque<QueuedBox> queue;
  return queue;
}

void RewardsPopup::ClearQueues() {
  QueuedBoxes().clear();
  if (!PageManager::HasInstance()) return;
  auto page = PageManager::Require().Find(PageIds::Popup::LOOTBOX);
  if (auto* target = page ? dynamic_cast<IRewardsPage*>(page.Get()) : nullptr) target->ClearPending();
}

bool RewardsPopup::Show(const RewardWrapper& rewards, ItemSource source, std::function<void()> onFinished,
                        std::string titleOverride) {
  auto fail = [&] {
    if (onFinished) onFinished();
    return false;
  };
  if (!PageManager::HasInstance()) return fail();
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
  if (!pages.Push(PageIds::Popup::LOOTBOX)) return fail();
  target->InitializeRewards(rewards.rewards, rewards.triggeredPerks, rewards.triggeredOverflows, source,
                            std::move(titleOverride), std::move(onFinished));
  return true;
}

}  // namespace dravik
