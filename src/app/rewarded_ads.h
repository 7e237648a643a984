// The rewarded adverts of the game: the desktop's stand-in advert service and the manager over it,
// set up with the application key of the analytics settings.
#pragma once

#include <memory>

#include "platform/ads/rewarded_video_sdk.h"
#include "platform/launch_options.h"

namespace dravik {

// Makes the service and the manager (kept across scene loads); the service outlives the manager.
std::unique_ptr<DesktopRewardedVideoSdk> StartRewardedAds(const LaunchOptions& options);

}  // namespace dravik
