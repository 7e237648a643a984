#include "app/rewarded_ads.h"

#include "analytics/services/analytics_settings.h"
#include "app/start_up.h"
#include "frontend/ads/rewarded_ad_manager.h"
#include "toolbox/core/logs.h"

namespace dravik {

std::unique_ptr<DesktopRewardedVideoSdk> StartRewardedAds(const LaunchOptions& options) {
  std::string error;
  auto settings = ReadAnalyticsSettings(ContentDir() / "data" / "analytics_settings.json",
                                        options.dataDir / "analytics_settings.json", &error);
  std::string key = settings ? settings->rewardedAdsAppKey : std::string();
  if (key.empty()) Log::Warning(Logs::UI, "no application key for the advert service");
  auto sdk = std::make_unique<DesktopRewardedVideoSdk>();
  RewardedAdManager::Create(*sdk, key);
  return sdk;
}

}  // namespace dravik
