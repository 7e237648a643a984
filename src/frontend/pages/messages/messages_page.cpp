/*
 * Shows queued messages one at a time through two static queues shared by every instance.
 * DisplayNextMessage takes waiting reward sets first and a message only when none are left.
 * Initialize fills the reward queue from the message just opened, and OnHide calls back in, so
 * closing moves the chain on. With two reward sets, the close reveals the first, its callback the
 * second, and the callback after that opens the next message.
 */
#include "frontend/pages/messages/messages_page.h"

#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/rewards_popup.h"

namespace dravik {

void MessagesPage::DisplayMessages(std::vector<DataPlayerMessage> messages) {
  for (auto& m : messages) deferredMessages.push_back(std::move(m));
  DisplayNextMessage();
}

void MessagesPage::DisplayNextMessage() {
  if (!deferredWrappers.empty()) {
    auto wrapper = std::move(deferredWrappers.front());
    // Taken off the queue before the popup opens, so the callback finds the following set and not
    // this one again.
    deferredWrappers.pop_front();
    RewardsPopup::Show(wrapper, ItemSource::Message, [] { DisplayNextMessage(); });
    return;
  }
  if (deferredMessages.empty() || !PageManager::HasInstance()) return;
  auto message = std::move(deferredMessages.front());
  deferredMessages.pop_front();
  // A message whose page cannot open is dropped; the queue waits for the next delivery.
  if (auto page = PageManager::Instance()->Push<MessagesPage>(PageIds::Overlay::PLAYER_MESSAGES))
    page->Initialize(message);
}

void MessagesPage::ClearQueues() {
  deferredMessages.clear();
  deferredWrappers.clear();
}

void MessagesPage::Initialize(const DataPlayerMessage& message) {
  items = message.items;
  for (auto& item : items)
    if (item.rewards) deferredWrappers.push_back(*item.rewards);
  if (pageIndicator) {
    pageIndicator->Initialize(PageCount());
    pageIndicator->Owner().SetActive(PageCount() > 1);
  }
  ShowPage(0);
}

void MessagesPage::ShowPage(int index) {
  // Stops the arrows at both ends: with three pages, Next on page 2 asks for 3 and Prev on page 0
  // asks for -1, and neither changes anything. A message without items returns here even for page
  // 0.
  if (index < 0 || index >= PageCount()) return;
  currentPage = index;
  auto& item = items[static_cast<size_t>(index)];
  if (textTitle) textTitle->SetTag(item.titleTag);
  if (textContent) textContent->SetTag(item.contentTag);
  if (webImage) {
    bool picture = !item.imageAddress.empty();
    webImage->Owner().SetActive(picture);
    if (picture) webImage->DownloadImage(item.imageAddress, MESSAGE_STORAGE_TAG, nullptr);
  }
  if (pageIndicator) pageIndicator->SetPage(index);
  bool hasRewards = item.rewards && !item.rewards->Rewards().empty();
  if (rootRewards) rootRewards->SetActive(hasRewards);
  // The row is reused by every page of the message, so the previous page's cards go first.
  for (auto& r : rewards)
    if (r) Object::Destroy(r->OwnerRef());
  rewards.clear();
  if (hasRewards && rootRewards && proto_RewardItem) {
    for (auto& value : item.rewards->Rewards()) {
      auto card = proto_RewardItem(ui::Node(rootRewards));
      card->Initialize(value);
      rewards.push_back(card);
    }
  }
}

void MessagesPage::OnClick_NextPage() { ShowPage(currentPage + 1); }
void MessagesPage::OnClick_PrevPage() { ShowPage(currentPage - 1); }

void MessagesPage::OnHide() {
  // The base switches this page's content off before the next message asks for the same page id.
  Page::OnHide();
  DisplayNextMessage();
}

}  // namespace dravik
