/*
 * Connects the menus to the services behind them: settings switches, support page, store pages and
 * the rating prompt. PlugMenuSeams reads one settings file and shares it between the settings
 * component and the online host. It looks up the connection and analytics managers as they are at
 * that moment, so it has to run after they are made, and again after a reload has cleared the
 * persistent objects.
 */
#include "app/menu_plugs.h"

#include "analytics/consent/consent_content_view_controller.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/notifications/notification_manager.h"
#include "app/online_host.h"
#include "app/start_up.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "frontend/pages/menu_services.h"
#include "frontend/pages/settings/settings_services.h"
#include "online/connection_manager.h"
#include "online/identity/idrun_service.h"
#include "toolbox/core/global_data.h"
#include "toolbox/core/logs.h"

namespace dravik {
namespace {

// Every address is optional; one missing from the file stays empty.
struct MenuSettingsFile {
  std::string supportUrl;
  std::string storeUrlAndroid, storeUrlIos, storeUrlEditor;
  void Describe(json::Fields& f) {
    f("supportUrl", supportUrl, json::Presence::Optional)("storeUrlAndroid", storeUrlAndroid, json::Presence::Optional)(
        "storeUrlIos", storeUrlIos, json::Presence::Optional)("storeUrlEditor", storeUrlEditor,
                                                               json::Presence::Optional);
  }
};

// A file that is missing or does not parse is logged and replaced by empty settings, so the game
// still starts, only without these pages.
MenuSettingsFile ReadMenuSettings() {
  auto path = ContentDir() / "data" / "menu_settings.json";
  auto text = files::Read(path);
  std::string error;
  auto file = text ? json::Parse<MenuSettingsFile>(*text, true, &error) : std::nullopt;
  if (!file) {
    Log::Error(Logs::GENERAL, "menu settings {}: {}", path.string(), text ? error : "cannot be read");
    return {};
  }
  return *file;
}

// A required update opens the store page of the platform the game runs as.
void PlugStorePages(const MenuSettingsFile& file, DesktopUrlOpener* browser) {
  auto connection = ConnectionManager::Instance();
  // The cast gives null for a host of another type, and the store pages are then left unplugged,
  // as they are when there is no connection.
  auto* host = connection ? dynamic_cast<GameOnlineHost*>(connection->Host()) : nullptr;
  if (!host) return;
  StorePages pages{file.storeUrlAndroid, file.storeUrlIos, file.storeUrlEditor};
  // The store's own link schemes are the deployment's choice, so the opener lets them through.
  if (browser)
    for (auto* url : {&pages.android, &pages.ios, &pages.editor})
      if (auto scheme = UrlScheme(*url); !scheme.empty() && scheme != "http" && scheme != "https")
        browser->AllowScheme(scheme);
  // The pages are moved only after the loop above, which reads them through pointers.
  host->SetStore(browser, std::move(pages));
}

class SettingsServices final : public Component, public ISettingsServices {
 public:
  // Borrowed from the consent services and null when there are none; after a reload replaces
  // those, PlugMenuSeams makes a new component with the new pointer.
  UrlOpener* browser = nullptr;
  std::string supportUrl;

  bool NotificationsOn() const override {
    // Without a notification manager the switch reads as off, and toggling it does nothing.
    return NotificationManager::HasInstance() && NotificationManager::Instance()->NotificationsOn();
  }
  void OnToggleNotifications(bool on) override {
    if (NotificationManager::HasInstance()) NotificationManager::Instance()->OnToggleNotifications(on);
  }
  bool IdentitySignedIn() const override { return IdrunService::LoggedIn(); }
  void ShowConsent() override {
    // The controller may be absent, and the request is then dropped.
    if (auto* consent = ConsentContentViewController::Instance()) consent->LoadPreferenceCenter();
  }
  void OpenSupportPage() override {
    // With no browser or no address nothing is tried and nothing is logged; the warning is for an
    // address that the browser failed to open.
    if (browser && !supportUrl.empty() && !browser->Open(supportUrl))
      Log::Warning(Logs::GENERAL, "the support page could not be opened");
  }
};

}  // namespace

void PlugMenuSeams(ConsentServices* consent) {
  auto seams = GlobalData::CreatePersistentObject("MenuSeams");
  auto settings = seams->Add<SettingsServices>();
  settings->browser = consent ? &consent->browser : nullptr;
  auto file = ReadMenuSettings();
  // Copied out before the file goes to the store pages, as the component outlives this local
  // value.
  settings->supportUrl = file.supportUrl;
  PlugStorePages(file, consent ? &consent->browser : nullptr);
  settings_services::Plug(Ref<ISettingsServices>(settings.Get()));
  // The rating host is set only when analytics is running and has an engagement wrapper; otherwise
  // this step is skipped.
  if (AnalyticsManager::HasInstance())
    if (auto* engagement = AnalyticsManager::Instance()->Find<EngagementWrapper>())
      engagement->SetRatingHost(&MenuRatingPromptHost::Get());
}

}  // namespace dravik
