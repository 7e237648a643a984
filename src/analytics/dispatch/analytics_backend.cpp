/*
 * Queues events for one back-end and lets them out under consent. TrackEvent stamps and queues,
 * Update passes at most one event per cooldown to Deliver, and Flush empties the queue and stays
 * in direct mode, so later events are delivered or dropped at once. ConsentsChanged refreshes the
 * stored flag that CanTrack combines with the live one.
 */
#include "analytics/dispatch/analytics_backend.h"

#include "engine/core/errors.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {

std::string_view AnalyticsServiceName(AnalyticsService service) {
  switch (service) {
    case AnalyticsService::Engagement: return "Engagement";
    case AnalyticsService::MobileAnalytics: return "MobileAnalytics";
    case AnalyticsService::MobileMessaging: return "MobileMessaging";
    case AnalyticsService::WebAnalytics: return "WebAnalytics";
    case AnalyticsService::Attribution: return "Attribution";
    case AnalyticsService::Fennix: return "Fennix";
  }
  return "Unknown";
}

AnalyticsBackend::AnalyticsBackend(AnalyticsService service, const IAnalyticsConsent& consent)
    : service(service), consent(&consent) {}

void AnalyticsBackend::Initialize(std::string id, double now) {
  userId = std::move(id);
  initStart = now;
  initialized = true;
  OnInitialize();
}

void AnalyticsBackend::TrackEvent(AnalyticsEvent event, double now) {
  event.timestamp = now;
  if (flushing) {
    if (CanTrack()) Deliver(event);
    return;
  }
  buffer.push_back(std::move(event));
}

void AnalyticsBackend::Update(double now) {
  if (buffer.empty() || !CanTrack()) return;
  // In production the gap is 0.2 s, so ten queued events take at least 1.8 s from first to last.
  if (now - lastEventSent < EventBufferCooldown()) return;
  auto event = std::move(buffer.front());
  buffer.pop_front();
  lastEventSent = now;
  Deliver(event);
}

void AnalyticsBackend::Flush() {
  flushing = true;
  while (!buffer.empty()) {
    auto event = std::move(buffer.front());
    // Taken out before the consent test, so the loop ends even when nothing may be delivered.
    buffer.pop_front();
    if (CanTrack()) Deliver(event);
  }
}

void AnalyticsBackend::ConsentsChanged() {
  if (!initialized) return;
  hasConsent = ConsentAllowed();
  OnConsentsChanged();
}

// The live check closes the gap between a withdrawal and the next ConsentsChanged, while
// hasConsent may still be true.
bool AnalyticsBackend::CanTrack() const { return isReady && hasConsent && ConsentAllowed(); }

bool AnalyticsBackend::TimedOut(double now) const { return !isReady && now - initStart > INIT_TIMEOUT_SECONDS; }

double AnalyticsBackend::EventBufferCooldown() const {
  return PlatformHelper::IsProduction() ? PRODUCTION_COOLDOWN : DEVELOPMENT_COOLDOWN;
}

void AnalyticsBackend::Deliver(const AnalyticsEvent& event) {
  // One bad event must not block the queue: it is taken out whatever the back-end does with it.
  CatchAtEdge("analytics delivery", [&] { OnTrackEvent(event); });
}

}  // namespace dravik
