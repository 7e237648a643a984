// Polls the server for the player's new messages: at most once every ten minutes of real time, when
// the main page gains focus, and only once the first-time flow is complete. Messages already handed
// to the page in this run are not shown again; the page shows them when the menu allows popups.
#pragma once

#include <string>
#include <vector>

#include "data/messages/player_messages.h"
#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "online/refresh_handler.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class MessagesManager : public Singleton<MessagesManager> {
 public:
  static constexpr double MESSAGE_COOLDOWN = 600;  // seconds of real time

  static Ref<MessagesManager> Create();

  void Start() override;
  // The main page's focus: asks for new messages when the cooldown has passed.
  void CheckMessages();
  void OnIdentityRefresh(const PlayerIdentity* identity);

  bool CanShowMessages() const { return canShowMessages; }
  bool Loading() const { return static_cast<bool>(loadTask); }
  const std::vector<std::string>& ShownMessages() const { return shownMessages; }
  // New messages have come and wait for the menu to show them: their rewards are already counted,
  // and the gains must not fly before the messages have told the player about them.
  static bool HoldsGains() { return HasInstance() && Instance()->holdingGains; }

 private:
  Task task_LoadMessages();
  Task task_ShowMessages(std::vector<DataPlayerMessage> valid);

  bool canShowMessages = false;
  bool holdingGains = false;
  double messagesTimestamp = -MESSAGE_COOLDOWN;  // the first check passes at once
  TaskHandle loadTask;
  std::vector<std::string> shownMessages;
  Ref<RefreshHandler> refreshHandler;
};

}  // namespace dravik
