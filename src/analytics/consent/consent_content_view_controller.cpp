/*
 * Carries consent data from the service to the web pages and to the game's flags. Start copies the
 * page templates, creates a hidden web view and registers for service events; the service itself
 * starts only when ReloadSDKWithNewKeys calls init_Consent. Service events then write data files,
 * repoint the pages at them and queue page calls or flag writes on the main thread. In the other
 * direction, page messages arrive through OnPageMessage as commands, page addresses or outside
 * links. The shared token `alive` guards callbacks that may run after the controller is destroyed.
 */
#include "analytics/consent/consent_content_view_controller.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "analytics/consent/consent_management_helper.h"
#include "analytics/consent/sdk_parameter_helper.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view LOG = Logs::ANALYTICS;
// Turns the JSON into a script assignment, so a page can load the data file with a script tag and
// read the variable.
constexpr std::string_view DATA_PREFIX = "var jsonDataFromFile = ";
// Ticks from the year 1 to 1970.
constexpr int64_t UNIX_EPOCH_TICKS = 621355968000000000;

// The start parameters; a stored override replaces them when the overrides were ever written.
std::map<std::string, std::string>& StaticParameters() {
  // Function-local, so the table exists as soon as the first initializer asks for it.
  // SetupParameters edits this same table, and the edits last for later reloads.
  static std::map<std::string, std::string> params = {
      {"domaindata_url", "https://consent-data.dravik.invalid/bannersdk/v2/applicationdata"},
      {"storageLocation", "consent-cdn.dravik.invalid"},
      {"domainIdentifier", "6b9f2d14-8e3a-4c71-a5d0-3f7e92b1c846"},
      {"languageCode", "en"},
      {"apiVersion", "202403.2.0"},
      {"countryCodeOverride", "DE"},
      {"regionCodeOverride", ""},
      {"identifier", ""},
      {"syncProfile", ""},
      {"syncProfileAuth", ""}};
  return params;
}
// Taken before SetupParameters can touch the table, so the built-in address can be put back at any
// time.
const std::string DEFAULT_DATA_URL = StaticParameters()["domaindata_url"];

