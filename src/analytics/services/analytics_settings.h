// Deployment values of the analytics back-ends: application ids, client keys, tokens, property ids
// and endpoints. They come from the settings file "data/analytics_settings" of the content (a data
// folder's "analytics_settings.json" overrides it), never from the source. An empty endpoint means
// the local server, so by default nothing leaves the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "toolbox/json_fields.h"

namespace dravik {

struct AnalyticsSettings {
  std::string engagementAppId;
  std::string engagementProductionKey;
  std::string engagementDevelopmentKey;
  std::string attributionAppToken;
  std::string webPropertyPrefix;
  std::string webLocalProduction, webLocalDevelopment;
  std::string webGlobalProduction, webGlobalDevelopment;
  std::string collectEndpoint;     // full URL of "/collect"; empty: the local server's
  std::string configEndpoint;      // production host of the configuration service; empty: the local server
  std::string configQaEndpoint;    // its QA host; empty: the local server
  std::string userAgent = "DravikPlayer";
  std::string rewardedAdsAppKey;  // the advert service's application key

  void Describe(json::Fields& f) {
    f("engagementAppId", engagementAppId)("engagementProductionKey", engagementProductionKey)(
        "engagementDevelopmentKey", engagementDevelopmentKey)("attributionAppToken", attributionAppToken)(
        "webPropertyPrefix", webPropertyPrefix)("webLocalProduction", webLocalProduction)(
        "webLocalDevelopment", webLocalDevelopment)("webGlobalProduction", webGlobalProduction)(
        "webGlobalDevelopment", webGlobalDevelopment)("collectEndpoint", collectEndpoint, json::Presence::Optional)(
        "configEndpoint", configEndpoint, json::Presence::Optional)("configQaEndpoint", configQaEndpoint,
                                                                     json::Presence::Optional)(
        "userAgent", userAgent, json::Presence::Optional)("rewardedAdsAppKey", rewardedAdsAppKey,
                                                          json::Presence::Optional);
  }
};

// The override in the data folder when present, else the content's file; none with the reason.
std::optional<AnalyticsSettings> ReadAnalyticsSettings(const std::filesystem::path& contentFile,
                                                       const std::filesystem::path& overrideFile,
                                                       std::string* error = nullptr);

}  // namespace dravik
