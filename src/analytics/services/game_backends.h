// The game's four analytics back-ends over the desktop stand-ins of their services, and the brand
// owner's SDK, set up from the analytics settings. Endpoints left empty in the settings point at the
// given server (the local one by default), so nothing leaves the machine.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "analytics/services/analytics_settings.h"
#include "platform/analytics/attribution_sdk.h"
#include "platform/analytics/engagement_sdk.h"
#include "platform/analytics/mobile_analytics_sdk.h"
#include "platform/device_info.h"

namespace dravik {

class AnalyticsManager;
class HttpSystem;

struct DesktopAnalyticsServices {
  DesktopEngagementSdk engagement;
  DesktopMobileAnalyticsSdk mobileAnalytics;
  DesktopAttributionSdk attribution;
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
