/*
 * Shows the player's settings and stores each change as it is made, and runs the request to delete
 * the player's data from the privacy page. OnShow fills the controls from Settings, the
 * localization helper and the plugged ISettingsServices; the handlers write back to the same
 * places. The services may be absent, so each use tests for null and falls back or does nothing.
 * Dropdown positions double as enum values or language indices, which ties the order of the key
 * lists to those types. Language loading and data deletion finish later, under a busy hold that
 * their callbacks release.
 */
#include "frontend/pages/settings/settings_page.h"

#include <fmt/format.h>

#include "analytics/dispatch/analytics_parameters.h"
#include "frontend/ads/rewarded_ad_manager.h"
#include "analytics/catalogue/analytics_constants.h"
#include "analytics/catalogue/analytics_hit.h"
#include "data/player/player_identity.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/settings/settings_services.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/popups/how_to_play_comic_page.h"
#include "frontend/startup/session_helpers.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "toolbox/core/build_info.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {
// The single slot behind Plug and Get; it starts empty, so Get returns null until something is
// plugged.
Ref<ISettingsServices>& Services() {
  static Ref<ISettingsServices> services;
  return services;
}

// The busy indicator is the online host's; held around waits for a load or the server.
void SetBusy(bool busy) {
  // Does nothing without a manager or host. Each SetBusy(true) on this page is paired with a
  // SetBusy(false) in the callbacks of the same request.
  if (auto manager = ConnectionManager::Instance())
    if (auto* host = manager->Host()) host->SetBusyHold(busy);
}

// Production is tested first, so it wins even when the dev flag is on.
std::string_view BuildTypeName() {
  if (PlatformHelper::IsProduction()) return "Production";
  return PlatformHelper::EnableDev() ? "Development" : "Staging";
}
}  // namespace

// Replaces whatever was plugged before; an empty Ref puts the pages back on their fallbacks.
void settings_services::Plug(Ref<ISettingsServices> services) { Services() = services; }
ISettingsServices* settings_services::Get() { return Services().Get(); }

void SettingsPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  SetToggles();
  auto* services = settings_services::Get();
  // Without services the player counts as signed out.
  loginButtonText->SetTag(services && services->IdentitySignedIn() ? "MENU_SETTINGS_ACCOUNT_SIGNED_IN"
                                                                    : "MENU_SETTINGS_ACCOUNT_SIGN_IN");
  if (supportButton) supportButton->SetActive(services != nullptr);
  // A staging build shows "Staging", a line break and the short build string; production has no
  // type line, and the dev flag selects the long string.
  std::string build;
  if (!PlatformHelper::IsProduction()) build = std::string(BuildTypeName()) + "\n";
  build += PlatformHelper::EnableDev() ? BuildInfo::AsString() : BuildInfo::AsShortString();
  buildInfoText->SetText(build);
  // Set before the early return below, so that the text is hidden when dev features are off and
  // shown again when they are on.
  debug_DevInfo->Owner().SetActive(!PlatformHelper::DisableDev());
  if (PlatformHelper::DisableDev()) return;
  debug_DevInfo->SetText(DevelopmentInfo());
}

