#include "app/online_host.h"

#include "engine/core/log.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend/widgets/network_info_overlay.h"
#include "platform/url_opener.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {

bool GameOnlineHost::IsBusyHeld() const { return FullscreenBusyIndicator::Enabled(); }

void GameOnlineHost::SetBusyHold(bool hold) { FullscreenBusyIndicator::SetEnabled(hold); }

void GameOnlineHost::SetNetworkInfo(std::string_view localizationTag) {
  if (!localizationTag.empty()) Log::Info(Logs::NETWORK, "{}", localizationTag);
  NetworkInfoOverlay::SetMessage(localizationTag);
}

void GameOnlineHost::ReloadGame() { SessionHelpers::ReloadGame(); }

void GameOnlineHost::ClearUserData() { SessionHelpers::ClearData(false, true, false); }

void GameOnlineHost::ClearIdentityAndUserData() { SessionHelpers::ClearData(true, true, false); }

void GameOnlineHost::OpenStorePage() {
  using PlatformHelper::PlatformType;
  const std::string* url = nullptr;
  switch (PlatformHelper::CurrentPlatform()) {
    case PlatformType::Android: url = &store.android; break;
    case PlatformType::iOS: url = &store.ios; break;
    case PlatformType::Editor: url = &store.editor; break;
    case PlatformType::Undefined: break;
  }
  if (!url) return;
  if (url->empty() || !browser) {
    Log::Warning(Logs::NETWORK, "no store page to open for this platform");
    return;
  }
  if (!browser->Open(*url)) Log::Warning(Logs::NETWORK, "the store page could not be opened");
}

}  // namespace dravik
