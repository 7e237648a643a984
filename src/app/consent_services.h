// The consent dialog and the phone services around it, on the desktop: the consent service's stand-in
// (its data from the content, the player's choice in the data folder), the web view that draws the
// consent pages, the tracking question (never required here) and the age-signals service. The dialog's
// controller lives on an object kept across scene loads; analytics reads its flags. The local
// notifications' manager is made once and kept for the run, through reloads, like analytics.
#pragma once

#include <memory>

#include "platform/age_signals.h"
#include "platform/consent_sdk.h"
#include "platform/launch_options.h"
#include "platform/local_notifications.h"
#include "platform/tracking_permission.h"
#include "platform/url_opener.h"

namespace dravik {

struct ConsentServices {
  std::unique_ptr<DesktopConsentSdk> sdk;
  DesktopUrlOpener browser;
  DesktopTrackingPermission tracking;
  DesktopAgeSignals ageSignals;
};

// Makes the controller and plugs the flags into analytics (made before, by the online session).
std::unique_ptr<ConsentServices> StartConsentServices(const LaunchOptions& options);
// The notification manager over the phone's notifications (which outlive the application), unless
// one runs already: a reload keeps it, so its start-up runs once a run.
void StartNotifications(LocalNotifications& platform);
// Unplugs what StartConsentServices plugged in, after the scenes have gone.
void StopConsentServices(std::unique_ptr<ConsentServices>& services);

}  // namespace dravik