std::string SettingsPage::DevelopmentInfo() {
  const auto& device = AnalyticsParameters::Device();
  // The preset the static data gives this device: by graphics device on Android, by model on iOS.
  std::string preset = "NOT_LOADED";
  // The text tells three cases apart: "NOT_LOADED" before the static data is there, "NONE" when it
  // has no preset for this device, else the preset. On a platform other than Android or iOS
  // nothing is looked up, which also gives "NONE".
  if (LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized()) {
    const auto& presets = LoginManager::Instance()->StaticData().Blob().baseGameplayValues.devicePresets;
    std::optional<DataBaseGameplayValues::GraphicsPreset> found;
    if (PlatformHelper::IsAndroid()) found = presets.GetAndroidPreset(device.gpuName);
    if (PlatformHelper::IsiOS()) found = presets.GetiOSPreset(device.model);
    preset = found ? found->ToString() : "NONE";
  }
  std::string info = "Model:" + device.model + "\nGPU:" + device.gpuName + " [" + preset + "]\n";
  auto ads = RewardedAdManager::Instance();
  // Without an ad manager this reads "False" and the capped list below stays empty.
  info += fmt::format("Video Ad Available: {}\n", ads && ads->debug_IsVideoAvailable() ? "True" : "False");
  info += "Capped Placements:[ ";
  if (ads)
    for (const auto& placement : AdPlacement::Placements())
      if (ads->debug_IsVideoCapped(placement)) info += placement + " ";
  info += "]\n";
  if (auto* identity = TryGetCache<PlayerIdentity>())
    for (auto& [test, group] : identity->Groups()) info.append("[").append(test).append("] = ").append(group).append("\n");
  return info;
}

// Runs on each opening, so changes made elsewhere since the last one are picked up. The key lists
// and the table listener are set up once and kept.
void SettingsPage::SetToggles() {
  auto* services = settings_services::Get();
  sounds->SetOn(Settings::SoundsEnabled());
  music->SetOn(Settings::MusicEnabled());
  // Reads from the same place OnToggleChanged_Notifications writes to: the services if plugged,
  // else Settings.
  notifications->SetOn(services ? services->NotificationsOn() : Settings::NotificationsEnabled());
  invertDrift->SetOn(Settings::InvertDrift());
  landscapeRacing->SetOn(Settings::LandscapeRacing());
  sounds->SetOnValueChanged([this](bool on) { OnToggleChanged_Sound(on); });
  music->SetOnValueChanged([this](bool on) { OnToggleChanged_Music(on); });
  notifications->SetOnValueChanged([this](bool on) { OnToggleChanged_Notifications(on); });
  invertDrift->SetOnValueChanged([this](bool on) { OnToggleChanged_Drift(on); });
  landscapeRacing->SetOnValueChanged([this](bool on) { OnToggleChanged_Landscape(on); });

  if (gfxKeys.empty()) gfxKeys = {"SETTING_NAME_GFX_LOW", "SETTING_NAME_GFX_MED", "SETTING_NAME_GFX_HIGH"};
  if (performanceKeys.empty()) {
    // The position is cast to Settings::Performance and back, so the order must follow that enum.
    // The 120 entry comes last: a device without it has two entries, and 60 and 30 stay at 0 and 1
    // either way.
    performanceKeys = {"SETTING_NAME_PERF_60", "SETTING_NAME_PERF_30"};
    if (FramerateManager::SupportsHFR()) performanceKeys.emplace_back("SETTING_NAME_PERF_120");
  }
  // Built in the order of SUPPORTED_LANGUAGES, because OnToggle_ChangeLanguage uses the chosen
  // position as an index into that list.
  if (languageKeys.empty())
    for (auto language : LocalizationHelper::SUPPORTED_LANGUAGES())
      languageKeys.push_back("LANGUAGE_NAME_" + std::string(LocalizationHelper::GetLanguageCode(language)));
  LocalizeOptions();

  // Set without notifying, so that merely opening the page does not store a choice. An unset
  // quality thus stays unset while the list shows the level in use.
  dropdownGfx->SetValueWithoutNotify(ShownQuality());
  dropdownPerformance->SetValueWithoutNotify(static_cast<int>(Settings::PerformancePreset()));
  // An active language missing from the list gives a negative index. The list then shows entry 0
  // but currentLanguage stays negative, so picking entry 0 still counts as a change.
  currentLanguage = LocalizationHelper::GetLanguageIndex(LocalizationHelper::ActiveLanguage());
  dropdownLanguage->SetValueWithoutNotify(currentLanguage < 0 ? 0 : currentLanguage);
  // A newly loaded table changes the texts under the open page, so the options are looked up
  // again.
  if (!tableListener) tableListener = LocalizationHelper::OnTableLoaded().Add(Bind([this] { LocalizeOptions(); }));
}

