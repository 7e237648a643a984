// The game's four analytics back-ends over the desktop stand-ins of their services, and the brand
// owner's SDK, set up from the analytics settings. Endpoints left empty in the settings point at the
// given server (the local one by default), so nothing leaves the machine. The stand-ins of the
// engagement, mobile-analytics and attribution services send what they are given, in batches, to that
// server's sinks "v1/sdk/engagement", "v1/sdk/mobile-analytics" and "v1/sdk/attribution".
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/services/analytics_settings.h"
#include "platform/analytics/attribution_sdk.h"
#include "platform/analytics/engagement_sdk.h"
#include "platform/analytics/mobile_analytics_sdk.h"
#include "platform/device_info.h"

namespace dravik {

class AnalyticsManager;
class HttpSystem;

inline constexpr const char* SDK_SINK_PREFIX = "/v1/sdk/";

struct DesktopAnalyticsServices {
  // Declared first, so they go after the services that send through them.
  std::vector<std::unique_ptr<SdkUplink>> uplinks;
  DesktopEngagementSdk engagement;
  DesktopMobileAnalyticsSdk mobileAnalytics;
  DesktopAttributionSdk attribution;

  // Each service sends through an uplink to "<server>/v1/sdk/<name>".
  void ConnectUplinks(HttpSystem& http, const std::string& server);
  void Pump(double now);
  void FlushAtQuit();
};

struct GameBackendsSetup {
  AnalyticsSettings settings;
  std::string serverAddress;  // ends with "/"
  std::string appVersion;
  std::filesystem::path dataFolder;
  DeviceInfo device;
};

// Adds engagement, mobile analytics, web analytics and attribution in this order and prepares the SDK.
std::shared_ptr<DesktopAnalyticsServices> AddGameBackends(AnalyticsManager& manager, HttpSystem& http,
                                                          GameBackendsSetup setup);

}  // namespace dravik
