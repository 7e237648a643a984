// The marketing-automation back-end: every event goes to its service in the form that matches what
// the event carries, and the player's attributes once per start. The service may ask for the rating
// prompt, which shows at most once per run and only when main popups are allowed.
#pragma once

#include <optional>

#include "analytics/dispatch/analytics_backend.h"
#include "analytics/services/analytics_settings.h"
#include "platform/analytics/engagement_sdk.h"

namespace dravik {

// What the rating prompt needs of the menus (plugged in by the page stack's owner).
class IRatingPromptHost {
 public:
  virtual ~IRatingPromptHost() = default;
  virtual bool AllowMainPopups() const = 0;
  // Pushes the page "TWOSTAGE_RATING".
  virtual void PushRatingPrompt() = 0;
};

SdkParams ToSdkParams(const AnalyticsParams& params);

class EngagementWrapper final : public AnalyticsBackend {
 public:
  static constexpr const char* RATING_ACTION = "Request App Rating";
  static constexpr const char* INVALID_FORMAT =
      "Not a valid analytics format, if you need strValue and data, include value too";

  EngagementWrapper(EngagementSdk& sdk, const AnalyticsSettings& settings, std::string appVersion,
                    const IAnalyticsConsent& consent);

  void SetUserAttributes(SharedParams attributes);
  void ShowRatingPrompt();
  // The notification manager's step on iOS: push notifications are asked for through this service.
  void RegisterForRemoteNotifications() { sdk.RegisterForRemoteNotifications(); }
  void SetRatingHost(IRatingPromptHost* host) { ratingHost = host; }
  void Update(double now) override;

  bool IsStarted() const { return isStarted; }
  bool RatingPromptShown() const { return ratingPromptShown; }
  bool RatingPromptWaiting() const { return ratingPending; }

 protected:
  void OnInitialize() override;
  void OnConsentsChanged() override;
  void OnTrackEvent(const AnalyticsEvent& event) override;

 private:
  void StartSdk();
  void OnStarted(bool success);

  EngagementSdk& sdk;
  AnalyticsSettings settings;
  std::string appVersion;
  SharedParams userAttributes;
  IRatingPromptHost* ratingHost = nullptr;
  bool isStarted = false;
  bool ratingPromptShown = false;
  bool ratingPending = false;
};

}  // namespace dravik
