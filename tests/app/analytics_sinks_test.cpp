// The analytics back-ends and the brand owner's SDK against the local server's sinks: screen views
// on "/collect", page views on the consumers' sinks with one message id, retries at 1 and 2 s, a
// prompt stop while a worker waits, configurations refused for "Error" or a missing session, and the
// outside services' stand-ins posting their records in batches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <set>

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/fennix_controller.h"
#include "analytics/services/webtally_wrapper.h"
#include "analytics/zorrik/zorrik_api.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/net/http.h"
#include "server/calls/analytics_sinks.h"
#include "server/local_server.h"
#include "support/world_fixture.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/prefs/prefs_value.h"
#include "engine/core/preferences.h"
#include "platform/analytics/attribution_sdk.h"
#include "platform/analytics/engagement_sdk.h"
#include "platform/analytics/mobile_analytics_sdk.h"
#include "platform/analytics/sdk_uplink.h"

namespace dravik {
namespace {

std::filesystem::path FreshFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("dravik_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

server::ServerOptions TestOptions(const std::filesystem::path& dataDir) {
  server::ServerOptions o;
  o.dataDir = dataDir;
  o.signingKeyHex = std::string(128, 'a');
  o.staticDataFile = std::filesystem::path(DRAVIK_TESTS_DIR) / "data/fixtures/static_data.json";
  o.textsFolder = std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/texts";
  return o;
}

class AllConsent : public IAnalyticsConsent {
 public:
  bool ready = true;
  bool allowed = true;
  bool Ready() const override { return ready; }
  bool Allowed(AnalyticsService) const override { return allowed; }
};

// A clock whose waits move its own time at once, unless the SDK is stopping.
class StepClock final : public zorrik::ZorrikClock {
 public:
  std::atomic<int64_t> now{1'700'000'000'000};
  int64_t NowMs() override { return now.load(); }
  bool Wait(double seconds, const zorrik::StopSignal& stop) override {
    if (stop.Raised()) return false;
    now += static_cast<int64_t>(seconds * 1000);
    return true;
  }
};

struct ServerHolder {
  ServerHolder() : folder(FreshFolder("analytics")) {
    std::string error;
    EXPECT_TRUE(local.Start(TestOptions(folder), &error)) << error;
  }
  ~ServerHolder() { local.Stop(); }
  std::vector<server::SeenRequest> Posts(std::string_view prefix) {
    std::vector<server::SeenRequest> out;
    for (auto& r : local.Seen())
      if (r.method == "POST" && r.path.starts_with(prefix)) out.push_back(r);
    return out;
  }
  std::filesystem::path folder;
  server::LocalServer local;
  AllConsent consent;
};

class AnalyticsSinksTest : public ServerHolder, public testing::WorldTest {
 protected:
  AnalyticsSinksTest() {
    LaunchOptions options;
    options.platform = MobilePlatform::Android;
    options.flavor = Flavor::Development;
    PlatformHelper::Initialize(options);
    zorrik::FennixLogger::Reset();
    UsePreferences(&preferences);  // the selected language is read from them
  }
  ~AnalyticsSinksTest() override {
    UsePreferences(nullptr);
    zorrik::AnalyticsAPI::GetInstance().Shutdown();
    zorrik::SetClock(nullptr);
  }
  // Runs frames and polls the HTTP exchanges until the condition holds or time runs out.
  bool RunUntil(HttpSystem& http, const std::function<bool()>& done, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      http.Poll(0.02);
      MainThread::RunPosted();
      Step();
    }
    return done();
  }
  Preferences preferences{folder / "preferences.json"};
  std::string Base() const { return local.BaseUrl().substr(0, local.BaseUrl().size() - 1); }
};

TEST_F(AnalyticsSinksTest, AMenuEntryPostsTwoScreenViewsLocalPropertyFirst) {
  HttpSystem http;
  AnalyticsSettings settings;
  settings.webPropertyPrefix = "WT-";
  settings.webLocalDevelopment = "397214560-8";
  settings.webGlobalDevelopment = "26571930-4";
  settings.collectEndpoint = local.BaseUrl() + "collect";
  // The game's version holds spaces and a dash, which a URL cannot carry unescaped.
  WebtallyWrapper web(http, settings, "0.1.0 - 855", consent);
  web.SetPlayerIdSource([] { return std::optional<std::string>("p-17"); });
  web.Initialize("p-17", 0);

  web.TrackEvent({"RaceStartCommon", std::nullopt, std::nullopt, nullptr}, 0);
  web.TrackEvent({"MenuEntered", 0.0, "SHOP", nullptr}, 0);
  double now = 0;
  ASSERT_TRUE(RunUntil(http, [&] {
    web.Update(now += 2);
    return Posts("collect").size() == 2 && web.Queued() == 0;
  }));
  auto posts = Posts("collect");
  EXPECT_NE(posts[0].query.find("&tid=WT-397214560-8&cd=SHOP"), std::string::npos) << posts[0].query;
  EXPECT_NE(posts[1].query.find("&tid=WT-26571930-4&cd=SHOP"), std::string::npos) << posts[1].query;
  EXPECT_TRUE(posts[0].query.ends_with("&cd=SHOP"));
  EXPECT_TRUE(posts[0].query.starts_with(
      "v=1&t=screenview&ua=DravikPlayer&aip=1&an=dravik-quendra&av=0.1.0%20-%20855&aid=com.velmora.dravik&"))
      << posts[0].query;
  EXPECT_NE(posts[0].query.find("&cid=p-17&"), std::string::npos);

  // A failed post stays at the head and goes again only after a pause, not every frame.
  local.Faults().Add({.kind = server::Fault::Kind::HttpStatus, .path = "collect", .code = 500, .times = 1});
  web.TrackEvent({"MenuEntered", 0.0, "GARAGE", nullptr}, now);
  ASSERT_TRUE(RunUntil(http, [&] {
    web.Update(now += 0.1);
    return Posts("collect").size() == 3 && !web.Sending();
  }));
  EXPECT_EQ(web.Queued(), 2u);
  for (int i = 0; i < 5; ++i) web.Update(now += 0.1), http.Poll(0.01);
  EXPECT_EQ(Posts("collect").size(), 3u);  // within the second after the failure nothing is posted
  ASSERT_TRUE(RunUntil(http, [&] {
    web.Update(now += 0.1);
    return web.Queued() == 0;
  }));
  EXPECT_EQ(Posts("collect").size(), 5u);

  // Without consent the views stay queued.
  consent.allowed = false;
  web.ConsentsChanged();
  web.TrackEvent({"MenuEntered", 0.0, "SHOP", nullptr}, now);
  for (int i = 0; i < 20; ++i) web.Update(now += 1), http.Poll(0.01);
  EXPECT_EQ(Posts("collect").size(), 5u);
}

TEST_F(AnalyticsSinksTest, AScreenViewThatCannotBeSentIsDroppedOnceWithALine) {
  HttpSystem http;
  AnalyticsSettings settings;
  settings.collectEndpoint = "ftp://127.0.0.1/collect";  // no request can be built for it
  WebtallyWrapper web(http, settings, "0.1.0 - 855", consent);
  web.SetPlayerIdSource([] { return std::optional<std::string>("p-17"); });
  web.Initialize("p-17", 0);
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, std::string_view, std::string_view message) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  web.TrackEvent({"MenuEntered", 0.0, "SHOP", nullptr}, 0);
  double now = 0;
  for (int i = 0; i < 30; ++i) web.Update(now += 0.5), http.Poll(0.01);
  Log::SetSink(nullptr);
  EXPECT_EQ(web.Queued(), 0u);
  ASSERT_EQ(warnings.size(), 2u);  // one line for each of the two views, never a retry
  EXPECT_NE(warnings[0].find("SHOP"), std::string::npos) << warnings[0];
}

TEST_F(AnalyticsSinksTest, PageViewsReachEveryConsumerWithOneMessageId) {
  auto object = Object::Create("Analytics");
  auto manager = object->Add<AnalyticsManager>();
  manager->SetConsentSource(consent);
  HttpSystem http;
  auto& api = zorrik::AnalyticsAPI::GetInstance();
  api.SetEnvironment({.http = &http, .dataFolder = folder / "game", .applicationVersion = "1.0.0"});
  FennixController::Configure(Base(), Base());
  EXPECT_EQ(FennixController::GetConfigURL(), Base() + "/v1/config/dravik?platform=android");
  // A page opened before the SDK was started is refused by it with its console error; one opened
  // while its configuration is on its way is dropped without a word. Neither is kept.
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  FennixController::TrackScreen("MAIN");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "FennixSDK not initialized. Try calling Initilize().");
  FennixController::Initialize();
  ASSERT_TRUE(api.IsFetching());
  FennixController::TrackScreen("LOADING");
  Log::SetSink(nullptr);
  EXPECT_EQ(errors.size(), 1u);
  ASSERT_TRUE(RunUntil(http, [&] { return api.IsInitialized(); }));

