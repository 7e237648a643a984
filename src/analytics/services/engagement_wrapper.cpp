/*
 * Feeds events and user attributes to the engagement service and lets that service call back for
 * the rating prompt. The service is configured whatever the consent, but started only with it, at
 * initialization or at a later consent change. The result of the start comes back through
 * OnStarted, which sets readiness and sends the attributes stored so far. A prompt request waits
 * in a flag until Update finds a host that allows popups.
 */
#include "analytics/services/engagement_wrapper.h"

#include "engine/core/log.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {

SdkParams ToSdkParams(const AnalyticsParams& params) {
  SdkParams out;
  out.reserve(params.Size());
  for (auto& p : params.Entries()) out.emplace_back(p.key, p.value);
  return out;
}

EngagementWrapper::EngagementWrapper(EngagementSdk& s, const AnalyticsSettings& st, std::string version,
                                     const IAnalyticsConsent& consent)
    : AnalyticsBackend(AnalyticsService::Engagement, consent), sdk(s), settings(st), appVersion(std::move(version)) {}

void EngagementWrapper::OnInitialize() {
  bool production = PlatformHelper::IsProduction();
  sdk.Configure({.appId = settings.engagementAppId,
                 .clientKey = production ? settings.engagementProductionKey : settings.engagementDevelopmentKey,
                 .production = production,
                 .realtimeUpdates = !production && PlatformHelper::IsEditor(),
                 .appVersion = appVersion});
  sdk.DefineAction(RATING_ACTION, [this] { ShowRatingPrompt(); });
  SetConsent(ConsentAllowed());
  if (HasConsent()) StartSdk();
}

void EngagementWrapper::StartSdk() {
  // Set before the answer comes, so a consent change in the meantime cannot start the service
  // twice.
  isStarted = true;
  sdk.Start(UserId(), [this](bool success) { OnStarted(success); });
}

void EngagementWrapper::OnStarted(bool success) {
  SetReady(success);
  if (success && userAttributes) sdk.SetUserAttributes(ToSdkParams(*userAttributes));
}

void EngagementWrapper::OnConsentsChanged() {
  if (HasConsent() && !isStarted) StartSdk();
}

void EngagementWrapper::SetUserAttributes(SharedParams attributes) {
  userAttributes = std::move(attributes);
  if (IsReady() && userAttributes) sdk.SetUserAttributes(ToSdkParams(*userAttributes));
}

void EngagementWrapper::OnTrackEvent(const AnalyticsEvent& e) {
  bool hasText = e.text.has_value(), hasData = e.data != nullptr;
  // Text or data alone may come without a value, but both together need one; otherwise the event
  // is logged and dropped.
  if (!e.value && hasText && hasData) {
    Log::Error(Logs::ANALYTICS, "{}", INVALID_FORMAT);
    return;
  }
  SdkParams params;
  if (hasData) params = ToSdkParams(*e.data);
  // Data that is present but empty still goes as a pointer to an empty list; null means the event
  // has no data.
  sdk.Track(e.name, e.value, e.text, hasData ? &params : nullptr);
}

void EngagementWrapper::ShowRatingPrompt() {
  if (ratingPromptShown) return;
  ratingPending = true;
  // A negative time skips the base class's update, so only the pending prompt is handled.
  Update(-1);  // shows at once when popups are allowed now
}

void EngagementWrapper::Update(double now) {
  if (now >= 0) AnalyticsBackend::Update(now);
  if (!ratingPending || !ratingHost || !ratingHost->AllowMainPopups()) return;
  ratingPending = false;
  // Two requests may have waited side by side: only the first shows the prompt.
  if (ratingPromptShown) return;
  // Set before the push, so a request made while the page opens returns early.
  ratingPromptShown = true;
  ratingHost->PushRatingPrompt();
}

}  // namespace dravik
