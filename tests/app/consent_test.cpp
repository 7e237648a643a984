// The consent dialog end to end: the start-up steps, the banner and preference centre answered by touch
// in the desktop web view, the flags written after each answer, analytics held back until they are, and
// the choice kept across a restart; the page commands, the data-file swap and a broken consent service.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "analytics/consent/age_group.h"
#include "devtools/age/age_gate_controller.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/age_gate_helper.h"
#include "analytics/consent/consent_content_view_controller.h"
#include "analytics/consent/consent_flags_source.h"
#include "analytics/consent/consent_management_helper.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/recording_backend.h"
#include "engine/core/files.h"
#include "engine/core/main_thread.h"
#include "engine/ui/selectable.h"
#include "online/connection_manager.h"
#include "platform/age_signals.h"
#include "platform/web_view.h"
#include "support/ui_fixture.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
using Helper = ConsentManagementHelper;

const fs::path CONTENT = fs::path(DRAVIK_TESTS_DIR) / ".." / "content" / "consent";

class NoOpener : public UrlOpener {
 public:
  std::vector<std::string> opened;
  bool Open(std::string_view url) override {
    opened.emplace_back(url);
    return false;
  }
};

// The stores live outside the world, so that a "restart" keeps them.
struct Stores {
  fs::path folder = fs::temp_directory_path() / ("dravik_consent_" + std::to_string(::getpid()));
  std::unique_ptr<Preferences> prefs;
  Stores() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    prefs = std::make_unique<Preferences>(folder / "preferences.json");
    UsePreferences(prefs.get());
    SecureStorage::Initialize(folder / "secure");
    Settings::Load();
    Helper::ResetForTests();
  }
  ~Stores() {
    Helper::ResetForTests();
    SecureStorage::Shutdown();
    Settings::Load();
    UsePreferences(nullptr);
    fs::remove_all(folder);
  }
};

class ConsentTest : public Stores, public testing::UiTest {
 protected:
  ConsentTest() { Boot(); }
  ~ConsentTest() override { ShutDown(); }

  // One run of the game: the connection, analytics with a recording back-end per service, the dialog.
  void Boot(const fs::path& dataFile = CONTENT / "consent_sdk.json") {
    online = Object::Create("Online");
    online->Add<ConnectionManager>()->SetForceOffline(false);
    analytics = online->Add<AnalyticsManager>();
    backends.clear();
    for (auto s : {AnalyticsService::Engagement, AnalyticsService::MobileAnalytics, AnalyticsService::MobileMessaging,
                   AnalyticsService::WebAnalytics, AnalyticsService::Attribution})
      backends.push_back(&static_cast<RecordingBackend&>(
          analytics->AddBackend(std::make_unique<RecordingBackend>(s, analytics->Consent()))));
    analytics->SetStartGate([this]() -> std::optional<std::string> {
      if (!analytics->Consent().Ready()) return std::nullopt;
      return std::string("player-1");
    });
    ASSERT_TRUE(PlugConsentIntoAnalytics());
    sdk = std::make_unique<DesktopConsentSdk>(dataFile, folder / "choice.json");
    consentObject = Object::Create("Consent");
    controller = consentObject->Add<ConsentContentViewController>(ConsentSetup{
        .sdk = sdk.get(),
        .browser = &browser,
        .makeWebView = [this] { return std::make_unique<DesktopWebView>(browser); },
        .templates = CONTENT,
        .dataFolder = folder,
        .ticks = [this] { return ++ticks; },
    });
    Step();
  }
  void ShutDown() {
    if (consentObject) Object::Destroy(consentObject);
    if (online) Object::Destroy(online);
    Step();
    Helper::ResetForTests();
    MainThread::RunPosted();
  }
  // The start-up sequence's consent steps.
  void StartUp() {
    Helper::Initialize();
    for (int i = 0; i < 10 && !Helper::Ready(); ++i) Step();
    ASSERT_TRUE(Helper::Ready());
    Helper::OnGameStart();
    Step(3);
  }
  DesktopWebView& View() { return static_cast<DesktopWebView&>(*controller->GetWebView()); }
  Ref<Object> Control(const std::string& name) {
    auto root = View().PageRoot();
    return root ? root->FindDeep(name, false) : Ref<Object>();
  }
  void TapControl(const std::string& name) {
    auto o = Control(name);
    ASSERT_TRUE(o) << name << " is not on screen";
    ui::EnsureLayout();
    Tap(o->Get<ui::Rect>()->ScreenRect().Center());
    Step(3);
  }
  size_t EventsSent() const {
    size_t n = 0;
    for (auto* b : backends) n += b->Received().size();
    return n;
  }