  FennixController::TrackScreen("CAR_UNLOCK");
  ASSERT_TRUE(RunUntil(http, [&] { return Posts("v1/events/").size() == 2; }));
  auto posts = Posts("v1/events/");
  std::set<std::string> sinks, ids;
  for (auto& p : posts) {
    auto body = Json::Parse(p.body);
    ASSERT_TRUE(body) << p.body;
    sinks.insert(p.path);
    ids.insert(*body->Find("message_id")->GetString());
    auto& props = *body->Find("properties");
    EXPECT_EQ(*props.Find("page_name")->GetString(), "android|car unlock|Car unlock");
    EXPECT_EQ(*props.Find("page_id")->GetString(), "car unlock");
    EXPECT_EQ(*props.Find("event_name")->GetString(), "page_view");
    EXPECT_FALSE(props.Find("session_id")->GetString()->empty());
  }
  EXPECT_EQ(sinks.size(), 2u);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_TRUE(ids.begin()->starts_with("fennix-"));

  // Consent withdrawn: no further page views.
  consent.allowed = false;
  FennixController::TrackScreen("SHOP");
  StepSeconds(1.5);
  EXPECT_EQ(Posts("v1/events/").size(), 2u);
}

TEST_F(AnalyticsSinksTest, AFailingConsumerIsRetriedAtOneAndThreeSecondsAndStopsPromptly) {
  StepClock fake;
  zorrik::SetClock(&fake);
  HttpSystem http;
  auto& api = zorrik::AnalyticsAPI::GetInstance();
  api.SetEnvironment({.http = &http, .dataFolder = folder / "game", .applicationVersion = "1.0.0"});
  local.Faults().Add({.kind = server::Fault::Kind::HttpStatus, .path = "v1/events/velmora-insights", .code = 500,
                      .times = -1});
  api.Initialize(Base() + "/v1/config/dravik?platform=android", "", "undefined", zorrik::DEBUG_LEVEL::DEBUG, 50, "");
  ASSERT_TRUE(RunUntil(http, [&] { return api.IsInitialized(); }));
  int64_t start = fake.NowMs();
  api.Track("RaceFinish", {});
  // The consumer with 3 attempts is posted three times, then drops the event.
  ASSERT_TRUE(RunUntil(http, [&] {
    for (auto& log : zorrik::FennixLogger::GetLogsByType(zorrik::LOG_TYPE::ERROR))
      if (log.logMessage.find("max number of retries reached. retries = 3 of 3") != std::string::npos) return true;
    return false;
  }));
  auto posts = Posts("v1/events/velmora-insights");
  ASSERT_EQ(posts.size(), 3u);
  std::set<std::string> ids;
  std::vector<std::string> sent;
  for (auto& p : posts) {
    auto body = Json::Parse(p.body);
    ids.insert(*body->Find("message_id")->GetString());
    sent.push_back(*body->Find("sent_at_timestamp")->GetString());
  }
  EXPECT_EQ(ids.size(), 1u);
  EXPECT_EQ(sent, (std::vector<std::string>{zorrik::IsoTimestamp(start), zorrik::IsoTimestamp(start + 1000),
                                            zorrik::IsoTimestamp(start + 3000)}));
  EXPECT_EQ(Posts("v1/events/velmora-warehouse").size(), 1u);  // the healthy consumer got it once

  // On the real clock a worker waiting between attempts stops at once: well before its next attempt,
  // a second away, however busy the machine.
  zorrik::SetClock(nullptr);
  api.Track("RaceFinish", {});
  ASSERT_TRUE(RunUntil(http, [&] { return Posts("v1/events/velmora-insights").size() == 4; }));
  auto before = std::chrono::steady_clock::now();
  api.Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(900));
}

