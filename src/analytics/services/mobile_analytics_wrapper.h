// The mobile analytics and push-messaging back-end: every event with typed parameters, collection
// switched by the analytics consent, push messaging by the messaging consent. The service's start-up
// check may answer on another thread; its answer is handed to the main thread.
#pragma once

#include <memory>

#include "analytics/dispatch/analytics_backend.h"
#include "platform/analytics/mobile_analytics_sdk.h"

namespace dravik {

// Each parameter by the exact type of its value; booleans as "True"/"False", none as "null".
std::vector<MobileParam> ParseParamData(const AnalyticsParams& data);

class MobileAnalyticsWrapper final : public AnalyticsBackend {
 public:
  MobileAnalyticsWrapper(MobileAnalyticsSdk& sdk, const IAnalyticsConsent& consent);
  ~MobileAnalyticsWrapper() override;

  // Starts push messaging once ready, when the player allows it.
  void InitializeMessaging();
  void Update(double now) override;
  bool HasMessagingConsent() const { return hasMessagingConsent; }

 protected:
  void OnInitialize() override;
  void OnConsentsChanged() override;
  void OnTrackEvent(const AnalyticsEvent& event) override;

 private:
  void OnDependencies(bool available);

  MobileAnalyticsSdk& sdk;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  bool hasMessagingConsent = false;
  bool messagingRequested = false;
  bool messagingSubscribed = false;
};

}  // namespace dravik
