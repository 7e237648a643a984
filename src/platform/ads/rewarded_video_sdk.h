// The rewarded-video advert service: it is told the player's consent and segment, set up with the
// application's key, and asked to show a video for a named placement. What happens then arrives as
// events: opened, started, rewarded (the placement's reward), ended, closed, or show-failed with the
// service's own error code.
//
// The desktop has no advert network. Its stand-in shows a full-screen advert of its own that the
// player can watch to its end (which earns the reward) or close early, and it records what it was
// given (consent, segment, key, pauses, the placements asked for) so a test can look.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/object.h"

namespace dravik {

struct AdPlacementInfo {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

class RewardedVideoSdk {
 public:
  virtual ~RewardedVideoSdk() = default;

  virtual void SetConsent(bool consent) = 0;
  virtual void SetSegment(const std::string& segmentName) = 0;
  virtual void Init(const std::string& appKey) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual bool IsPlacementCapped(const std::string& placement) const = 0;
  // Development builds: the adapters' own logging and the integration check.
  virtual void EnableDebug() {}

  Event<> onAdOpened;
  Event<> onAdClosed;
  Event<const AdPlacementInfo&> onAdRewarded;
  Event<int, const std::string&> onAdShowFailed;
  Event<bool> onAvailabilityChanged;
  Event<> onAdClicked;
  Event<> onAdStarted;
  Event<> onAdEnded;
};

class StandInAdvert;

class DesktopRewardedVideoSdk final : public RewardedVideoSdk {
 public:
  // How long the stand-in advert runs before it earns its reward, in real seconds.
  static constexpr float ADVERT_SECONDS = 5;
  // The stand-in's error codes, in the range a real service uses for its own.
  static constexpr int ERROR_NOT_INITIALISED = 508;
  static constexpr int ERROR_NO_FILL = 509;
  static constexpr int ERROR_SHOWING = 510;

  DesktopRewardedVideoSdk();
  ~DesktopRewardedVideoSdk() override;

  void SetConsent(bool consent) override { given.consent = consent; }
  void SetSegment(const std::string& segmentName) override { given.segment = segmentName; }
  void Init(const std::string& appKey) override;
  void OnApplicationPause(bool paused) override { given.pauses.push_back(paused); }
  void ShowRewardedVideo(const std::string& placement) override;
  bool IsRewardedVideoAvailable() const override { return available; }
  bool IsPlacementCapped(const std::string& placement) const override { return capped.contains(placement); }
  void EnableDebug() override { given.debug = true; }

  // Test and development controls: availability (raising the event when it changes), capping, and a
  // failure for the next show.
  void SetAvailable(bool value);
  void SetCapped(const std::string& placement, bool value);
  void FailNextShow(int code, std::string description);

  // The advert on screen: watch it to its end (the reward, then the close) or close it now.
  bool AdvertShowing() const;
  void WatchToEnd();
  void CloseAdvert();

  struct Given {
    bool consent = false;
    bool debug = false;
    std::string segment;
    std::string appKey;
    int initCount = 0;
    std::vector<bool> pauses;
    std::vector<std::string> shownPlacements;
  };
  const Given& Recorded() const { return given; }

 private:
  friend class StandInAdvert;
  void Finish(bool rewarded);

  Given given;
  bool available = true;
  std::set<std::string> capped;
  int failCode = 0;
  std::string failDescription;
  std::string placement;
  Ref<StandInAdvert> advert;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace dravik
