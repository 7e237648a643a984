// Runs the consent dialog: it drives the consent service, shows its pages (the consent templates,
// copied from the game's content into the data folder at every start) in the in-app web view, writes
// the service's banner, preference-centre and vendor-list data beside them as small script files the
// pages include, turns the pages' commands into service calls and dialog events, and writes the consent
// values the service reports into the game's consent flags, one batch at a time on the main thread.
// It slides the web view to the height the banner asks for, and off screen when the dialog closes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/io/json.h"
#include "platform/consent_sdk.h"
#include "platform/url_opener.h"
#include "platform/web_view.h"

namespace dravik {

struct ConsentSetup {
  ConsentSdk* sdk = nullptr;
  UrlOpener* browser = nullptr;
  std::function<std::unique_ptr<WebView>()> makeWebView;
  std::filesystem::path templates;   // the consent folder of the game's read-only content
  std::filesystem::path dataFolder;  // the persistent data folder
  std::function<int64_t()> ticks;    // local time in 100 ns units since the year 1; the system clock by default
};

class ConsentContentViewController : public Component {
 public:
  static constexpr const char* CONSENT_FOLDER = "consent";
  static constexpr const char* COMMAND_HOST = "dravik-consent";
  // Failed starts are retried after a pause; after the last one the dialog gives up for this run.
  static constexpr int MAX_START_ATTEMPTS = 3;
  static constexpr float START_RETRY_SECONDS = 3;
  static inline const std::vector<std::string> TEMPLATES = {
      "age-gate.html",      "banner.html", "knockout-3.5.1.js", "consent.css",          "preference-center.html",
      "purpose-details.html", "sdk-list.html", "vendors.html",   "consent-utils.js", "customIllustration.html"};

  explicit ConsentContentViewController(ConsentSetup setup);

  static ConsentContentViewController* Instance() { return instance; }

  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  Event<> CMUI_OnClose, CMUI_OnShowingBanner, CMUI_OnShowingOther, CMUI_DataIsReady, CMUI_ClickedOnURL;

  void ReloadSDKWithNewKeys(const std::string& languageCodeOverride);
  void LoadBanner();
  void LoadPreferenceCenter();
  void LoadVendorList();
  void ReflectUnsavedChanges();
  void ReflectUnsavedChangesPurposeDetails();
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  void printLog();

  // Page messages (the web view's message callback) and the commands in them.
  void OnPageMessage(const std::string& message);
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  void processConsentCommands(const std::string& command);

  bool IsReady() const { return dataIsReady; }
  // The service could not be started after every attempt; the dialog stays shut for this run.
  bool Unavailable() const { return unavailable; }
  bool SdkShouldShowBanner() const;
  void ClearSdkData();
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  bool isDarkMode() const;
  void SetDarkMode(bool on);

  const std::filesystem::path& CONSENTDATAFOLDER() const { return folder; }
  const std::string& LayoutHeight() const { return bannerData_layoutHeight; }
  const std::string& CurrentWebPath() const { return currentWebPath; }
  double LastKnownScrollPosition() const { return lastKnownScrollPosition; }
  double LastKnownScrollPositionPCDetails() const { return lastKnownScrollPositionPCDetails; }
  const Json& GroupsData() const { return groupsData; }
  const std::map<std::string, std::string>& SdkParams() const { return sdkParams; }
  WebView* GetWebView() const { return webViewObject.get(); }
  int StartAttempts() const { return startAttempts; }
  // The command prefix of the templates' links: "https://" + host + "/".
  static std::string CommandPrefix();

  void Start() override;
  void OnDestroy() override;

 private:
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  Task prepFiles();
  void LoadWebView();
  void SetupParameters();
  void init_Consent();
  Task task_RetryStart();
  void OnStartResult(ConsentSdkStartResult result);
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  void SDK_Event_Handler(const ConsentSdkEvent& e);
  void OnBannerData();
  void OnPageLoaded(const std::string& url);
  // Writes data as the page script file of this marker and points the pages at it.
  void SwapDataFile(const std::string& marker, const Json& data, const std::vector<std::string>& pages);
  void RewriteLogo(Json& data, const std::string& member);
  Json BuildGroups(const Json& pcData) const;
  static Json Colors(const Json& data);
  int64_t Ticks() const;
  Task AdjustTopMargin(std::string layoutHeight);
  // A page function, run on the main thread a frame later.
  void CallPage(std::string script);
  void Eval(const std::string& script);
  Task task_Later(float seconds, std::function<void()> step);
  Task task_SdkCall(std::function<void()> call);
  void Async(std::function<void()> call);
  // The purpose groups and their colours again, `seconds` after a page has gone back to them.
  void ResendGroupsLater(float seconds);
  // The vendors' unsaved choices as page calls, the general list's then the ad network's, where
  // there are any.
  std::vector<std::string> VendorStateScripts() const;

  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  void processBannerCommands(const std::vector<std::string>& args);
  void processPreferenceCenterCommands(const std::vector<std::string>& args);
  void processPurposeDetailCommands(const std::vector<std::string>& args);
  void processCustomIllustrationCommands(const std::vector<std::string>& args);
  void processSDKListCommands(const std::vector<std::string>& args);
  void processVendorListCommands(const std::vector<std::string>& args);
  void processVendorDetailsCommands(const std::vector<std::string>& args);
  // NOLINTEND(readability-identifier-naming)

  static inline ConsentContentViewController* instance = nullptr;
  ConsentSetup setup;
  std::filesystem::path folder;
  std::map<std::string, std::string> sdkParams;
  Json groupsData;  // null until the first groups arrive
  Json generalBannerData, generalData;
  Json bannerColors, pcColors, vendorColors;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::string bannerData_layoutHeight = "full";
  double lastKnownScrollPosition = 0;
  double lastKnownScrollPositionPCDetails = 0;
  std::string currentWebPath;
  std::string javascriptBannerFileName, javascriptPrefCenterFileName;
  std::unique_ptr<WebView> webViewObject;
  Ref<Object> webViewHost;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  bool dataIsReady = false;
  bool unavailable = false;
  int startAttempts = 0;
};

}  // namespace dravik
