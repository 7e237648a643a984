// The back-ends over their recording services, the SDK's configuration parse and its session file.
#include <gtest/gtest.h>

#include <unistd.h>

#include "analytics/services/attribution_wrapper.h"
#include "analytics/services/engagement_wrapper.h"
#include "analytics/services/mobile_analytics_wrapper.h"
#include "analytics/zorrik/zorrik_clock.h"
#include "analytics/zorrik/zorrik_config.h"
#include "analytics/zorrik/zorrik_log.h"
#include "analytics/zorrik/zorrik_session.h"
#include "engine/core/files.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {
namespace {

class Consent : public IAnalyticsConsent {
 public:
  std::map<AnalyticsService, bool> allowed;
  bool Ready() const override { return true; }
  bool Allowed(AnalyticsService s) const override { return allowed.contains(s) && allowed.at(s); }
};

class Host : public IRatingPromptHost {
 public:
  bool allow = false;
  int pushed = 0;
  bool AllowMainPopups() const override { return allow; }
  void PushRatingPrompt() override { ++pushed; }
};

TEST(AnalyticsBackends, EngagementPicksTheTrackFormAndShowsTheRatingPromptOnce) {
  Consent consent;
  consent.allowed[AnalyticsService::Engagement] = true;
  DesktopEngagementSdk sdk;
  AnalyticsSettings settings;
  settings.engagementAppId = "app_x", settings.engagementDevelopmentKey = "dev_y";
  settings.engagementProductionKey = "prod_z";
  EngagementWrapper w(sdk, settings, "1.0", consent);
  auto attributes = std::make_shared<AnalyticsParams>();
  attributes->Add("player_name", "Ana");
  w.SetUserAttributes(attributes);  // before the start: sent by the started callback
  w.Initialize("p1", 0);
  ASSERT_TRUE(w.IsReady());
  EXPECT_EQ(sdk.Setup()->clientKey, PlatformHelper::IsProduction() ? "prod_z" : "dev_y");
  EXPECT_EQ(sdk.AttributeCalls().size(), 1u);

  auto data = std::make_shared<AnalyticsParams>();
  data->Add("k", 1);
  w.TrackEvent({"TextAndData", std::nullopt, "t", data}, 0);  // not a valid form: dropped
  w.TrackEvent({"All", 1.0, "t", data}, 0);
  for (double t = 0; t < 10; t += 0.5) w.Update(t);
  ASSERT_EQ(sdk.TrackedEvents().size(), 1u);
  EXPECT_EQ(sdk.TrackedEvents()[0].name, "All");

  // Two requests while popups are barred push the prompt once, when allowed.
  Host host;
  w.SetRatingHost(&host);
  EXPECT_TRUE(sdk.FireAction(EngagementWrapper::RATING_ACTION));
  EXPECT_TRUE(sdk.FireAction(EngagementWrapper::RATING_ACTION));
  w.Update(11);
  EXPECT_EQ(host.pushed, 0);
  host.allow = true;
  w.Update(12);
  w.Update(13);
  sdk.FireAction(EngagementWrapper::RATING_ACTION);
  EXPECT_EQ(host.pushed, 1);
}

TEST(AnalyticsBackends, MobileAnalyticsTypesParametersAndFollowsMessagingConsent) {
  Consent consent;
  consent.allowed[AnalyticsService::MobileAnalytics] = true;
  DesktopMobileAnalyticsSdk sdk;
  MobileAnalyticsWrapper w(sdk, consent);
  w.Initialize("p1", 0);
  ASSERT_TRUE(w.IsReady());
  EXPECT_EQ(sdk.Collection(), true);
  EXPECT_EQ(sdk.UserId(), "p1");

  AnalyticsParams data;
  data.Add("i32", int32_t{3}).Add("i64", int64_t{4}).Add("f", 1.5f).Add("b", true).Add("n", std::monostate{})
      .Add("s", "x");
  auto params = ParseParamData(data);
  ASSERT_EQ(params.size(), 6u);
  EXPECT_EQ(std::get<int64_t>(params[0].value), 3);
  EXPECT_EQ(std::get<int64_t>(params[1].value), 4);
  EXPECT_EQ(std::get<double>(params[2].value), 1.5);
  EXPECT_EQ(std::get<std::string>(params[3].value), "True");
  EXPECT_EQ(std::get<std::string>(params[4].value), "null");

  w.TrackEvent({"FrameTime", 16.5, "Track", std::make_shared<AnalyticsParams>(data)}, 0);
  w.Update(5);
  ASSERT_EQ(sdk.LoggedEvents().size(), 1u);
  auto& logged = sdk.LoggedEvents()[0].params;
  EXPECT_EQ(logged[0].name, "value");
  EXPECT_EQ(logged[1].name, "info");
  EXPECT_EQ(logged.size(), 8u);

  // Messaging starts only once asked and allowed; withdrawing unsubscribes.
  w.InitializeMessaging();
  w.Update(6);
  EXPECT_FALSE(sdk.MessagingSubscribed());
  consent.allowed[AnalyticsService::MobileMessaging] = true;
  w.ConsentsChanged();
  EXPECT_TRUE(sdk.MessagingSubscribed());
  consent.allowed[AnalyticsService::MobileMessaging] = false;
  consent.allowed[AnalyticsService::MobileAnalytics] = false;
  w.ConsentsChanged();
  EXPECT_FALSE(sdk.MessagingSubscribed());
  EXPECT_EQ(sdk.Collection(), false);
}

TEST(AnalyticsBackends, AttributionTracksWhitelistedTokensAndIsReEnabledNotReStarted) {
  Consent consent;
  DesktopAttributionSdk sdk;
  AnalyticsSettings settings;
  settings.attributionAppToken = "k7pq2vzr9mxt";
  AttributionWrapper w(sdk, settings, consent);
  std::optional<std::vector<DataAttributionEventToken>> list;
  w.SetWhitelistSource([&] { return list; });
  w.Initialize("p1", 0);
  EXPECT_FALSE(w.Started());  // no consent: not started

  consent.allowed[AnalyticsService::Attribution] = true;
  w.ConsentsChanged();
  ASSERT_EQ(sdk.Setups().size(), 1u);
  EXPECT_EQ(sdk.Setups()[0].appToken, "k7pq2vzr9mxt");
  w.Update(1);
  EXPECT_FALSE(w.IsReady());  // the static data has not come yet
  list = std::vector<DataAttributionEventToken>{{"IAPSuccess", "tok1"}, {"CarUnlocked", ""}};
  for (auto* name : {"IAPSuccess", "iapsuccess", "CarUnlocked", "Other"}) w.TrackEvent({name}, 1);
  for (double t = 2; t < 20; t += 0.5) w.Update(t);
  EXPECT_EQ(sdk.Tracked(), (std::vector<std::string>{"tok1"}));

  consent.allowed[AnalyticsService::Attribution] = false;
  w.ConsentsChanged();
  EXPECT_FALSE(sdk.IsEnabled());
  consent.allowed[AnalyticsService::Attribution] = true;
  w.ConsentsChanged();
  EXPECT_TRUE(w.IsReady());
  EXPECT_EQ(sdk.Setups().size(), 1u);
  EXPECT_EQ(sdk.Enables(), 1);
}

TEST(ZorrikConfiguration, ParsesWhatTheDocumentHoldsAndRefusesWhatIsBroken) {
  zorrik::FennixLogger::Initialize(zorrik::LOG_LEVEL::INFO, 10);
  struct Case {
    const char* document;
    bool ok;
    int attempts;
  };
  const Case cases[] = {
      // The parse reads a value holding "Error" (the fetch is what refuses such a text); no options
      // means no headers and the default attempts.
      {R"({"meta":{"appName":"Error app"},"consumers":[{"id":"ErrorSink"}],"session":{"explicitMaxTTL":1,"inactivityTimeout":2}})",
       true, 5},
      {R"({"consumers":[{"id":"a","options":{"url":"http://x","retry":{"attempts":2}}}],"session":{"explicitMaxTTL":1,"inactivityTimeout":2}})",
       true, 2},
      {R"({"consumers":[{"id":"a"}]})", false, 0},                    // no session block
      {R"({"consumers":{"id":"a"},"session":{}})", false, 0},         // wrong shapes
      {"", false, 0},
      {"{\"consumers\":[", false, 0},
  };
  for (auto& c : cases) {
    zorrik::ConfigurationHandler handler;
    handler.SetDevice("Android OS 13 / API-33", "engine/1");
    EXPECT_EQ(handler.ConfigFromJSON(c.document), c.ok) << c.document;
    if (!c.ok) continue;
    auto consumers = *handler.GetConsumers();
    ASSERT_EQ(consumers.size(), 1u);
    EXPECT_EQ(consumers[0].MaxRetries(), c.attempts);
    EXPECT_EQ(consumers[0].headers.at("User-Agent"), "Android 13 | engine/1");
  }
  // A later document without a session block is refused too, and the published one stays.
  zorrik::ConfigurationHandler handler;
  ASSERT_TRUE(handler.ConfigFromJSON(cases[1].document));
  EXPECT_FALSE(handler.ConfigFromJSON(R"({"consumers":[{"id":"b"}]})"));
  EXPECT_EQ(handler.GetConsumers()->at(0).id, "a");
}

class StepClock final : public zorrik::ZorrikClock {
 public:
  int64_t now = 1'700'000'000'000;
  int64_t NowMs() override { return now; }
  bool Wait(double, const zorrik::StopSignal&) override { return true; }
};

TEST(ZorrikSession, ContinuesWithinTheLimitsAndRenewsAfterThem) {
  auto folder = std::filesystem::temp_directory_path() / ("dravik_zorrik_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  StepClock clock;
  zorrik::SetClock(&clock);
  constexpr int64_t MINUTE = 60000;
  auto idAfter = [&](int64_t idleMinutes, const std::string& lastId) {
    zorrik::Session restart;
    restart.SetDataFolder(folder);
    clock.now += idleMinutes * MINUTE;
    restart.Initialize();
    auto id = restart.GetSessionID();
    return std::make_pair(id, id == lastId);
  };
  auto [first, _] = idAfter(0, "");
  auto [second, same29] = idAfter(29, first);
  EXPECT_TRUE(same29);
  auto [third, same31] = idAfter(31, second);
  EXPECT_FALSE(same31);
  // A start time that does not parse: expired at once.
  files::WriteAtomic(folder / zorrik::Session::SAVED_FILENAME, R"(["1.2","soon",")" + std::to_string(clock.now) + "\"]");
  auto [fourth, sameBroken] = idAfter(0, "1.2");
  EXPECT_FALSE(sameBroken);
  zorrik::SetClock(nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dravik
