// The one place where the game asks what the player has consented to. One flag per outside SDK and
// one per consent group live in the plain preferences (so they survive restarts and can be read before
// the consent dialog has loaded); a missing SDK flag reads as allowed, a missing personalised-ads flag
// as off. It also runs the consent dialog: start-up starts the consent service, shows the banner when
// the service asks for it, and waits until consent is ready.
#pragma once

#include <string>

#include "engine/core/callback.h"

namespace dravik {

class ConsentManagementHelper {
 public:
  // The consent configuration's identifiers of the SDKs the game reads.
  struct SDKGuids {
    static constexpr const char* UNKNOWN_SDK_GUID = "00000000-0000-0000-0000-000000000000";
    // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
    static constexpr const char* RewardedAds = "457bb08c-e22c-4e2c-9e06-07ba547019ae";
    static constexpr const char* MobileAnalyticsMessaging = "40c77e1c-bf21-43b1-9696-bc84e5dceab1";
    static constexpr const char* Engagement = "76c0b4fc-db68-4428-a84b-7ec1882f8a5d";
    static constexpr const char* VelmoraFennix = "2152950c-9b78-4272-ba91-ca106bda3c0f";
    // These three have no identifier of their own and share the all-zero one.
    static inline const std::string Attribution_SDK = UNKNOWN_SDK_GUID;
    static inline const std::string Webtally_SDK = UNKNOWN_SDK_GUID;
    static inline const std::string MobileAnalyticsCore = UNKNOWN_SDK_GUID;
  };
  struct CustomGroupIds {
    static constexpr const char* StrictlyNecessary = "C0001";
    static constexpr const char* Functional = "C0002";
    static constexpr const char* Performance = "C0003";
    static constexpr const char* Marketing = "C0004";
    // NOLINTEND(readability-identifier-naming)
  };
  static constexpr const char* GROUP_KEY_PREFIX = "group_status_";

  // Consent may have changed: raised when the dialog closes and again after each batch of flag writes.
  static inline Event<> onConsentsChanged;

  // Consent ready, the tracking question not pending and the connection mode chosen.
  static bool AllConsentsReady();
  static bool ConsentReady();
  // The consent service has delivered its banner data.
  static bool Ready();
  static bool ShouldShowBanner();
  // What analytics waits for besides AllConsentsReady: the flags of the player's first answer in this
  // run have been written, and the consent service did not fail for good.
  static bool FlagsSettled();

  static bool RewardedAdsAllowed();
  static bool AttributionAllowed();
  static bool WebtallyAllowed();
  static bool MobileAnalyticsCoreAllowed();
  static bool MobileAnalyticsMessagingAllowed();
  static bool EngagementAllowed();
  static bool VelmoraFennixAllowed();
  static bool PersonalizedAdsEnabled();

  static bool GetBool(const std::string& key, bool defaultValue);
  static bool HasKey(const std::string& key);
  static void SetBool(const std::string& key, bool value);
  static std::string GetGroupKey(const std::string& groupId) { return GROUP_KEY_PREFIX + groupId; }

  // The dialog's writes; one batch ends with ConsentsWritten.
  static void SaveConsentValue(const std::string& sdkId, const std::string& status);
  static void SaveGroupValue(const std::string& groupId, int status);
  static void ConsentsWritten();

  // Starts (or restarts) the consent service in the selected language.
  static void Initialize();
  static void OnGameStart();
  // Reopens the banner; onClose (whose owner is held weakly) is called at each later close.
  static void ShowConsent(Callback<> callback);
  static void ShowBanner();
  // Deletes the consent service's stored choice; the next start asks again.
  static void ClearConsents();

  // Back to a fresh process (tests).
  static void ResetForTests();

 private:
  static void OnCMUI_OnClose();
};

}  // namespace dravik
