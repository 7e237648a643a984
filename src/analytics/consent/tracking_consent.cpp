/*
 * Answers the tracking question's rules from a plugged-in platform service and the stored
 * settings.
 */
#include "analytics/consent/tracking_consent.h"

#include "platform/tracking_permission.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {
TrackingPermission* plugged = nullptr;
}

void TrackingConsent::Plug(TrackingPermission* permission) { plugged = permission; }
bool TrackingConsent::IsRequired() { return plugged && plugged->IsRequired(); }
bool TrackingConsent::HasConsent() { return !Settings::ATTConsentForceOff(); }

// The setting records a refusal, hence the negation: StoreAnswer(true) stores false, and
// HasConsent then returns true.
void TrackingConsent::StoreAnswer(bool allowed) {
  Settings::SetATTConsentRequested(true);
  Settings::SetATTConsentForceOff(!allowed);
}

}  // namespace dravik
