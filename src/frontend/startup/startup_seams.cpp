/*
 * Keeps one reference for each seam and hands it out as a plain pointer, which is null while
 * nothing is plugged, so callers test it at each use; plugging again replaces the earlier part.
 */
#include "frontend/startup/startup_seams.h"

namespace dravik::StartUpSeams {
namespace {
Ref<IConsentSteps> consent;
Ref<ITrackingPermission> tracking;
Ref<IRaceSession> race;
Ref<IFirstTimeFlow> flow;
}  // namespace

void PlugConsent(Ref<IConsentSteps> value) { consent = value; }
void PlugTrackingPermission(Ref<ITrackingPermission> value) { tracking = value; }
void PlugRaceSession(Ref<IRaceSession> value) { race = value; }
void PlugFirstTimeFlow(Ref<IFirstTimeFlow> value) { flow = value; }
IConsentSteps* Consent() { return consent.Get(); }
ITrackingPermission* TrackingPermission() { return tracking.Get(); }
IRaceSession* RaceSession() { return race.Get(); }
IFirstTimeFlow* FirstTimeFlow() { return flow.Get(); }

}  // namespace dravik::StartUpSeams
