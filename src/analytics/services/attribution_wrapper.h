// The install-attribution back-end: only events that the server's whitelist maps to a token reach
// its service. It starts with the player's consent, is ready once the whitelist has come with the
// static data, and is disabled and enabled again as consent is withdrawn and given.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "analytics/dispatch/analytics_backend.h"
#include "analytics/services/analytics_settings.h"
#include "data/static/shared_config.h"
#include "platform/analytics/attribution_sdk.h"

namespace dravik {

class AttributionWrapper final : public AnalyticsBackend {
 public:
  // The whitelist once the static data has arrived; none before (the login's store by default).
  using WhitelistSource = std::function<std::optional<std::vector<DataAttributionEventToken>>()>;

  AttributionWrapper(AttributionSdk& sdk, const AnalyticsSettings& settings, const IAnalyticsConsent& consent);

  void SetWhitelistSource(WhitelistSource source) { whitelist = std::move(source); }
  void Update(double now) override;
  bool Started() const { return started; }
  bool HasWhitelist() const { return whitelistedEvents.has_value(); }

 protected:
  void OnInitialize() override;
  void OnConsentsChanged() override;
  void OnTrackEvent(const AnalyticsEvent& event) override;

 private:
  AttributionSetup GetAttributionConfig() const;

  AttributionSdk& sdk;
  AnalyticsSettings settings;
  WhitelistSource whitelist;
  std::optional<std::vector<DataAttributionEventToken>> whitelistedEvents;
  bool started = false;
  bool waitingForWhitelist = false;
};

}  // namespace dravik
