// The desktop stand-in for an outside analytics service: ready once started, follows the player's
// consent for its service like the real one, and records every event it is handed instead of
// sending it anywhere. Tests and the developer menu read what it got.
#pragma once

#include <vector>

#include "analytics/dispatch/analytics_backend.h"

namespace dravik {

class RecordingBackend final : public AnalyticsBackend {
 public:
  RecordingBackend(AnalyticsService service, const IAnalyticsConsent& consent) : AnalyticsBackend(service, consent) {}

  const std::vector<AnalyticsEvent>& Received() const { return received; }
  void ClearReceived() { received.clear(); }
  // Readiness as the service reports it (a failed start leaves it not ready).
  void SetServiceReady(bool ready) { SetReady(ready); }

 protected:
  void OnInitialize() override {
    SetConsent(ConsentAllowed());
    SetReady(true);
  }
  void OnConsentsChanged() override {}
  void OnTrackEvent(const AnalyticsEvent& event) override { received.push_back(event); }

 private:
  std::vector<AnalyticsEvent> received;
};

}  // namespace dravik