TEST_F(AnalyticsSinksTest, AnUnreachableConfigurationLeavesTheSdkOffWithALoggedError) {
  HttpSystem http;
  auto& api = zorrik::AnalyticsAPI::GetInstance();
  api.SetEnvironment({.http = &http, .applicationVersion = "1.0.0"});
  api.Initialize(Base() + "/v1/config/dravik?platform=desktop", "", "undefined", zorrik::DEBUG_LEVEL::INFO, 20, "");
  ASSERT_TRUE(RunUntil(http, [&] { return !api.IsFetching(); }));
  EXPECT_FALSE(api.IsInitialized());
  auto errors = zorrik::FennixLogger::GetLogsByType(zorrik::LOG_TYPE::ERROR);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].logMessage.starts_with("Error while getting the configuration:\nError: "));
  EXPECT_EQ(errors[1].logMessage, "Error while initializing the Fennix. Configuration failed. SDK not initialized.");
  api.Track("Lost", {});  // refused, not queued
}


// A document that is valid but holds the word "Error" is refused as a failed fetch; an update to one
// without a session block changes nothing.
TEST_F(AnalyticsSinksTest, AConfigurationHoldingErrorIsRefusedAndAnUpdateWithoutASessionChangesNothing) {
  HttpSystem http;
  auto& api = zorrik::AnalyticsAPI::GetInstance();
  api.SetEnvironment({.http = &http, .applicationVersion = "1.0.0"});
  auto url = Base() + "/v1/config/dravik?platform=android";
  auto garbled = [&](std::string document) {
    local.Faults().Add({.kind = server::Fault::Kind::Garbled, .path = "v1/config/dravik", .info = std::move(document)});
  };
  garbled(R"({"meta":{"appName":"dravik"},"consumers":[{"id":"ErrorSink"}],"session":{"explicitMaxTTL":1,"inactivityTimeout":2}})");
  api.Initialize(url, "", "undefined", zorrik::DEBUG_LEVEL::INFO, 20, "");
  ASSERT_TRUE(RunUntil(http, [&] { return !api.IsFetching(); }));
  EXPECT_FALSE(api.IsInitialized());
  auto errors = zorrik::FennixLogger::GetLogsByType(zorrik::LOG_TYPE::ERROR);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].logMessage.starts_with("Error while getting the configuration:\n{")) << errors[0].logMessage;

  // The served document starts the SDK; an update to one without a session block is refused.
  api.Initialize(url, "", "undefined", zorrik::DEBUG_LEVEL::INFO, 20, "");
  ASSERT_TRUE(RunUntil(http, [&] { return api.IsInitialized(); }));
  auto before = *api.ConfigHandler().AppConfig();
  garbled(R"({"meta":{"appName":"other"},"consumers":[{"id":"x","options":{"url":"http://127.0.0.1:9/"}}]})");
  api.Update();
  ASSERT_TRUE(RunUntil(http, [&] { return !api.IsUpdating(); }));
  auto warnings = zorrik::FennixLogger::GetLogsByType(zorrik::LOG_TYPE::WARNING);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back().logMessage, "Failed to update the app configuration.");
  auto after = *api.ConfigHandler().AppConfig();
  EXPECT_EQ(after.meta.appName, before.meta.appName);
  ASSERT_EQ(after.consumers.size(), before.consumers.size());
  EXPECT_EQ(after.consumers[0].url, before.consumers[0].url);
}

