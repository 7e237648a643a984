#include "app/online_host.h"

#include "engine/core/log.h"
#include "frontend/startup/session_helpers.h"
#include "toolbox/core/logs.h"

namespace dravik {

void GameOnlineHost::SetNetworkInfo(std::string_view localizationTag) {
  if (!localizationTag.empty()) Log::Info(Logs::NETWORK, "{}", localizationTag);
}

void GameOnlineHost::ReloadGame() { SessionHelpers::ReloadGame(); }

void GameOnlineHost::ClearUserData() { SessionHelpers::ClearData(false, true, false); }

void GameOnlineHost::ClearIdentityAndUserData() { SessionHelpers::ClearData(true, true, false); }

}  // namespace dravik
