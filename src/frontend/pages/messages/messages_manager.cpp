/*
 * Runs message polling as two chained coroutines. CheckMessages starts the load task; that drops
 * ids already in shownMessages and hands the rest to the show task, which waits for the menu and
 * passes them to MessagesPage. The holdingGains flag goes up in the answer callback and comes down
 * when nothing is new, the request fails or the page has taken the messages.
 */
#include "frontend/pages/messages/messages_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "frontend/pages/messages/messages_page.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/session_helpers.h"
#include "online/server_api.h"

namespace dravik {

Ref<MessagesManager> MessagesManager::Create() { return Object::Create("MessagesManager")->Add<MessagesManager>(); }

void MessagesManager::Start() {
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&MessagesManager::OnIdentityRefresh),
                                                            "MessagesManager", Priority::Minor);
}

void MessagesManager::OnIdentityRefresh(const PlayerIdentity* identity) {
  // A null identity turns this off too, so no new load starts until a refresh brings a completed
  // state.
  canShowMessages = identity && identity->GetFtueState() == FtueState::X_Complete;
}

void MessagesManager::CheckMessages() {
  if (loadTask || !canShowMessages) return;
  double now = Time::Realtime();
  if (now - messagesTimestamp < MESSAGE_COOLDOWN) return;
  // Stamped before the request, so a failed one uses up the cooldown as well: a check at 100 s
  // blocks further loads until 700 s, whatever the answer.
  messagesTimestamp = now;
  loadTask = StartTask(task_LoadMessages());
}

Task MessagesManager::task_LoadMessages() {
  co_await Until([] { return !SessionHelpers::IsPageOpen(PageIds::Overlay::PLAYER_MESSAGES); });
  bool done = false;
  std::optional<answer::GetPlayerMessages> answer;
  // Both callbacks write into this coroutine's locals, so it has to stay suspended until one of
  // them sets done.
  ServerAPI::API_GetMessages(Bind([this, &done, &answer](const answer::GetPlayerMessages& a) {
                               answer = a;
                               done = true;
                               // Held at once, before the gains of this answer can start to fly.
                               for (auto& message : a.Messages())
                                 if (std::find(shownMessages.begin(), shownMessages.end(), message.id) ==
                                     shownMessages.end())
                                   holdingGains = true;
                             }),
                             Bind([&done](int, const std::string&) { done = true; }));
  co_await Until([&done] { return done; });
  if (answer) {
    std::vector<DataPlayerMessage> valid;
    for (auto& message : answer->Messages()) {
      if (std::find(shownMessages.begin(), shownMessages.end(), message.id) != shownMessages.end()) continue;
      // Recorded while filtering, so a repeat inside one answer is dropped too: ids a, a, b leave
      // a and b.
      shownMessages.push_back(message.id);
      valid.push_back(message);
    }
    if (valid.empty()) holdingGains = false;
    else StartTask(task_ShowMessages(std::move(valid)));
  } else {
    holdingGains = false;
  }
  loadTask = {};
}

Task MessagesManager::task_ShowMessages(std::vector<DataPlayerMessage> valid) {
  co_await Until([] { return SessionHelpers::AllowMainPopups(); });
  // The page holds the gains from here on.
  MessagesPage::DisplayMessages(std::move(valid));
  holdingGains = false;
}

}  // namespace dravik
