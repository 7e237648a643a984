/*
 * Keeps the player's consent flags in the plain preferences and tracks whether this run's consent
 * step is done. OnGameStart either shows the banner or marks the step done. When the banner
 * closes, OnCMUI_OnClose marks it done but leaves the flags unsettled until ConsentsWritten
 * reports the service's batch. Both raise onConsentsChanged, so listeners must check FlagsSettled
 * to tell the two apart.
 */
#include "analytics/consent/consent_management_helper.h"

#include "analytics/consent/consent_content_view_controller.h"
#include "analytics/consent/tracking_consent.h"
#include "online/connection_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

// Lives for one run only; the flags themselves are saved.
bool consentReady = false;
// The first answer of this run was given; its flags have not been written yet.
bool awaitingChoiceFlags = false;
Callback<> onClose;
// Zero means that no close listener is registered.
Event<>::Id closeListener = 0;

}  // namespace

// Three steps must be done: the consent dialog, the tracking prompt where it is required, and the
// choice of a connection mode. Without a connection manager the answer is false.
bool ConsentManagementHelper::AllConsentsReady() {
  auto connection = ConnectionManager::Instance();
  return consentReady && !Settings::ATTConsentPending(TrackingConsent::IsRequired()) && connection &&
         connection->IsModeSelected();
}

bool ConsentManagementHelper::ConsentReady() { return consentReady; }

bool ConsentManagementHelper::Ready() {
  auto* controller = ConsentContentViewController::Instance();
  return controller && controller->IsReady();
}

bool ConsentManagementHelper::ShouldShowBanner() {
  auto* controller = ConsentContentViewController::Instance();
  return controller && controller->SdkShouldShowBanner();
}

// Also false when there is no controller or the service could not start, so defaults are then not
// taken for an answer.
bool ConsentManagementHelper::FlagsSettled() {
  auto* controller = ConsentContentViewController::Instance();
  return !awaitingChoiceFlags && controller && !controller->Unavailable();
}

bool ConsentManagementHelper::GetBool(const std::string& key, bool defaultValue) {
  auto& prefs = PlainPreferences();
  // Only a stored 1 is true. The default applies to a missing key, never to a stored 0.
  return prefs.Has(key) ? prefs.GetInt(key) == 1 : defaultValue;
}
bool ConsentManagementHelper::HasKey(const std::string& key) { return PlainPreferences().Has(key); }
void ConsentManagementHelper::SetBool(const std::string& key, bool value) { PlainPreferences().SetInt(key, value ? 1 : 0); }

// The SDK flags default to allowed while unset, but personalized ads below default to off.
bool ConsentManagementHelper::RewardedAdsAllowed() { return GetBool(SDKGuids::RewardedAds, true); }
bool ConsentManagementHelper::AttributionAllowed() { return GetBool(SDKGuids::Attribution_SDK, true); }
bool ConsentManagementHelper::WebtallyAllowed() { return GetBool(SDKGuids::Webtally_SDK, true); }
bool ConsentManagementHelper::MobileAnalyticsCoreAllowed() { return GetBool(SDKGuids::MobileAnalyticsCore, true); }
bool ConsentManagementHelper::MobileAnalyticsMessagingAllowed() {
  return GetBool(SDKGuids::MobileAnalyticsMessaging, true);
}
bool ConsentManagementHelper::EngagementAllowed() { return GetBool(SDKGuids::Engagement, true); }
bool ConsentManagementHelper::VelmoraFennixAllowed() { return GetBool(SDKGuids::VelmoraFennix, true); }
bool ConsentManagementHelper::PersonalizedAdsEnabled() { return GetBool(GetGroupKey(CustomGroupIds::Marketing), false); }

void ConsentManagementHelper::SaveConsentValue(const std::string& sdkId, const std::string& status) {
  // Only the exact text "active" grants consent; every other status is stored as a refusal.
  SetBool(sdkId, status == "active");
}

void ConsentManagementHelper::SaveGroupValue(const std::string& groupId, int status) {
  SetBool(GetGroupKey(groupId), status == 1);
}

void ConsentManagementHelper::ConsentsWritten() {
  // Kept at once: a choice must not be lost to a crash before the next save.
  PlainPreferences().Save();
  // A batch that comes before the first answer does not end the wait, which begins only when the
  // dialog closes.
  if (consentReady) awaitingChoiceFlags = false;
  onConsentsChanged();
}

void ConsentManagementHelper::Initialize() {
  // Starts the service in the game's selected language; without a controller nothing happens.
  if (auto* controller = ConsentContentViewController::Instance())
    controller->ReloadSDKWithNewKeys(std::string(LocalizationHelper::GetShortLanguageCode(LocalizationHelper::SelectedLanguage())));
}

void ConsentManagementHelper::OnGameStart() {
  if (ShouldShowBanner())
    ShowBanner();
  else
    consentReady = true;
  Settings::SetTermsAccepted(true);
}

void ConsentManagementHelper::ShowConsent(Callback<> callback) {
  // Replaces an earlier callback. It runs when the dialog closes, not when the banner appears.
  onClose = std::move(callback);
  ShowBanner();
}

void ConsentManagementHelper::ShowBanner() {
  auto* controller = ConsentContentViewController::Instance();
  if (!controller) return;
  // Showing the banner twice before a close would otherwise leave two listeners, and the close
  // would be handled twice.
  if (closeListener) controller->CMUI_OnClose.Remove(closeListener);
  closeListener = controller->CMUI_OnClose.Add([] { OnCMUI_OnClose(); });
  controller->LoadBanner();
}

void ConsentManagementHelper::OnCMUI_OnClose() {
  // The first answer's flags follow from the consent service; analytics waits for them.
  if (!consentReady) awaitingChoiceFlags = true;
  consentReady = true;
  if (onClose) onClose();
  if (onConsentsChanged.Count() > 0) onConsentsChanged();
  if (auto* controller = ConsentContentViewController::Instance(); controller && closeListener)
    controller->CMUI_OnClose.Remove(closeListener);
  closeListener = 0;
}

void ConsentManagementHelper::ClearConsents() {
  // Clears the service's own data; the flags in the preferences stay until the next batch
  // overwrites them.
  if (auto* controller = ConsentContentViewController::Instance()) controller->ClearSdkData();
  // The reloaded game asks again before anything is tracked.
  consentReady = false;
}

void ConsentManagementHelper::ResetForTests() {
  consentReady = false;
  awaitingChoiceFlags = false;
  onClose = {};
  closeListener = 0;
  onConsentsChanged.Clear();
}

}  // namespace dravik