std::string Lower(std::string s) {
  // The unsigned char parameter matters: passing a negative char to tolower or toupper is
  // undefined behaviour.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Decodes percent escapes and turns '+' into a space: "a%2Fb+c" becomes "a/b c". An incomplete or
// non-hex escape such as "%4" or "%zz" is kept as it stands.
std::string UrlDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      // The two isxdigit checks above guarantee that stoi finds a number here and does not throw.
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty search text matches at every position, so the loop would never end.
  if (from.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

ConsentContentViewController::ConsentContentViewController(ConsentSetup s) : setup(std::move(s)) {
  if (!setup.ticks)
    setup.ticks = [] {
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
      // One microsecond is ten units of 100 ns.
      return UNIX_EPOCH_TICKS + us * 10;
    };
  folder = setup.dataFolder / CONSENT_FOLDER;
}

std::string ConsentContentViewController::CommandPrefix() { return std::string("https://") + COMMAND_HOST + "/"; }

int64_t ConsentContentViewController::Ticks() const { return setup.ticks(); }

void ConsentContentViewController::Start() {
  instance = this;
  Log::Info(LOG, "launching the consent service");
  std::error_code ec;
  // The folder must exist before prepFiles writes into it. The error code overload keeps a failure
  // from throwing.
  fs::create_directories(folder, ec);
  StartTask(prepFiles());
  LoadWebView();
  // Parameters are filled here only if overrides were stored; ReloadSDKWithNewKeys builds the map
  // afresh in either case.
  sdkParams.clear();
  if (SDKParameterHelper::Instance().GetSDKParameter(SDKParameterHelper::SDK_LOADED, "false") == "true") {
    SetupParameters();
    for (auto& [k, v] : StaticParameters())
      if (!v.empty()) sdkParams[k] = v;
  }
  CMUI_OnClose += Bind([this] { StartTask(AdjustTopMargin("empty")); });
  // The height is read when the event fires, not when the handler is bound, so the latest value
  // counts.
  CMUI_OnShowingBanner += Bind([this] { StartTask(AdjustTopMargin(bannerData_layoutHeight)); });
  CMUI_OnShowingOther += Bind([this] { StartTask(AdjustTopMargin("full")); });
  CMUI_ClickedOnURL += Bind([] {});
  CMUI_DataIsReady += Bind([this] {
    Log::Info(LOG, "the consent service is ready");
    dataIsReady = true;
    printLog();
  });
  if (setup.sdk) {
    setup.sdk->SetDarkMode(false);
    // The handler holds only a weak reference to the token. The lock fails once the controller is
    // gone, and a false value covers the time between OnDestroy and the destructor.
    std::weak_ptr<bool> guard = alive;
    setup.sdk->SetEventHandler([this, guard](const ConsentSdkEvent& e) {
      if (auto a = guard.lock(); a && *a) SDK_Event_Handler(e);
    });
  }
  bannerData_layoutHeight = "full";
  lastKnownScrollPosition = 0;
  currentWebPath.clear();
}

void ConsentContentViewController::OnDestroy() {
  *alive = false;
  if (setup.sdk) setup.sdk->SetEventHandler({});
  // Another controller may have registered itself in Start already; its registration must survive
  // this one's end.
  if (instance == this) instance = nullptr;
  webViewObject.reset();
}

// Loads the stored overrides into the static table. A name without a stored value becomes empty,
// which drops its built-in value, and empty entries are not passed to the service. The two sync
// profile entries are left alone.
void ConsentContentViewController::SetupParameters() {
  auto& params = StaticParameters();
  auto& stored = SDKParameterHelper::Instance();
  params["domaindata_url"] = DEFAULT_DATA_URL;
  for (auto name : {"storageLocation", "domainIdentifier", "languageCode", "apiVersion", "countryCodeOverride",
                    "regionCodeOverride", "identifier"})
    params[name] = stored.GetSDKParameter(SDKParameterHelper::KeyOf(name), "");
}

// Puts a fresh copy of each template into the data folder, which also undoes the file names
// SwapDataFile wrote into the pages in an earlier run. The first failure ends the copying, so
// later templates in the list are then not refreshed. There is no suspension point between the
// files.
Task ConsentContentViewController::prepFiles() {
  for (auto& name : TEMPLATES) {
    auto source = setup.templates / name;
    if (source.string().find("://") != std::string::npos) {
      Log::Error(LOG, "consent templates inside a package are not supported here: {}", source.string());
      co_return;
    }
    auto bytes = files::Read(source);
    if (!bytes) {
      Log::Error(LOG, "cannot read the consent template {}", source.string());
      co_return;
    }
    auto target = folder / name;
    std::error_code ec;
    fs::remove(target, ec);
    if (!files::WriteAtomic(target, *bytes)) {
      Log::Error(LOG, "cannot write the consent template {}", target.string());
      co_return;
    }
  }
}

void ConsentContentViewController::LoadWebView() {
  if (!setup.makeWebView) return;
  // The host object is created once and kept, while a repeated call replaces the web view itself.
  if (!webViewHost) webViewHost = Object::Create("WebViewObject", OwnerRef());
  webViewObject = setup.makeWebView();
  auto* view = webViewObject.get();
  view->onMessage += Bind([this](const std::string& m) { OnPageMessage(m); });
  view->onError += Bind([](const std::string& e) { Log::Warning(LOG, "CallOnError[{}]", e); });
  view->onLoaded += Bind([this](const std::string& url) { OnPageLoaded(url); });
  view->AddUrlScheme(COMMAND_HOST);
  // A top margin of the full screen height leaves the view no visible area; AdjustTopMargin later
  // brings it into sight.
  view->SetMargins(0, view->ScreenHeight(), 0, 0);
  view->SetVisible(false);
}

bool ConsentContentViewController::isDarkMode() const { return setup.sdk && setup.sdk->DarkMode(); }

void ConsentContentViewController::SetDarkMode(bool on) {
  if (setup.sdk) setup.sdk->SetDarkMode(on);
  // Pages already shown were drawn for the previous mode, so they are loaded again without the
  // cache.
  if (webViewObject) webViewObject->ClearCacheAndReload();
}

// Starts the service anew with the current table. The language override goes in after the copy so
// that it wins over the table's entry. Resetting the attempt count and the unavailable mark gives
// the new start its full set of tries.
void ConsentContentViewController::ReloadSDKWithNewKeys(const std::string& languageCodeOverride) {
  sdkParams.clear();
  for (auto& [k, v] : StaticParameters())
    if (!v.empty()) sdkParams[k] = v;
  if (!languageCodeOverride.empty()) sdkParams["languageCode"] = languageCodeOverride;
  startAttempts = 0;
  unavailable = false;
  init_Consent();
}

void ConsentContentViewController::init_Consent() {
  if (!setup.sdk) return;
  ++startAttempts;
  std::weak_ptr<bool> guard = alive;
  // The result is copied into a main thread job, so OnStartResult and the state it changes stay on
  // that thread whichever thread the service answers from.
  setup.sdk->Start(sdkParams, [this, guard](const ConsentSdkStartResult& result) {
    MainThread::Post([this, guard, result] {
      if (auto a = guard.lock(); a && *a) OnStartResult(result);
    });
  });
}

void ConsentContentViewController::OnStartResult(ConsentSdkStartResult result) {
  // Success needs no work here: readiness follows from the banner data event, through OnBannerData
  // and CMUI_DataIsReady.
  if (!result.exception) return;
  Log::Error(LOG, "the consent service was not loaded: {}", result.exceptionText);
  if (startAttempts < MAX_START_ATTEMPTS) {
    StartTask(task_RetryStart());
    return;
  }
  // Start-up goes on without a banner; analytics stays off for this run (see FlagsSettled).
  Log::Error(LOG, "the consent service failed {} times; going on without it", startAttempts);
  unavailable = true;
  // Setting ready as well releases whoever waits on IsReady; SdkShouldShowBanner then answers
  // false because of the unavailable mark.
  dataIsReady = true;
}

Task ConsentContentViewController::task_RetryStart() {
  // The pause grows with the attempts made: 3 s after the first failure, 6 s after the second. The
  // third failure gives up, so there is no longer pause.
  co_await RealSeconds(START_RETRY_SECONDS * static_cast<float>(startAttempts));
  init_Consent();
}

bool ConsentContentViewController::SdkShouldShowBanner() const {
  return setup.sdk && !unavailable && setup.sdk->ShouldShowBanner();
}

void ConsentContentViewController::ClearSdkData() {
  if (setup.sdk) setup.sdk->ClearData();
}

void ConsentContentViewController::printLog() {
  if (!setup.sdk) return;
  std::string text;
  for (auto& line : setup.sdk->LogLines()) text += line + "\n";
  if (!text.empty()) Log::Info(LOG, "consent service log:\n{}", text);
}

void ConsentContentViewController::LoadBanner() {
  try {
    // Unlike the other two loaders, this one creates the web view if there is none, since the
    // banner is the page the dialog opens with.
    if (!webViewObject) LoadWebView();
    if (!webViewObject) return;
    Log::Info(LOG, "Loading Banner... {}", webViewObject->Describe());
    if (!webViewObject->Visible()) webViewObject->SetVisible(true);
    webViewObject->Load("file://" + (folder / "banner.html").string());
  } catch (const std::exception& e) {
    Log::Error(LOG, "Load banner exception -> {}", e.what());
  }
}

void ConsentContentViewController::LoadPreferenceCenter() {
  if (!webViewObject) return;
  webViewObject->SetVisible(true);
  webViewObject->Load("file://" + (folder / "preference-center.html").string());
}

void ConsentContentViewController::LoadVendorList() {
  if (!webViewObject) return;
  webViewObject->SetVisible(true);
  webViewObject->Load("file://" + (folder / "vendors.html").string());
}

void ConsentContentViewController::ReflectUnsavedChanges() {
  if (!setup.sdk) return;
  auto state = setup.sdk->VendorStateForUi();
  if (state.Size() > 0) Eval("reflectUnsavedChanges(" + state.Dump() + ")");
}

void ConsentContentViewController::ReflectUnsavedChangesPurposeDetails() {
  Eval("groupsChanged(" + groupsData.Dump() + ")");
}

void ConsentContentViewController::Eval(const std::string& script) {
  if (webViewObject) webViewObject->EvaluateJS(script);
}

// Queues a script for the page. The script is moved into the job, so the caller's string may go
// away, and the job is dropped if the controller is destroyed first.
void ConsentContentViewController::CallPage(std::string script) {
  std::weak_ptr<bool> guard = alive;
  MainThread::Post([this, guard, script = std::move(script)] {
    if (auto a = guard.lock(); a && *a) Eval(script);
  });
}

// Sorts a page message into command, local page address or outside link. Commands must be tested
// first: their prefix also starts with "http", so the last branch would open them in the browser.
void ConsentContentViewController::OnPageMessage(const std::string& message) {
  if (message.empty()) return;
  Log::Info(LOG, "CallFromJS[{}]", message);
  auto decoded = UrlDecode(message);
  auto prefix = CommandPrefix();
  if (Upper(decoded).starts_with(Upper(prefix))) {
    // The prefix is compared without regard to case, but the command is cut from the decoded text
    // and keeps its own case. Changing case does not change the length, so the prefix size still
    // fits.
    processConsentCommands(decoded.substr(prefix.size()));
  } else if (Lower(message).starts_with("file")) {
    // Kept in lower case because OnBannerData looks for lower-case page names in it.
    currentWebPath = Lower(decoded);
  } else if (message.starts_with("http")) {
    if (setup.browser) setup.browser->Open(message);
  }
}

void ConsentContentViewController::OnPageLoaded(const std::string& url) {
  Log::Info(LOG, "CallOnLoaded[{}]", url);
  if (!webViewObject) return;
  if (!url.starts_with("http")) {
    webViewObject->RequestUserAgent();
  } else {
    // An outside page has replaced the consent page in the view, so the view steps back and the
    // address goes to the browser instead.
    webViewObject->GoBack();
    if (setup.browser) setup.browser->Open(url);
  }
}

// Turns the banner's height name into the empty space above the view. For a screen 1920 high,
// "one_third" gives a margin of 1280, "two_third" 640, "one_half" 960 and "empty" 1920; any other
// name, "full" included, gives 0. The name is taken by value because a coroutine may outlive its
// caller's string.
Task ConsentContentViewController::AdjustTopMargin(std::string layoutHeight) {
  if (!webViewObject) co_return;
  int h = webViewObject->ScreenHeight();
  int margin = 0;
  if (layoutHeight == "one_half")
    margin = h / 2;
  else if (layoutHeight == "two_third")
    margin = h / 3;
  else if (layoutHeight == "one_third")
    margin = 2 * (h / 3);
  else if (layoutHeight == "empty")
    margin = h;
  webViewObject->SetMargins(0, margin, 0, 0);
  co_await NextFrame();
}

// ---- The consent service's events: data files, groups and the flags.

Json ConsentContentViewController::Colors(const Json& data) {
  Json colors = Json::MakeObject();
  if (auto* members = data.Members())
    for (auto& [name, value] : *members)
      if (Lower(name).find("color") != std::string::npos) colors.Set(name, value);
  return colors;
}

// Reduces the preference data to the id and the two control states of each group. Fields a group
// lacks are left out, and data without a group list gives an empty array, not null.
Json ConsentContentViewController::BuildGroups(const Json& pcData) const {
  Json groups = Json::MakeArray();
  auto* list = pcData.Find("groups");
  if (!list || !list->Items()) return groups;
  for (auto& g : *list->Items()) {
    Json entry = Json::MakeObject();
    if (auto* id = g.Find("CustomGroupId")) entry.Set("CustomGroupId", *id);
    if (auto* state = g.Find("uiControlState")) entry.Set("uiControlState", *state);
    if (auto* li = g.Find("uiControlState_LI")) entry.Set("uiControlState_LI", *li);
    groups.Push(std::move(entry));
  }
  return groups;
}

// Copies the logo beside the pages and replaces its path with the bare file name, so
// "/data/img/logo.png" becomes "logo.png" and resolves relative to the page. The member is
// rewritten even when there is no file to copy.
void ConsentContentViewController::RewriteLogo(Json& data, const std::string& member) {
  auto* value = data.Find(member);
  if (!value || !value->GetString() || value->GetString()->empty()) return;
  std::string path = *value->GetString();
  auto name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  // A path ending in a slash or a dot name has no file name to use; the member then keeps its
  // value.
  if (name.empty() || name == "." || name == "..") return;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) fs::copy_file(path, folder / name, fs::copy_options::overwrite_existing, ec);
  data.Set(member, name);
}

// Replaces a data file under a new name and edits the pages to match, so a page loaded afterwards
// asks for the new file and not for a cached older one. Every file whose name starts with the
// marker is removed, so a new marker must not be the beginning of another marker or of a
// template's name.
void ConsentContentViewController::SwapDataFile(const std::string& marker, const Json& data,
                                                const std::vector<std::string>& pages) {
  auto newName = marker + "_" + std::to_string(Ticks()) + ".json";
  // Names are collected first and removed later, so the folder does not change while it is being
  // listed.
  std::vector<std::string> old;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(folder, ec)) {
    auto name = entry.path().filename().string();
    if (name.starts_with(marker)) old.push_back(name);
  }
  // With the default clock the tick values all have 18 digits, so name order is age order, and the
  // plain "BannerData.json" sorts before "BannerData_…". The loop below therefore ends with the
  // newest name, the one a rewritten page refers to.
  std::sort(old.begin(), old.end());
  std::string oldName = marker + ".json";
  for (auto& name : old) {
    fs::remove(folder / name, ec);
    oldName = name;
  }
  if (!files::WriteAtomic(folder / newName, std::string(DATA_PREFIX) + data.Dump()))
    Log::Error(LOG, "cannot write the consent data file {}", newName);
  for (auto& page : pages) {
    auto path = folder / page;
    auto text = files::Read(path);
    if (!text) {
      Log::Warning(LOG, "no consent page {} to point at {}", page, newName);
      continue;
    }
    // A page rewritten earlier in this run holds a stamped name; one freshly copied from the
    // templates does not, so there the plain name is replaced, even if older data files were
    // found.
    if (text->find(marker + "_") != std::string::npos)
      ReplaceAll(*text, oldName, newName);
    else
      ReplaceAll(*text, marker + ".json", newName);
    if (!files::WriteAtomic(path, *text)) Log::Error(LOG, "cannot rewrite the consent page {}", page);
  }
}

