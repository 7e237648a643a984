#include "app/menu_plugs.h"

#include "analytics/consent/consent_content_view_controller.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/notifications/notification_manager.h"
#include "app/start_up.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "frontend/pages/menu_services.h"
#include "frontend/pages/settings/settings_services.h"
#include "online/identity/idrun_service.h"
#include "toolbox/core/global_data.h"
#include "toolbox/core/logs.h"

namespace dravik {
namespace {

struct MenuSettingsFile {
  std::string supportUrl;
  void Describe(json::Fields& f) { f("supportUrl", supportUrl, json::Presence::Optional); }
};

std::string ReadSupportUrl() {
  auto path = ContentDir() / "data" / "menu_settings.json";
  auto text = files::Read(path);
  std::string error;
  auto file = text ? json::Parse<MenuSettingsFile>(*text, true, &error) : std::nullopt;
  if (!file) {
    Log::Error(Logs::GENERAL, "menu settings {}: {}", path.string(), text ? error : "cannot be read");
    return {};
  }
  return file->supportUrl;
}

class SettingsServices final : public Component, public ISettingsServices {
 public:
  UrlOpener* browser = nullptr;
  std::string supportUrl;

  bool NotificationsOn() const override {
    return NotificationManager::HasInstance() && NotificationManager::Instance()->NotificationsOn();
  }
  void OnToggleNotifications(bool on) override {
    if (NotificationManager::HasInstance()) NotificationManager::Instance()->OnToggleNotifications(on);
  }
  bool IdentitySignedIn() const override { return IdrunService::LoggedIn(); }
  void ShowConsent() override {
    if (auto* consent = ConsentContentViewController::Instance()) consent->LoadPreferenceCenter();
  }
  void OpenSupportPage() override {
    if (browser && !supportUrl.empty() && !browser->Open(supportUrl))
      Log::Warning(Logs::GENERAL, "the support page could not be opened");
  }
};

}  // namespace

void PlugMenuSeams(ConsentServices* consent) {
  auto seams = GlobalData::CreatePersistentObject("MenuSeams");
  auto settings = seams->Add<SettingsServices>();
  settings->browser = consent ? &consent->browser : nullptr;
  settings->supportUrl = ReadSupportUrl();
  settings_services::Plug(Ref<ISettingsServices>(settings.Get()));
  if (AnalyticsManager::HasInstance())
    if (auto* engagement = AnalyticsManager::Instance()->Find<EngagementWrapper>())
      engagement->SetRatingHost(&MenuRatingPromptHost::Get());
}

}  // namespace dravik