// Every send takes its event and its payload from the pools and gives them back, so steady tracking
// makes no new ones, and a reused payload carries nothing of the event it held before.
TEST_F(AnalyticsSinksTest, SendsTakeTheirEventsAndPayloadsFromThePoolsAndGiveThemBack) {
  HttpSystem http;
  auto& api = zorrik::AnalyticsAPI::GetInstance();
  api.SetEnvironment({.http = &http, .applicationVersion = "1.0.0"});
  api.Initialize(Base() + "/v1/config/dravik?platform=android", "", "undefined", zorrik::DEBUG_LEVEL::NONE, 0, "");
  ASSERT_TRUE(RunUntil(http, [&] { return api.IsInitialized(); }));
  EXPECT_EQ(api.Dispatcher()->IdleEvents(), zorrik::TrackEventDispatcher::DEFAULT_POOL_SIZE);
  api.Track("First", {{"only_first", "x"}});
  for (int i = 0; i < 39; ++i) api.Track("Tick", {});
  ASSERT_TRUE(RunUntil(http, [&] { return api.PendingEvents() == 0; }));
  auto posts = Posts("v1/events/");
  ASSERT_EQ(posts.size(), 80u);
  // Two workers hold at most one event each at a time: the pool never had to grow.
  EXPECT_EQ(api.Dispatcher()->IdleEvents(), zorrik::TrackEventDispatcher::DEFAULT_POOL_SIZE);
  // Each worker built its payloads in one object, given back after each send.
  auto pooled = api.Factory().PooledPayloads();
  EXPECT_GE(pooled, 1u);
  EXPECT_LE(pooled, 2u);
  int firsts = 0;
  for (auto& p : posts) {
    auto body = Json::Parse(p.body);
    ASSERT_TRUE(body) << p.body;
    auto& props = *body->Find("properties");
    firsts += props.Find("only_first") != nullptr;
    EXPECT_EQ(props.Find("only_first") != nullptr, *props.Find("event_name")->GetString() == "First") << p.body;
    EXPECT_TRUE(body->Find("sent_at_timestamp")->GetString());
    EXPECT_EQ(body->Members()->front().first, "context");
  }
  EXPECT_EQ(firsts, 2);
}