// Reached only from the service's event handler, so the service pointer is known to be set. Files,
// pages and groups are finished before CMUI_DataIsReady fires, because a listener may load a page
// at once.
void ConsentContentViewController::OnBannerData() {
  generalBannerData = setup.sdk->BannerData();
  RewriteLogo(generalBannerData, "logoLocalPathForBanner");
  SwapDataFile("BannerData", generalBannerData, {"banner.html"});
  bannerColors = Colors(generalBannerData);
  auto pc = setup.sdk->PreferenceCenterData();
  generalData = pc;
  RewriteLogo(generalData, "logoLocalPathForPC");
  SwapDataFile("PreferenceCenterData", generalData,
               {"preference-center.html", "purpose-details.html", "customIllustration.html", "sdk-list.html"});
  groupsData = BuildGroups(pc);
  CMUI_DataIsReady();
  pcColors = Colors(pc);
  std::weak_ptr<bool> guard = alive;
  MainThread::Post([this, guard] {
    if (auto a = guard.lock(); !a || !*a) return;
    // The page is checked when the job runs, not when it is queued, so colours go to the page
    // shown at that moment.
    if (currentWebPath.find("banner.html") != std::string::npos)
      Eval("bannerColorsChanged(" + bannerColors.Dump() + ")");
    if (currentWebPath.find("preference-center.html") != std::string::npos ||
        currentWebPath.find("purpose-details.html") != std::string::npos)
      Eval("pcColorsChanged(" + pcColors.Dump() + ")");
  });
}