  NoOpener browser;
  int64_t ticks = 1000;
  Ref<Object> online, consentObject;
  Ref<AnalyticsManager> analytics;
  std::vector<RecordingBackend*> backends;
  std::unique_ptr<DesktopConsentSdk> sdk;
  Ref<ConsentContentViewController> controller;
};

TEST_F(ConsentTest, RejectAllAtFirstRunSendsNothingAnywhereAlsoAfterARestart) {
  StartUp();
  EXPECT_TRUE(Helper::ShouldShowBanner());
  EXPECT_FALSE(Helper::ConsentReady());
  EXPECT_TRUE(Settings::TermsAccepted());  // accepted before the banner is answered
  // The banner asked for half the screen and the web view slid there.
  EXPECT_EQ(controller->LayoutHeight(), "one_half");
  EXPECT_EQ(View().TopMargin(), DesktopWebView::SCREEN_HEIGHT / 2);
  EXPECT_NE(std::find(View().PageCalls().begin(), View().PageCalls().end(), "doDataBinding()"), View().PageCalls().end());

  AnalyticsManager::SendAnalyticsEvent("BeforeTheAnswer");
  TapControl("ConsentReject");
  EXPECT_TRUE(Helper::ConsentReady());
  EXPECT_EQ(View().TopMargin(), DesktopWebView::SCREEN_HEIGHT);  // off screen
  // Every SDK the game reads is refused, the all-zero key of three services included.
  EXPECT_FALSE(Helper::AttributionAllowed());
  EXPECT_FALSE(Helper::WebtallyAllowed());
  EXPECT_FALSE(Helper::MobileAnalyticsCoreAllowed());
  EXPECT_FALSE(Helper::EngagementAllowed());
  EXPECT_FALSE(Helper::MobileAnalyticsMessagingAllowed());
  EXPECT_FALSE(Helper::RewardedAdsAllowed());
  EXPECT_FALSE(Helper::VelmoraFennixAllowed());
  EXPECT_FALSE(Helper::PersonalizedAdsEnabled());
  StepSeconds(5, 0.1);
  EXPECT_TRUE(analytics->Started());
  EXPECT_EQ(EventsSent(), 0u);

  // A restart: the stored choice is reported again, no banner, and still nothing is sent.
  ShutDown();
  prefs->DeleteAll();  // even with the game's own flags lost, the service's stored choice holds
  Boot();
  StartUp();
  EXPECT_FALSE(Helper::ShouldShowBanner());
  EXPECT_TRUE(Helper::ConsentReady());
  EXPECT_FALSE(Helper::EngagementAllowed());
  AnalyticsManager::SendAnalyticsEvent("AfterTheRestart");
  StepSeconds(5, 0.1);
  EXPECT_TRUE(analytics->Started());
  EXPECT_EQ(EventsSent(), 0u);
}

TEST_F(ConsentTest, ChoicesInThePreferenceCentreAreWrittenBeforeAnalyticsStartsAndSurviveARestart) {
  int changes = 0;
  Helper::onConsentsChanged += [&] { ++changes; };
  StartUp();
  TapControl("ConsentSettings");
  EXPECT_EQ(View().TopMargin(), 0);  // the preference centre takes the whole screen
  ASSERT_TRUE(Control("ConsentGroup_C0003"));
  EXPECT_FALSE(Control("ConsentGroup_C0001"));  // strictly necessary cannot be switched
  TapControl("ConsentGroup_C0003");             // performance on, marketing and functional stay off
  EXPECT_TRUE(Control("ConsentGroup_C0003")->Get<ui::Toggle>()->IsOn());
  EXPECT_FALSE(analytics->Consent().Ready());
  TapControl("ConsentConfirm");
  EXPECT_GE(changes, 2);  // at the close and after the flags were written
  EXPECT_TRUE(Helper::WebtallyAllowed());
  EXPECT_TRUE(Helper::VelmoraFennixAllowed());
  EXPECT_FALSE(Helper::EngagementAllowed());
  EXPECT_FALSE(Helper::PersonalizedAdsEnabled());
  EXPECT_TRUE(analytics->Consent().Ready());

  AnalyticsManager::SendAnalyticsEvent("Shown");
  StepSeconds(5, 0.1);
  EXPECT_TRUE(backends[0]->Received().empty());   // engagement: marketing is off
  EXPECT_FALSE(backends[3]->Received().empty());  // web analytics: performance is on

  // The privacy page reopens the banner later; its callback runs at each close, held by its owner.
  auto owner = Object::Create("PrivacyPage");
  int closed = 0;
  Helper::ShowConsent(Callback<>(WeakHandle::Of(owner.Get()), [&] { ++closed; }));
  Step(3);
  TapControl("ConsentAccept");
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Helper::EngagementAllowed());
  EXPECT_TRUE(Helper::PersonalizedAdsEnabled());
  Object::Destroy(owner);
  Step();
  Helper::ShowBanner();
  Step(3);
  TapControl("ConsentReject");
  EXPECT_EQ(closed, 1);  // its owner has gone
  EXPECT_FALSE(Helper::EngagementAllowed());

  ShutDown();
  Boot();
  StartUp();
  EXPECT_FALSE(Helper::ShouldShowBanner());
  EXPECT_FALSE(Helper::EngagementAllowed());
  EXPECT_FALSE(Helper::WebtallyAllowed());
}