class StandInsTest : public AnalyticsSinksTest {
 protected:
  std::unique_ptr<SdkUplink> Uplink(const std::string& service) {
    return std::make_unique<SdkUplink>(http, local.BaseUrl() + "v1/sdk/" + service, service);
  }
  std::vector<std::string> Names(std::string_view service) {
    std::vector<std::string> out;
    for (auto& r : local.SdkRecords())
      if (r.service == service) out.push_back(r.kind + ":" + r.name);
    return out;
  }
  // Pumps the uplink on a clock of its own until the condition holds.
  bool PumpUntil(SdkUplink& uplink, double& now, const std::function<bool()>& done) {
    return RunUntil(http, [&] {
      uplink.Pump(now += 0.25);
      return done();
    });
  }
  HttpSystem http;
};

TEST_F(StandInsTest, EngagementRecordsLeaveInFullOrTimelyBatchesAndAFailedBatchGoesAgainInOrder) {
  auto uplink = Uplink("engagement");
  DesktopEngagementSdk sdk;
  sdk.SetUplink(uplink.get());
  sdk.Track("BeforeStart", 1.0, std::nullopt, nullptr);  // a service that has not started takes nothing in
  sdk.Start("p-1", {});
  SdkParams params{{"source", std::string("RaceResults")}, {"count", int32_t{3}}, {"ok", true}};
  for (int i = 0; i < 24; ++i) sdk.Track("E" + std::to_string(i), i, std::nullopt, i == 0 ? &params : nullptr);
  double now = 0;
  uplink->Pump(now);  // a full batch leaves at once
  ASSERT_TRUE(RunUntil(http, [&] { return !uplink->Sending(); }));
  EXPECT_EQ(local.SdkRecords().size(), SdkUplink::BATCH_SIZE);
  auto first = Json::Parse(local.SdkRecords()[1].json);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first->Find("user")->GetString(), "p-1");
  EXPECT_EQ(*first->Find("value")->GetDouble(), 0.0);
  EXPECT_EQ(first->Find("params")->Dump(), R"({"source":"RaceResults","count":3,"ok":true})");

  // The rest waits for its batch to fill or to be old enough; the sink fails once meanwhile.
  local.Faults().Add({.kind = server::Fault::Kind::HttpStatus, .path = "v1/sdk/engagement", .code = 503});
  uplink->Pump(now += 1);
  EXPECT_FALSE(uplink->Sending());
  ASSERT_TRUE(PumpUntil(*uplink, now, [&] { return uplink->Sending(); }));
  EXPECT_GE(now, 3.0);
  ASSERT_TRUE(RunUntil(http, [&] { return !uplink->Sending(); }));
  EXPECT_EQ(uplink->Pending(), 5u);  // kept for later
  double failedAt = now;
  sdk.Track("Late", std::nullopt, std::nullopt, nullptr);
  ASSERT_TRUE(PumpUntil(*uplink, now, [&] { return uplink->Pending() == 0; }));
  EXPECT_GE(now - failedAt, SdkUplink::RETRY_SECONDS);
  std::vector<std::string> expected{"start:"};
  for (int i = 0; i < 24; ++i) expected.push_back("event:E" + std::to_string(i));
  expected.push_back("event:Late");
  EXPECT_EQ(Names("engagement"), expected);
}

