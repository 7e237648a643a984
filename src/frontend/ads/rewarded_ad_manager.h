// The one manager of rewarded video adverts. A screen that offers a bonus for an advert registers for
// its placement's availability, asks for a video and receives exactly one result code; the server call
// that grants the bonus is the screen's own. The manager sets the advert service up once the player's
// consent is known (and again on every change), holds the frame rate and hands the audio over while a
// video plays, shows an error dialog for a failed video, and can keep one advert until the main menu.
//
//   RewardedAdManager::DisplayRewardedVideo(AdLocation::OutOfFuel, AdPlacement::OUT_OF_FUEL_PROMPT,
//                                           Bind([this](int code) { if (code == ResultCode::Success) Refill(); }));
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "platform/ads/rewarded_video_sdk.h"
#include "toolbox/core/singleton.h"

namespace dravik {

enum class AdLocation { Shop = 0, ResultScreen = 1, OutOfFuel = 2, MainMenu = 3, Teams = 4 };
std::string_view AdLocationName(AdLocation location);

namespace AdResultCode {
// NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
inline constexpr int Success = 100;
inline constexpr int AlreadyPlaying = 450;
inline constexpr int NotAvailable = 451;
inline constexpr int Capped = 452;
inline constexpr int ClosedEarly = 453;
// NOLINTEND(readability-identifier-naming)
}  // namespace AdResultCode

namespace AdPlacement {
inline constexpr const char* OUT_OF_FUEL_PROMPT = "OutOfFuelPrompt";
inline constexpr const char* DAILY_GIFT = "ShopDailyGift";
inline constexpr const char* DOUBLE_RACE_REWARDS = "DoubleRaceRewards";
inline constexpr const char* TEAM_MISSION_MULTIPLIER = "TeamMissionMultiplier";
inline constexpr const char* DAILY_DEAL = "ShopDailyDeal";
std::vector<std::string> Placements();
}  // namespace AdPlacement

class RewardedAdManager : public Singleton<RewardedAdManager> {
 public:
  using Finish = Callback<int>;
  using Availability = Callback<bool>;

  static constexpr const char* SEGMENT_PERSONALIZED = "PersonalisedAds";
  static constexpr float MOCK_VIDEO_DELAY = 0.5f;  // real seconds

  struct AdPlacementData {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
  };

  // The manager on an object kept across scene loads, over the advert service and the application key.
  static Ref<RewardedAdManager> Create(RewardedVideoSdk& sdk, std::string appKey);

  // Shows a video; onFinish receives one result code, whatever happens.
  static void DisplayRewardedVideo(AdLocation location, const std::string& placement, const Finish& onFinish,
                                   const std::vector<std::string>& analyticsParams = {});
  // Adds the handler for the placement and calls it at once with the current availability; a handler
  // already registered for the placement is neither added again nor called.
  static void RegisterAvailabilityHandler(const std::string& placement, Availability handler);
  static void UnregisterAvailabilityHandler(const std::string& placement, const Handled* owner);
  // Keeps one advert to show once the main menu scene is active; a later one replaces it.
  static void RegisterDeferredAd(AdLocation location, const std::string& placement, Finish onFinish);

  static bool HasActiveVideo();
  static bool IsInitialized();
  bool IsRewardedVideoAvailable() const;
  bool IsRewardedVideoCapped(const std::string& placement) const;
  bool debug_IsVideoAvailable() const;
  bool debug_IsVideoCapped(const std::string& placement) const;

  // The application went to the background or came back.
  void OnApplicationPause(bool paused);

  RewardedAdManager(RewardedVideoSdk& sdk, std::string appKey) : sdk(&sdk), appKey(std::move(appKey)) {}
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct ActiveAd {
    AdLocation location;
    std::string placement;
    std::function<void(int, const std::string&)> onFinish;
    std::optional<AdPlacementData> rewards;
    std::vector<std::string> analyticsParams;
    bool audioTaken = false;
  };
  struct DeferredAd {
    AdLocation location;
    std::string placement;
    Finish onFinish;
  };

  Task task_SetUp();
  Task task_PlayMockVideo();
  void Initialize();
  void OnConsentsChanged();
  void ReportAvailability(bool available);
  void Display(AdLocation location, const std::string& placement, const Finish& onFinish,
               const std::vector<std::string>& analyticsParams);
  void OnVideoResult(int resultCode, const std::string& debugMessage);
  // The result handler around a caller's callback: the busy overlay goes, then the caller gets its code
  // (100 and 453 at once, any other after the error dialog).
  static void DeliverResult(const Finish& onFinish, int resultCode);

  void OnAdOpened();
  void OnAdClosed();
  void OnAdRewarded(const AdPlacementInfo& info);
  void OnAdShowFailed(int code, const std::string& description);

  RewardedVideoSdk* sdk;
  std::string appKey;
  bool initialized = false;
  bool subscribed = false;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  bool debug_HasFailedVideo = false;
  std::optional<ActiveAd> activeRewardedVideo;
  std::optional<DeferredAd> currentDeferredAd;
  std::map<std::string, std::vector<Availability>> availabilityChangedHandlers;
  std::vector<Event<>::Id> sdkSubscriptions;
};

}  // namespace dravik
