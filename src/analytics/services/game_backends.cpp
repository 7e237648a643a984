/*
 * Builds the desktop services, connects them to the server and registers the four back-ends, which
 * share the manager's consent source. The manager's service work drives the uplinks, sending in
 * the course of play and flushing at quit. The same settled endpoints then configure the brand
 * owner's SDK.
 */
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

void DesktopAnalyticsServices::ConnectUplinks(HttpSystem& http, const std::string& server) {
  auto add = [&](const char* name) {
    uplinks.push_back(std::make_unique<SdkUplink>(http, server + SDK_SINK_PREFIX + name, name));
    // The vector owns each uplink through a pointer, so this address stays valid when later
    // additions make the vector grow.
    return uplinks.back().get();
  };
  engagement.SetUplink(add("engagement"));
  mobileAnalytics.SetUplink(add("mobile-analytics"));
  attribution.SetUplink(add("attribution"));
}

void DesktopAnalyticsServices::Pump(double now) {
  for (auto& u : uplinks) u->Pump(now);
}

void DesktopAnalyticsServices::FlushAtQuit() {
  for (auto& u : uplinks) u->FlushAtQuit();
}

std::shared_ptr<DesktopAnalyticsServices> AddGameBackends(AnalyticsManager& manager, HttpSystem& http,
                                                          GameBackendsSetup setup) {
  auto& s = setup.settings;
  auto server = setup.serverAddress;
  // The paths added below begin with a slash, so one closing slash is dropped: "host/" becomes
  // "host" and gives "host/collect".
  if (!server.empty() && server.back() == '/') server.pop_back();
  // Defaults are filled in before the back-ends are built, because wrappers that keep their own
  // copy of the settings would miss a later change.
  if (s.collectEndpoint.empty()) s.collectEndpoint = server + "/collect";
  if (s.configEndpoint.empty()) s.configEndpoint = server;
  if (s.configQaEndpoint.empty()) s.configQaEndpoint = server;

  auto services = std::make_shared<DesktopAnalyticsServices>();
  // The wrappers hold plain references to the services inside this object, so it has to live as
  // long as they do.
  manager.KeepAlive(services);
  if (!server.empty()) {
    services->ConnectUplinks(http, server);
    // The callbacks hold the services weakly: they do not prolong their life, and do nothing once
    // they are gone.
    std::weak_ptr<DesktopAnalyticsServices> weak = services;
    manager.AddServiceWork(
        [weak](double now) {
          if (auto s = weak.lock()) s->Pump(now);
        },
        [weak] {
          if (auto s = weak.lock()) s->FlushAtQuit();
        });
  }
  const auto& consent = manager.Consent();
  manager.AddBackend(std::make_unique<EngagementWrapper>(services->engagement, s, setup.appVersion, consent));
  manager.AddBackend(std::make_unique<MobileAnalyticsWrapper>(services->mobileAnalytics, consent));
  manager.AddBackend(std::make_unique<WebtallyWrapper>(http, s, setup.appVersion, consent));
  manager.AddBackend(std::make_unique<AttributionWrapper>(services->attribution, s, consent));

  // FennixController::Initialize builds its configuration URL from these hosts, so they must be
  // set before it runs.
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