TEST_F(StandInsTest, ServicesThatAreOffSendNothingAndQuitSendsWhatWaits) {
  auto mobileUplink = Uplink("mobile-analytics");
  auto attributionUplink = Uplink("attribution");
  DesktopMobileAnalyticsSdk mobile;
  DesktopAttributionSdk attribution;
  mobile.SetUplink(mobileUplink.get());
  attribution.SetUplink(attributionUplink.get());
  mobile.SetUserId("p-2");
  mobile.SetCollectionEnabled(false);
  mobile.LogEvent("Hidden", {});
  attribution.TrackEvent("tok-hidden");  // not initialised: not enabled
  mobile.SetCollectionEnabled(true);
  mobile.LogEvent("Shown", {{"value", 2.5}, {"info", std::string("x")}, {"n", int64_t{7}}});
  attribution.Initialize({.appToken = "app"});
  attribution.TrackEvent("tok-1");
  attribution.Disable();
  attribution.TrackEvent("tok-off");
  EXPECT_EQ(mobileUplink->Pending(), 1u);
  EXPECT_EQ(attributionUplink->Pending(), 1u);
  // Neither batch is due yet; quitting sends them anyway.
  mobileUplink->FlushAtQuit();
  attributionUplink->FlushAtQuit();
  EXPECT_EQ(Names("mobile-analytics"), (std::vector<std::string>{"event:Shown"}));
  EXPECT_EQ(Names("attribution"), (std::vector<std::string>{"event:tok-1"}));
  auto shown = Json::Parse(local.SdkRecords()[0].json);
  EXPECT_EQ(shown->Find("params")->Dump(), R"({"value":2.5,"info":"x","n":7})");
  EXPECT_EQ(*shown->Find("user")->GetString(), "p-2");
}

TEST_F(StandInsTest, TheSinkRefusesWhatIsNoBatchAndTheUplinkDropsARefusedOneOnce) {
  struct Case {
    const char* path;
    const char* body;
  };
  const Case cases[] = {
      {"v1/sdk/engagement", "not json"},
      {"v1/sdk/engagement", R"([])"},
      {"v1/sdk/engagement", R"({"service":"attribution","records":[]})"},  // names another service
      {"v1/sdk/engagement", R"({"service":"engagement","records":{}})"},
      {"v1/sdk/engagement", R"({"service":"engagement","records":[1]})"},
      {"v1/sdk/engagement", R"({"service":"engagement"})"},
  };
  for (auto& c : cases) {
    auto response = HttpBlocking({.method = HttpMethod::Post, .url = local.BaseUrl() + c.path, .body = c.body});
    EXPECT_EQ(response.status, 400) << c.body;
  }
  EXPECT_TRUE(local.SdkRecords().empty());

  // An uplink whose batches the sink refuses drops each once and goes on.
  auto uplink = std::make_unique<SdkUplink>(http, local.BaseUrl() + "v1/sdk/engagement", "attribution");
  uplink->Add(Json::MakeObject());
  double now = 100;
  ASSERT_TRUE(PumpUntil(*uplink, now, [&] { return uplink->Pending() == 0 && !uplink->Sending(); }));
  EXPECT_EQ(uplink->Dropped(), 1u);
  auto posts = Posts("v1/sdk/");
  EXPECT_EQ(posts.size(), std::size(cases) + 1);
}

}  // namespace
}  // namespace dravik