TEST_F(ConsentTest, ClearingConsentsAsksAgainBeforeAnythingIsTracked) {
  StartUp();
  TapControl("ConsentAccept");
  ASSERT_TRUE(Helper::ConsentReady());
  Helper::ClearConsents();
  EXPECT_FALSE(Helper::ConsentReady());
  EXPECT_FALSE(analytics->Consent().Ready());
  Helper::Initialize();
  Step(3);
  EXPECT_TRUE(Helper::ShouldShowBanner());
}

TEST_F(ConsentTest, PageCommands) {
  StartUp();
  auto heightAfter = [&](const std::string& command) {
    controller->processConsentCommands(command);
    Step(2);
    return View().TopMargin();
  };
  // No "|": nothing; a layout height in capitals is lower-cased and places the view.
  EXPECT_EQ(heightAfter("banner"), DesktopWebView::SCREEN_HEIGHT / 2);
  EXPECT_EQ(heightAfter("banner|didloaddata|TWO_THIRD"), DesktopWebView::SCREEN_HEIGHT / 3);
  EXPECT_EQ(controller->LayoutHeight(), "two_third");
  EXPECT_EQ(heightAfter("banner|didloaddata|ONE_THIRD"), 2 * (DesktopWebView::SCREEN_HEIGHT / 3));
  EXPECT_EQ(heightAfter("banner|didloaddata|whatever"), 0);
  // Unknown pages and actions, and the age-gate page, change nothing.
  EXPECT_EQ(heightAfter("agegate|close"), 0);
  EXPECT_EQ(heightAfter("banner|dance"), 0);
  EXPECT_FALSE(Helper::ConsentReady());

  // "1" sets a category, "yes" and "True" do not.
  struct Case {
    std::string value;
    int expected;
  };
  for (const auto& c : std::vector<Case>{{"1", 1}, {"true", 1}, {"yes", 0}, {"True", 0}}) {
    controller->processConsentCommands("preferencecenter|updateconsentvalueforcategory|C0004|" + c.value + "|true");
    int state = -1;
    for (auto& g : *controller->GroupsData().Items())
      if (*g.Find("CustomGroupId")->GetString() == "C0004") state = static_cast<int>(*g.Find("uiControlState")->GetInt());
    EXPECT_EQ(state, c.expected) << c.value;
  }
  controller->processConsentCommands("preferencecenter|rememberposition|120.5");
  EXPECT_EQ(controller->LastKnownScrollPosition(), 120.5);

  // Vendor details "close" goes back and leaves the dialog open; the vendor list's "back" with no page
  // to go back to closes it.
  controller->processConsentCommands("vendordetails|close");
  Step();
  EXPECT_FALSE(Helper::ConsentReady());
  controller->processConsentCommands("VendorList|BACK");
  Step(2);
  EXPECT_TRUE(Helper::ConsentReady());

  // Messages: a file location is remembered; an outside link goes to the system browser.
  controller->OnPageMessage("file:///data/Consent/Banner.html");
  EXPECT_EQ(controller->CurrentWebPath(), "file:///data/consent/banner.html");
  controller->OnPageMessage("https://example.com/policy");
  EXPECT_EQ(browser.opened, std::vector<std::string>{"https://example.com/policy"});
}

