// What analytics sends out of the whole game, against the local server's sinks: with consent given a
// fresh start posts web-analytics screen views (the version escaped), fetches the brand owner's SDK
// configuration and posts its page views to every consumer, and an event race's currency events reach
// the sinks of the engagement and mobile-analytics services (its finish that of attribution); with
// consent refused none of that happens. A reload keeps analytics going: what was queued still leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/notifications/notification_manager.h"
#include "analytics/services/webtally_wrapper.h"
#include "analytics/zorrik/zorrik_api.h"
#include "app/game_fixture.h"
#include "career/events/event_manager.h"
#include "engine/io/json.h"
#include "engine/net/http.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/settings/settings_page.h"
#include "race/ftue/ftue_manager.h"
#include "race/session/game_session.h"
#include "toolbox/core/build_info.h"

namespace dravik::testing {
namespace {

class AnalyticsDeliveryTest : public GameTest {
 protected:
  std::vector<server::SeenRequest> Seen(std::string_view method, std::string_view prefix) const {
    std::vector<server::SeenRequest> out;
    for (auto& s : game->Server()->Seen())
      if (s.method == method && s.path.starts_with(prefix)) out.push_back(s);
    return out;
  }
  // What a service's stand-in sent of this name (an attribution event by its token).
  std::vector<Json> Records(std::string_view service, std::string_view name) const {
    std::vector<Json> out;
    for (auto& r : game->Server()->SdkRecords())
      if (r.service == service && r.name == name)
        if (auto json = Json::Parse(r.json)) out.push_back(std::move(*json));
    return out;
  }
  size_t OfKind(std::string_view service, std::string_view kind) const {
    auto records = game->Server()->SdkRecords();
    return std::count_if(records.begin(), records.end(), [&](auto& r) { return r.service == service && r.kind == kind; });
  }
  bool Arrived(std::string_view name) const {
    return !Records("engagement", name).empty() && !Records("mobile-analytics", name).empty();
  }
  // The brand owner's SDK posts from workers of its own, in real time, while the game's clock stands
  // still between frames: this waits, in real time, until none of its events is queued or on its way.
  static bool BrandSdkIdle(double seconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto& api = zorrik::AnalyticsAPI::GetInstance();
    while (api.PendingEvents() > 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // What the server was sent and where the back-ends stand, for a failure's message.
  std::string Dump() const {
    std::string out;
    for (auto& s : game->Server()->Seen()) out += s.method + " " + s.path + " " + std::to_string(s.status) + "\n";
    for (auto& r : game->Server()->SdkRecords()) out += r.service + " " + r.kind + " " + r.name + "\n";
    auto m = AnalyticsManager::Instance();
    out += fmt::format("started {} ready {}\n", m->Started(), m->Consent().Ready());
    for (auto& b : m->Backends())
      out += fmt::format("{} init {} ready {} consent {} buffered {}\n", AnalyticsServiceName(b->Service()), b->Initialized(),
                         b->IsReady(), b->HasConsent(), b->Buffered());
    if (auto* w = m->Find<WebtallyWrapper>()) out += fmt::format("web queued {} sending {}\n", w->Queued(), w->Sending());
    return out;
  }
  size_t Buffered() const {
    size_t n = 0;
    for (auto& b : AnalyticsManager::Instance()->Backends()) n += b->Buffered();
    return n;
  }

  // The current event's race, raced to the line by the scripted driver's finger: a finished event
  // race pays soft currency whatever the place.
  void RaceAnEvent() {
    auto& events = EventManager::Require();
    bool fetched = false;
    events.GetEvents([&](const std::vector<DataEvent>*) { fetched = true; });
    ASSERT_TRUE(RunUntil([&] { return fetched && events.CurrentEvents() && !events.CurrentEvents()->empty(); }));
    const DataEvent* event = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
          for (auto& e : *events.CurrentEvents())
            if (auto* latest = events.GetLatestData(e.id); latest && latest->CurrentPhase()) event = &e;
          return event != nullptr;
        },
        5));
    DataEventPhase phase = *events.GetLatestData(event->id)->CurrentPhase();
    const auto* track = event->parameters.GetTrackParams(phase.id);
    ASSERT_TRUE(track);
    std::optional<bool> started;
    events.StartRace(FtueManager::Require().SelectedCarId(), track, *event, phase, [&](bool ok) { started = ok; });
    ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
    ASSERT_TRUE(*started);
    DriveToTheLine();
    if (HasFatalFailure()) return;
    auto inState = [](GameSession::State s) {
      return GameSession::HasInstance() && GameSession::Instance()->SessionState() == s;
    };
    ASSERT_TRUE(RunUntil([&] { return inState(GameSession::State::ResultScreen); }, 60));
  }
};

TEST_F(AnalyticsDeliveryTest, WithConsentScreenViewsTheSdksConfigurationItsPageViewsAndARacesCurrencyLeave) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
  ASSERT_TRUE(zorrik::AnalyticsAPI::GetInstance().IsInitialized()) << Dump();
  // The player opens the settings and switches the music off.
  auto settings = PageManager::Require().Push<SettingsPage>(PageIds::Overlay::SETTINGS);
  ASSERT_TRUE(settings);
  settings->OnToggleChanged_Music(false);
  // The page's view, for both properties; the version is escaped.
  // (The running event's promo may have been viewed before it.)
  auto settingsViews = [&] {
    auto views = Seen("POST", "collect");
    return std::count_if(views.begin(), views.end(),
                         [](auto& v) { return v.query.find("&cd=SETTINGS_OVERLAY") != std::string::npos; });
  };
  ASSERT_TRUE(RunUntil([&] { return settingsViews() >= 2; }, 30)) << Dump();
  auto version = "av=" + UrlEncode(BuildInfo::AsShortString()) + "&";
  for (auto& view : Seen("POST", "collect")) {
    EXPECT_EQ(view.status, 200);
    EXPECT_NE(view.query.find(version), std::string::npos) << view.query;
    EXPECT_EQ(view.query.find(' '), std::string::npos) << view.query;
  }
  // The brand owner's SDK fetched its configuration once consent was given and sent the page's view to
  // both consumers.
  EXPECT_EQ(Seen("GET", "v1/config/dravik").size(), 1u);
  ASSERT_TRUE(BrandSdkIdle());
  for (auto* sink : {"v1/events/velmora-insights", "v1/events/velmora-warehouse"}) {
    auto posts = Seen("POST", sink);
    EXPECT_TRUE(std::any_of(posts.begin(), posts.end(), [](auto& p) {
      auto body = Json::Parse(p.body);
      return body && *body->Find("properties")->Find("event_name")->GetString() == "page_view" &&
             *body->Find("properties")->Find("page_id")->GetString() == "settings overlay";
    })) << sink << "\n" << Dump();
  }