void ConsentContentViewController::SDK_Event_Handler(const ConsentSdkEvent& e) {
  switch (e.kind) {
    case ConsentSdkEventKind::VendorListDataAvailable: {
      auto data = setup.sdk->VendorListData();
      // The page script needs an object to read, so anything else is written as an empty one.
      if (!data.IsObject()) data = Json::MakeObject();
      SwapDataFile("VendorListData", data, {"vendors.html"});
      vendorColors = Colors(data);
      CallPage("vendorColorsChanged(" + vendorColors.Dump() + ")");
      break;
    }
    case ConsentSdkEventKind::BannerDataAvailable:
      OnBannerData();
      break;
    case ConsentSdkEventKind::GroupsDataChanged:
      // Refreshes the cached groups, which the consent values case below reads; the preference
      // data file is not rewritten here.
      groupsData = BuildGroups(setup.sdk->PreferenceCenterData());
      CallPage("groupsChanged(" + groupsData.Dump() + ")");
      break;
    case ConsentSdkEventKind::SdkConsentValuesChanged: {
      auto* changes = e.properties.Find("sdk_status_changes");
      if (!changes || !changes->Items()) break;
      // The values are copied out of the event here, since the job below runs after this call has
      // returned. Entries without a text id and status are skipped.
      std::vector<std::pair<std::string, std::string>> sdks;
      for (auto& c : *changes->Items()) {
        auto* id = c.Find("sdk_SdkId");
        auto* status = c.Find("sdk_status");
        if (id && status && id->GetString() && status->GetString())
          sdks.emplace_back(*id->GetString(), *status->GetString());
      }
      std::vector<std::pair<std::string, int>> groups;
      if (auto* items = groupsData.Items())
        for (auto& g : *items) {
          auto* id = g.Find("CustomGroupId");
          auto* state = g.Find("uiControlState");
          // An integer state is taken as it is; otherwise true becomes 1 and everything else 0.
          // SaveGroupValue later counts only 1 as consent. The states come from the last cached
          // groups, not from this event.
          if (id && state && id->GetString())
            groups.emplace_back(*id->GetString(), static_cast<int>(state->GetInt().value_or(
                                                      state->GetBool().value_or(false) ? 1 : 0)));
        }
      // One batch on the main thread: the flags, then the news that they changed.
      std::weak_ptr<bool> guard = alive;
      MainThread::Post([guard, sdks = std::move(sdks), groups = std::move(groups)] {
        if (auto a = guard.lock(); !a || !*a) return;
        for (auto& [id, status] : sdks) ConsentManagementHelper::SaveConsentValue(id, status);
        for (auto& [id, status] : groups) ConsentManagementHelper::SaveGroupValue(id, status);
        ConsentManagementHelper::ConsentsWritten();
      });
      break;
    }
    case ConsentSdkEventKind::ProfileManagementWarning: {
      Log::Warning(LOG, "{}", e.properties.Dump(true));
      if (auto* m = e.properties.Find("message"); m && m->GetString()) Log::Warning(LOG, "{}", *m->GetString());
      printLog();
      break;
    }
    case ConsentSdkEventKind::Other:
      break;
  }
}

}  // namespace dravik
