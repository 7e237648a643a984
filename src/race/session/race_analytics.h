// The race request as analytics describes it, and the race's analytics reports.
#pragma once

#include "analytics/catalogue/analytics_hit.h"
#include "simulation/race_host.h"

namespace dravik {

class SessionParams;

RaceAnalyticsRequest ForAnalytics(const SessionParams& params);
std::string_view RaceFeatureName(RaceFeature feature);

}  // namespace dravik
