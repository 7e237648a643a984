/*
 * Brings up the consent dialog with the services it borrows, starts the notification manager, and
 * takes the consent plugs out again. The controller and the two plugs get raw pointers into the
 * returned ConsentServices, so the caller has to keep that object while they are in use. On a
 * restart the old services must be stopped before new ones start, because stopping clears the
 * plugs no matter who set them.
 */
#include "app/consent_services.h"

#include "analytics/consent/consent_content_view_controller.h"
#include "analytics/consent/consent_flags_source.h"
#include "analytics/consent/tracking_consent.h"
#include "analytics/notifications/notification_manager.h"
#include "app/start_up.h"
#include "engine/core/world.h"
#include "frontend/startup/age_gate_helper.h"
#include "platform/web_view.h"
#include "toolbox/core/global_data.h"

namespace dravik {

std::unique_ptr<ConsentServices> StartConsentServices(const LaunchOptions& options) {
  auto services = std::make_unique<ConsentServices>();
  auto templates = ContentDir() / ConsentContentViewController::CONSENT_FOLDER;
  services->sdk = std::make_unique<DesktopConsentSdk>(templates / "consent_sdk.json",
                                                      options.dataDir / "consent_sdk_choice.json");
  TrackingConsent::Plug(&services->tracking);
  services->ageSignals.SetStandingAnswer(options.ageSignals);
  AgeGateHelper::PlugService(&services->ageSignals);
  // The page factory copies this pointer and may run after this function has returned. It stays
  // valid when the returned unique_ptr is moved, since the object itself stays put on the heap.
  auto* browser = &services->browser;
  auto object = GlobalData::CreatePersistentObject("Consent");
  object->Add<ConsentContentViewController>(ConsentSetup{
      .sdk = services->sdk.get(),
      .browser = browser,
      .makeWebView = [browser] { return std::make_unique<DesktopWebView>(*browser); },
      .templates = templates,
      .dataFolder = options.dataDir,
  });
  PlugConsentIntoAnalytics();
  return services;
}

void StartNotifications(LocalNotifications& platform) {
  // A second call leaves the running manager on the platform it was first given.
  if (NotificationManager::HasInstance()) return;
  // Kept across scene loads, yet not among the global data that a reload clears.
  auto keep = Object::Create("Notifications");
  World::Get().Scenes().KeepAcrossLoads(keep);
  keep->Add<NotificationManager>(platform);
}

void StopConsentServices(std::unique_ptr<ConsentServices>& services) {
  // Both plugs point at members of the services, so they are cleared before the object is
  // destroyed.
  TrackingConsent::Plug(nullptr);
  AgeGateHelper::PlugService(nullptr);
  services.reset();
}

}  // namespace dravik