  // The engagement service took the start and the attributes; both services the setting's change.
  ASSERT_TRUE(RunUntil([&] { return Arrived("SettingChanged"); }, 30)) << Dump();
  EXPECT_EQ(OfKind("engagement", "start"), 1u) << Dump();
  EXPECT_EQ(OfKind("engagement", "attributes"), 1u) << Dump();
  EXPECT_EQ(Records("engagement", "AppStart").size(), 1u);
  settings->OnClick_Close();

  RaceAnEvent();
  ASSERT_TRUE(RunUntil([&] { return Arrived("CurrencyGainedSOFT_CURRENCY"); }, 120)) << Dump();
  for (auto& e : Records("engagement", "CurrencyGainedSOFT_CURRENCY")) {
    EXPECT_GT(*e.Find("value")->GetDouble(), 0);
    EXPECT_EQ(*e.Find("params")->Find("source")->GetString(), "RaceResults");
  }
  for (auto& e : Records("mobile-analytics", "CurrencyGainedSOFT_CURRENCY")) {
    EXPECT_GT(*e.Find("params")->Find("value")->GetDouble(), 0);
    EXPECT_EQ(*e.Find("params")->Find("source")->GetString(), "RaceResults");
  }
  // Attribution takes only what the server's whitelist names: the race's finish, by its token.
  ASSERT_TRUE(RunUntil([&] { return !Records("attribution", "att_race_finished").empty(); }, 30)) << Dump();
  for (auto& r : game->Server()->SdkRecords())
    if (r.service == "attribution") EXPECT_TRUE(r.name.starts_with("att_")) << r.name;
}

TEST_F(AnalyticsDeliveryTest, WithConsentRefusedNothingLeaves) {
  refuseConsent = true;
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
  RaceAnEvent();
  RunUntil([] { return false; }, 10);
  EXPECT_TRUE(Seen("POST", "collect").empty());
  EXPECT_TRUE(Seen("GET", "v1/config/dravik").empty()) << Dump();
  EXPECT_TRUE(Seen("POST", "v1/events/").empty());
  EXPECT_TRUE(Seen("POST", "v1/sdk/").empty()) << Dump();
  EXPECT_TRUE(game->Server()->SdkRecords().empty());
  EXPECT_GT(Buffered(), 0u) << "the events were raised and held back";
}

// Analytics outlives a reload: the manager, its queues and the SDK go on, and it starts only once;
// the notification manager is kept too.
TEST_F(AnalyticsDeliveryTest, EventsQueuedAtAReloadStillLeaveAndAnalyticsStartsOnce) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
  ASSERT_TRUE(RunUntil([&] { return Arrived("AppStart"); }, 30)) << Dump();
  auto manager = AnalyticsManager::Instance();
  auto notifications = NotificationManager::Instance();
  ASSERT_TRUE(notifications);
  for (int i = 0; i < 5; ++i) AnalyticsManager::SendAnalyticsEvent("ReloadProbe" + std::to_string(i), i);
  ASSERT_GT(Buffered(), 0u);
  SessionHelpers::ReloadGame();
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
  EXPECT_TRUE(manager) << "the manager was kept";
  // So was the notification manager, whose start-up runs once a run.
  EXPECT_TRUE(notifications);
  EXPECT_EQ(NotificationManager::Instance().Get(), notifications.Get());
  ASSERT_TRUE(RunUntil([&] { return Arrived("ReloadProbe4"); }, 60)) << Dump();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Arrived("ReloadProbe" + std::to_string(i))) << i;
  EXPECT_EQ(Records("engagement", "AppStart").size(), 1u);
  EXPECT_EQ(OfKind("engagement", "start"), 1u);
  // The SDK kept running: no second configuration fetch, and the new menu's page view still leaves.
  EXPECT_TRUE(zorrik::AnalyticsAPI::GetInstance().IsInitialized());
  EXPECT_EQ(Seen("GET", "v1/config/dravik").size(), 1u);
  auto before = Seen("POST", "v1/events/velmora-insights").size();
  auto settings = PageManager::Require().Push<SettingsPage>(PageIds::Overlay::SETTINGS);
  ASSERT_TRUE(settings);
  Frame();
  ASSERT_TRUE(BrandSdkIdle());
  EXPECT_GT(Seen("POST", "v1/events/velmora-insights").size(), before);
}

}  // namespace
}  // namespace dravik::testing