// The list's entry of the stored quality; an unset one shows the level the game runs at without it.
int SettingsPage::ShownQuality() {
  auto quality = Settings::GfxQuality();
  if (quality != Settings::Quality::NotSet) return static_cast<int>(quality);
  // Maps a detail level to the list entry: Medium gives the position of Quality::Medium, and a
  // level that is neither Low nor Medium shows as High.
  switch (GraphicsDetailManager::LevelFor(quality)) {
    case DetailLevel::Low: return static_cast<int>(Settings::Quality::Low);
    case DetailLevel::Medium: return static_cast<int>(Settings::Quality::Medium);
    default: return static_cast<int>(Settings::Quality::High);
  }
}

void SettingsPage::LocalizeOptions() {
  FillOptions(dropdownGfx, gfxKeys);
  FillOptions(dropdownPerformance, performanceKeys);
  FillOptions(dropdownLanguage, languageKeys);
}

// Replaces the texts but not the order, so the selected index keeps its meaning across a language
// change.
void SettingsPage::FillOptions(Ref<ui::Dropdown> list, const std::vector<std::string>& keys) {
  list->options.clear();
  for (auto& key : keys) list->options.push_back(LocalizationHelper::Find(key));
  if (list->caption) {
    // Works on a copy of the style so that the caption keeps everything but its language.
    auto style = list->caption->Style();
    style.language = std::string(LocalizationHelper::ActiveLanguageCode());
    list->caption->SetStyle(style);
  }
  // Sets the same index again now that the options are new, without running the change handler.
  list->SetValueWithoutNotify(list->Value());
}

void SettingsPage::OnToggleChanged_Sound(bool isOn) { Settings::SetSoundsEnabled(isOn); }
void SettingsPage::OnToggleChanged_Music(bool isOn) { Settings::SetMusicEnabled(isOn); }
void SettingsPage::OnToggleChanged_Notifications(bool isOn) {
  // The notification choice lives with the notification manager, not in the settings record, so the
  // page reports it itself.
  AnalyticsHit::SettingChanged(AnalyticsConstants::SETTINGS_KEY_NOTIFICATIONS, isOn ? "true" : "false");
  if (auto* services = settings_services::Get())
    services->OnToggleNotifications(isOn);
  else
    Settings::SetNotificationsEnabled(isOn);
}
void SettingsPage::OnToggleChanged_Drift(bool isOn) { Settings::SetInvertDrift(isOn); }
void SettingsPage::OnToggleChanged_Landscape(bool isOn) { Settings::SetLandscapeRacing(isOn); }

// The inverse of ShownQuality: the list position is cast straight to the enum.
void SettingsPage::OnToggle_ChangeQualityLevel(int value) {
  Settings::SetQuality(static_cast<Settings::Quality>(value), true);
}

void SettingsPage::OnToggle_ChangePerformance(int performance) {
  Settings::SetPerformancePreset(static_cast<Settings::Performance>(performance));
}

void SettingsPage::OnToggle_ChangeLanguage(int language) {
  // Also ends the way back after a failed load. With language 2 active and 5 refused, the dialog
  // sets the list to 2 again, which matches currentLanguage and starts no second load.
  if (language == currentLanguage) return;
  auto languages = LocalizationHelper::SUPPORTED_LANGUAGES();
  // Checked before the cast to size_t, where a negative index would become a huge one.
  if (language < 0 || language >= static_cast<int>(languages.size())) return;
  SetBusy(true);
  LocalizationHelper::SelectLanguage(languages[static_cast<size_t>(language)], Bind([this, language](bool success) {
    // Released before the outcome is looked at, so both success and failure end the busy hold.
    SetBusy(false);
    if (success) {
      // Moves only after a successful load; until then it holds the language to go back to.
      currentLanguage = language;
      return;
    }
    if (auto dialog = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION))
      dialog->InitContinue("STUB_LANGUAGE_LOAD_ERROR_HEADER", {}, "STUB_LANGUAGE_LOAD_ERROR_DESC", {},
                           [page = Ref<SettingsPage>(this)] {
                             // The dialog may outlive this page, hence the check of the Ref. The
                             // list goes back when the player continues, not at the moment of
                             // failure.
                             if (page) page->dropdownLanguage->SetValue(page->currentLanguage < 0 ? 0 : page->currentLanguage);
                           });
  }));
}