TEST_F(ConsentTest, EachNewDataFileReplacesTheLastOneInThePages) {
  StartUp();
  auto pages = controller->CONSENTDATAFOLDER();
  auto files = [&](const std::string& marker) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(pages))
      if (e.path().filename().string().starts_with(marker)) names.push_back(e.path().filename().string());
    return names;
  };
  auto first = files("BannerData");
  ASSERT_EQ(first.size(), 1u);
  Helper::Initialize();  // a restart of the service delivers its data again
  Step(3);
  auto second = files("BannerData");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first, second);
  auto banner = *files::Read(pages / "banner.html");
  EXPECT_NE(banner.find(second[0]), std::string::npos);
  EXPECT_EQ(banner.find(first[0]), std::string::npos);
  auto data = *files::Read(pages / second[0]);
  EXPECT_TRUE(data.starts_with("var jsonDataFromFile = {\"layoutHeight\":\"one_half\""));
  EXPECT_EQ(data.find('\n'), std::string::npos);
  for (auto page : {"preference-center.html", "purpose-details.html", "customIllustration.html", "sdk-list.html"})
    EXPECT_NE(files::Read(pages / page)->find(files("PreferenceCenterData")[0]), std::string::npos) << page;
  EXPECT_NE(files::Read(pages / "vendors.html")->find(files("VendorListData")[0]), std::string::npos);
}

TEST_F(ConsentTest, ABrokenServiceIsRetriedThenTheGameGoesOnWithoutTracking) {
  ShutDown();
  auto bad = folder / "bad.json";
  { std::ofstream(bad) << "{\"banner\": ["; }
  Boot(bad);
  Helper::Initialize();
  Step();
  EXPECT_FALSE(Helper::Ready());
  EXPECT_EQ(controller->StartAttempts(), 1);
  StepSeconds(30, 0.1);
  EXPECT_EQ(controller->StartAttempts(), ConsentContentViewController::MAX_START_ATTEMPTS);
  ASSERT_TRUE(Helper::Ready());
  EXPECT_FALSE(Helper::ShouldShowBanner());
  Helper::OnGameStart();
  EXPECT_TRUE(Helper::ConsentReady());
  AnalyticsManager::SendAnalyticsEvent("Anything");
  StepSeconds(5, 0.1);
  EXPECT_FALSE(analytics->Started());
  EXPECT_EQ(EventsSent(), 0u);
}

TEST_F(ConsentTest, AnUnreadableStoredChoiceAsksAgain) {
  StartUp();
  TapControl("ConsentAccept");
  ShutDown();
  { std::ofstream(folder / "choice.json") << "\x01garbage"; }
  Boot();
  StartUp();
  EXPECT_TRUE(Helper::ShouldShowBanner());
  EXPECT_TRUE(Control("ConsentAccept"));
}

TEST(ConsentFlags, StoredValuesAndDefaults) {
  auto file = fs::temp_directory_path() / ("dravik_flags_" + std::to_string(::getpid()) + ".json");
  Preferences prefs(file);
  UsePreferences(&prefs);
  // Nothing stored: every SDK allowed, personalised ads off.
  EXPECT_TRUE(Helper::RewardedAdsAllowed());
  EXPECT_TRUE(Helper::EngagementAllowed());
  EXPECT_TRUE(Helper::AttributionAllowed());
  EXPECT_FALSE(Helper::PersonalizedAdsEnabled());
  for (int v : {0, 2, -1}) {
    prefs.SetInt(Helper::SDKGuids::Engagement, v);
    EXPECT_FALSE(Helper::EngagementAllowed()) << v;
  }
  for (auto status : {"inactive", "Active", ""}) {
    Helper::SaveConsentValue(Helper::SDKGuids::RewardedAds, "active");
    Helper::SaveConsentValue(Helper::SDKGuids::RewardedAds, status);
    EXPECT_FALSE(Helper::RewardedAdsAllowed()) << status;
  }
  Helper::SaveConsentValue(Helper::SDKGuids::UNKNOWN_SDK_GUID, "inactive");
  EXPECT_FALSE(Helper::AttributionAllowed());
  EXPECT_FALSE(Helper::WebtallyAllowed());
  EXPECT_FALSE(Helper::MobileAnalyticsCoreAllowed());
  Helper::SaveGroupValue(Helper::CustomGroupIds::Marketing, 1);
  EXPECT_TRUE(Helper::PersonalizedAdsEnabled());
  EXPECT_EQ(prefs.GetInt("group_status_C0004"), 1);
  UsePreferences(nullptr);
  fs::remove(file);
}

