/*
 * Answers analytics' consent questions from the flags ConsentManagementHelper keeps, and forwards
 * each change of those flags to the analytics manager.
 */
#include "analytics/consent/consent_flags_source.h"

#include "analytics/consent/consent_management_helper.h"
#include "analytics/dispatch/analytics_manager.h"

namespace dravik {

// Ask this before Allowed: a flag that was never written reads as allowed, so Allowed alone does
// not show that the player has answered.
bool ConsentFlagsSource::Ready() const {
  return ConsentManagementHelper::AllConsentsReady() && ConsentManagementHelper::FlagsSettled();
}

bool ConsentFlagsSource::Allowed(AnalyticsService service) const {
  switch (service) {
    case AnalyticsService::Engagement: return ConsentManagementHelper::EngagementAllowed();
    case AnalyticsService::MobileAnalytics: return ConsentManagementHelper::MobileAnalyticsCoreAllowed();
    case AnalyticsService::MobileMessaging: return ConsentManagementHelper::MobileAnalyticsMessagingAllowed();
    case AnalyticsService::WebAnalytics: return ConsentManagementHelper::WebtallyAllowed();
    case AnalyticsService::Attribution: return ConsentManagementHelper::AttributionAllowed();
    case AnalyticsService::Fennix: return ConsentManagementHelper::VelmoraFennixAllowed();
  }
  // Reached only by a value outside the listed services, which is refused.
  return false;
}

bool PlugConsentIntoAnalytics() {
  // Static, so the source lives until the program ends and a manager that keeps a reference to it
  // is not left with a dead object.
  static ConsentFlagsSource source;
  auto analytics = AnalyticsManager::Instance();
  if (!analytics) return false;
  analytics->SetConsentSource(source);
  // The manager outlives a reload, which plugs the consent in again: it listens once.
  ConsentManagementHelper::onConsentsChanged.RemoveOwner(analytics.Get());
  ConsentManagementHelper::onConsentsChanged += Callback<>(WeakHandle::Of(analytics.Get()), [] {
    if (auto a = AnalyticsManager::Instance()) a->ConsentsChanged();
  });
  return true;
}

}  // namespace dravik
