// Base of every analytics back-end: it keeps its own queue of events and hands over at most one per
// cooldown, oldest first, only while the back-end is ready and the player has consented to it.
// On quit the queue is flushed: delivered when the back-end may track, dropped otherwise.
#pragma once

#include <deque>
#include <string>

#include "analytics/dispatch/analytics_consent.h"
#include "analytics/dispatch/analytics_event.h"

namespace dravik {

class AnalyticsBackend {
 public:
  static constexpr double INIT_TIMEOUT_SECONDS = 20;
  static constexpr double PRODUCTION_COOLDOWN = 0.2;   // seconds between deliveries
  static constexpr double DEVELOPMENT_COOLDOWN = 1.5;

  AnalyticsBackend(AnalyticsService service, const IAnalyticsConsent& consent);
  virtual ~AnalyticsBackend() = default;
  AnalyticsBackend(const AnalyticsBackend&) = delete;
  AnalyticsBackend& operator=(const AnalyticsBackend&) = delete;

  // Starts the back-end for this player; now is real time in seconds.
  void Initialize(std::string userId, double now);
  // Queues the event (stamped with now), or while flushing delivers or drops it at once.
  void TrackEvent(AnalyticsEvent event, double now);
  // Each frame: delivers the oldest queued event when allowed and the cooldown has passed.
  virtual void Update(double now);
  // On quit.
  void Flush();
  // The consent flags changed; re-read this back-end's.
  void ConsentsChanged();
  // Points at another consent source (the consent subsystem's, once it exists); it must outlive this.
  void SetConsentSource(const IAnalyticsConsent& source) { consent = &source; }

  AnalyticsService Service() const { return service; }
  const std::string& UserId() const { return userId; }
  bool IsReady() const { return isReady; }
  bool HasConsent() const { return hasConsent; }
  bool Initialized() const { return initialized; }
  // Ready, consented by the stored flag and by the consent source right now.
  bool CanTrack() const;
  // Not ready more than INIT_TIMEOUT_SECONDS after Initialize.
  bool TimedOut(double now) const;
  size_t Buffered() const { return buffer.size(); }
  virtual double EventBufferCooldown() const;

 protected:
  virtual void OnInitialize() = 0;
  // Called after the consent flag has been re-read.
  virtual void OnConsentsChanged() = 0;
  virtual void OnTrackEvent(const AnalyticsEvent& event) = 0;

  bool ConsentAllowed() const { return ConsentFor(service); }
  // Another service's flag (a back-end that follows two, as analytics and messaging).
  bool ConsentFor(AnalyticsService other) const { return consent->Ready() && consent->Allowed(other); }
  void SetReady(bool ready) { isReady = ready; }
  void SetConsent(bool allowed) { hasConsent = allowed; }

 private:
  void Deliver(const AnalyticsEvent& event);

  AnalyticsService service;
  const IAnalyticsConsent* consent;
  std::string userId;
  double initStart = 0;
  double lastEventSent = 0;
  std::deque<AnalyticsEvent> buffer;
  bool initialized = false;
  bool flushing = false;
  bool hasConsent = false;
  bool isReady = false;
};

}  // namespace dravik
