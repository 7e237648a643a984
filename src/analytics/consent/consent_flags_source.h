// The consent flags as analytics reads them: known once every consent step of this run is done and
// the flags of the player's answer are written; each service allowed by its SDK's flag.
#pragma once

#include "analytics/dispatch/analytics_consent.h"

namespace dravik {

class ConsentFlagsSource final : public IAnalyticsConsent {
 public:
  bool Ready() const override;
  bool Allowed(AnalyticsService service) const override;
};

// Makes the flags the running analytics manager's consent source and tells it of every change.
// False when there is no analytics manager.
bool PlugConsentIntoAnalytics();

}  // namespace dravik
