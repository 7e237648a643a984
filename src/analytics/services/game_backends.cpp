#include "analytics/services/game_backends.h"

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/attribution_wrapper.h"
#include "analytics/services/engagement_wrapper.h"
#include "analytics/services/fennix_controller.h"
#include "analytics/services/mobile_analytics_wrapper.h"
#include "analytics/services/webtally_wrapper.h"
#include "analytics/zorrik/zorrik_api.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {

std::shared_ptr<DesktopAnalyticsServices> AddGameBackends(AnalyticsManager& manager, HttpSystem& http,
                                                          GameBackendsSetup setup) {
  auto& s = setup.settings;
  auto server = setup.serverAddress;
  if (!server.empty() && server.back() == '/') server.pop_back();
  if (s.collectEndpoint.empty()) s.collectEndpoint = server + "/collect";
  if (s.configEndpoint.empty()) s.configEndpoint = server;
  if (s.configQaEndpoint.empty()) s.configQaEndpoint = server;

  auto services = std::make_shared<DesktopAnalyticsServices>();
  manager.KeepAlive(services);
  const auto& consent = manager.Consent();
  manager.AddBackend(std::make_unique<EngagementWrapper>(services->engagement, s, setup.appVersion, consent));
  manager.AddBackend(std::make_unique<MobileAnalyticsWrapper>(services->mobileAnalytics, consent));
  manager.AddBackend(std::make_unique<WebtallyWrapper>(http, s, setup.appVersion, consent));
  manager.AddBackend(std::make_unique<AttributionWrapper>(services->attribution, s, consent));

  FennixController::Configure(s.configEndpoint, s.configQaEndpoint);
  zorrik::AnalyticsAPI::GetInstance().SetEnvironment(
      {.http = &http,
       .dataFolder = setup.dataFolder,
       .device = setup.device,
       .android = PlatformHelper::CurrentPlatform() == PlatformHelper::PlatformType::Android,
       .runtimePlatform = "linux",
       .applicationVersion = setup.appVersion});
  return services;
}

}  // namespace dravik