TEST(AgeSignals, AnswersReadIntoResults) {
  struct Case {
    const char* json;
    bool isSuccess, eligible, hasError;
    std::optional<int> code;
    AgeSignalsErrorType type;
  };
  using T = AgeSignalsErrorType;
  for (auto c : std::vector<Case>{
           {R"({"isSuccess":true,"success":{"userStatus":null,"ageLower":13,"ageUpper":null}})", true, false, false, {}, T::Unknown},
           {R"({"isSuccess":true,"success":{"userStatus":4}})", true, true, false, {}, T::Unknown},
           {R"({"isSuccess":true,"success":null})", false, false, false, {}, T::Unknown},
           {R"({"isSuccess":false,"success":{"userStatus":1},"error":{"errorCode":-3}})", true, true, true, -3, T::Unknown},
           {R"({"transportError":{"message":"no service"}})", false, false, true, {}, T::Unknown},
           {"not json", false, false, true, {}, T::Serialization},
           {R"({"success":{"ageLower":"old"}})", false, false, true, {}, T::Serialization},
       }) {
    auto r = AndroidAgeGroupBackend::ReadAnswer(c.json);
    EXPECT_EQ(r.isSuccess, c.isSuccess) << c.json;
    EXPECT_EQ(r.success.has_value() && r.success->isEligibleForAgeGroup, c.eligible) << c.json;
    EXPECT_EQ(r.error.has_value(), c.hasError) << c.json;
    if (r.error) {
      EXPECT_EQ(r.error->code, c.code) << c.json;
      EXPECT_EQ(r.error->type, c.type) << c.json;
    }
  }
  auto transport = AndroidAgeGroupBackend::ReadAnswer(R"({"transportError":{"message":"no service"}})");
  EXPECT_EQ(transport.error->message, "no service");

  // The desktop service answers success with no user status, on the main thread.
  DesktopAgeSignals service;
  TornvikAgeGroup age(service, false);
  std::optional<AgeGroupResult> got;
  age.CheckAgeSignals(18, [&](const AgeGroupResult& r) { got = r; });
  EXPECT_FALSE(got);
  MainThread::RunPosted();
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->isSuccess);
  EXPECT_FALSE(got->success->isEligibleForAgeGroup);
}

// The age-check sample of the development pages: its fields set the next answer through the library's
// hooks, and the answer is printed line by line.
class AgeGateSampleTest : public testing::UiTest {};

TEST_F(AgeGateSampleTest, TheFieldsSetTheNextAnswerAndItIsPrinted) {
  DesktopAgeSignals service;
  AgeGateHelper::PlugService(&service);
  Object::Create("Pages")->Add<PageManager>();
  auto sample = Page::Create<devtools::AgeGateController>({.id = devtools::AGE_GATE_PAGE_ID, .type = PageType::Popup});
  PageManager::Require().Push(devtools::AGE_GATE_PAGE_ID);
  Step();
  EXPECT_TRUE(service.TestMode());  // the sample asks in test mode
  EXPECT_TRUE(sample->androidRootGameObject->ActiveSelf());  // the desktop plays an Android phone
  auto ask = [&] {
    sample->OnClick_GetAge();
    MainThread::RunPosted();
    return sample->infoText->GetText();
  };
  sample->statusCodeInput->SetText("1");
  sample->ageLowerInput->SetText("13");
  sample->ageUpperInput->SetText("");
  sample->dateInput->SetText("2026-03-01");
  sample->OnClick_SetResult();
  // The library leaves the approval date out of the result, so its line does not show.
  EXPECT_EQ(ask(), "Success: True\nIsEligibleForAgeGroup: True\nAge: 13-?\n");
  EXPECT_EQ(ask(), "Success: True\n");  // the hook answered once; then the stand-in's own answer
  sample->errorCodeInput->SetText("-7");
  sample->OnClick_SetException();
  EXPECT_EQ(ask(), "Success: False\nError code: -7\n");
  // A field that is no whole number is not handed on.
  sample->errorCodeInput->SetText("7x");
  sample->OnClick_SetException();
  EXPECT_EQ(sample->infoText->GetText(), "The error code is not a whole number");
  EXPECT_EQ(ask(), "Success: True\n");

  AgeGroupResult transport;
  transport.error = AgeGroupError{AgeSignalsErrorType::Unknown, "no service", std::nullopt};
  EXPECT_EQ(devtools::AgeGateController::Describe(transport), "Success: False\nError code: \n");
  AgeGateHelper::PlugService(nullptr);
}

}  // namespace
}  // namespace dravik
