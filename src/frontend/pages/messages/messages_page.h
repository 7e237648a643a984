// The player's messages, one small paged popup each ("PLAYER_MESSAGES"): a title, a text, an optional
// picture and the rewards of each page. When the player closes a message its rewards are revealed in
// the shared rewards popup, one reward set after another, and then the next message follows.
//
//   MessagesPage::DisplayMessages(answer.messages);
#pragma once

#include <deque>
#include <vector>

#include "data/common/reward_wrapper.h"
#include "data/messages/player_messages.h"
#include "frontend/pages/page.h"
#include "frontend/widgets/dot_page_indicator.h"
#include "frontend/widgets/resources/ui_resource_layout.h"
#include "frontend/widgets/web_image.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class MessagesPage : public Page {
 public:
  static constexpr const char* MESSAGE_STORAGE_TAG = "PLAYER_MESSAGE";

  static void DisplayMessages(std::vector<DataPlayerMessage> messages);
  static void DisplayNextMessage();
  // Forgets every waiting message and reward (a reload, before the page stack is cleared).
  static void ClearQueues();
  static size_t DeferredMessages() { return deferredMessages.size(); }
  static size_t DeferredWrappers() { return deferredWrappers.size(); }

  void Initialize(const DataPlayerMessage& message);
  void ShowPage(int index);
  void OnClick_NextPage();
  void OnClick_PrevPage();
  void OnHide() override;

  int CurrentPage() const { return currentPage; }
  int PageCount() const { return static_cast<int>(items.size()); }
  const std::vector<Ref<UIResourceLayout>>& Rewards() const { return rewards; }
  bool RewardAreaShown() const { return rootRewards && rootRewards->ActiveSelf(); }
  bool PictureShown() const { return webImage && webImage->Owner().ActiveSelf(); }
  Ref<DotPageIndicator> PageIndicator() const { return pageIndicator; }

 protected:
  void Build(ui::Node content) override;

 private:
  static inline std::deque<DataPlayerMessage> deferredMessages;
  static inline std::deque<RewardWrapper> deferredWrappers;

  Ref<TextLocalized> textTitle, textContent;
  Ref<WebImage> webImage;
  Ref<DotPageIndicator> pageIndicator;
  Ref<Object> rootRewards;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::function<Ref<UIResourceLayout>(ui::Node parent)> proto_RewardItem;

  std::vector<DataPlayerMessageItem> items;
  std::vector<Ref<UIResourceLayout>> rewards;
  int currentPage = 0;
};

}  // namespace dravik