void SettingsPage::OnClick_Close() { PopSelf(); }

// The second argument reaches the opened page's OnShow as its extraParam.
void SettingsPage::OnClick_OpenIdrun() { PageManager::Require().Push(PageIds::Popup::Idrun_LOGIN, "SettingsMenu"); }

void SettingsPage::OnClick_OpenHowToPlay() {
  if (auto page = PageManager::Require().Push<HowToPlayComicPage>(PageIds::Popup::HOWTOPLAY_COMIC))
    page->Initialize({});
}

void SettingsPage::OnClick_OpenPrivacySettings() { PageManager::Require().Push(PageIds::Popup::PRIVACY_SETTINGS); }

void SettingsPage::OnClick_ContactSupport() {
  // Without services this does nothing; OnShow hides the support button in that case.
  if (auto* services = settings_services::Get()) services->OpenSupportPage();
}

void PrivacySettingsPage::OnClick_Close() { PopSelf(); }

void PrivacySettingsPage::OnClick_AdvancedSettings() {
  if (auto* services = settings_services::Get()) services->ShowConsent();
}

// Nothing is sent until the player confirms; the cancel button has no action of its own.
void PrivacySettingsPage::OnClick_DeleteData() {
  if (auto dialog = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION))
    dialog->Initialize("SETTINGS_PRIVACY_DELETE_DATA_CONFIRMATION_TITLE", {},
                       "SETTINGS_PRIVACY_DELETE_DATA_CONFIRMATION_DESC", {},
                       [page = Ref<PrivacySettingsPage>(this)] {
                         if (page) page->SendDeleteRequest();
                       },
                       "SETTINGS_PRIVACY_DELETE_DATA_CONFIRMATION_BUTTON", {}, "GENERAL_CANCEL", true, {});
}

// Reached from the confirmation dialog. The request is reported to analytics when sent, and the
// deletion separately once the server has answered with success. On failure the busy hold ends and
// local data stays as it is.
void PrivacySettingsPage::SendDeleteRequest() {
  SetBusy(true);
  AnalyticsHit::UserDataRequested();
  ServerAPI::API_GDPRRequestDeleteData(
      Bind([] {
        // Released before the notice is queued, so the player is not left waiting on the indicator
        // while the dialog is up.
        SetBusy(false);
        AnalyticsHit::UserDataDeleted();
        // The data is gone on the server: only the button closes this, so the game always starts
        // afresh (back would leave the old player on screen), and it waits its turn behind any dialog.
        PageManager::Require().ShowNotice("SETTINGS_PRIVACY_DELETE_DATA_RESPONSE_TITLE",
                                          "SETTINGS_PRIVACY_DELETE_DATA_RESPONSE_BODY", "GENERAL_CONTINUE", [] {
                                            // The local data is cleared before the reload, so the
                                            // game does not start again with the deleted player's
                                            // data. Since keepOpen is false, the page manager
                                            // marks the notice answered and closes it before
                                            // running this.
                                            SessionHelpers::ClearData(true, true, true);
                                            SessionHelpers::ReloadGame();
                                          },
                                          false);
      }),
      Bind([](int, const std::string&) { SetBusy(false); }));
}

}  // namespace dravik
