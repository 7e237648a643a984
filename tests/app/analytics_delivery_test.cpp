// What analytics sends out of the whole game, against the local server's sinks: with consent given a
// fresh start posts web-analytics screen views (the version escaped), fetches the brand owner's SDK
// configuration and posts its page views to every consumer, and an event race reports the currency it paid
// under the race's item source; with consent refused none of that happens.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/recording_backend.h"
#include "analytics/services/webtally_wrapper.h"
#include "app/game_fixture.h"
#include "career/events/event_manager.h"
#include "data/player/player_identity.h"
#include "engine/input/input.h"
#include "engine/io/json.h"
#include "engine/net/http.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/settings/settings_page.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "race/ftue/ftue_manager.h"
#include "race/session/game_session.h"
#include "race/session/session_manager.h"
#include "toolbox/core/build_info.h"
#include "toolbox/debug/script_hooks.h"

namespace dravik::testing {
namespace {

class AnalyticsDeliveryTest : public GameTest {
 protected:
  // A stand-in for one outside service that follows the mobile analytics consent, to read what the
  // game hands the back-ends.
  void StartWithRecorder() {
    Start(AccountKind::Veteran, [this] {
      auto manager = AnalyticsManager::Instance();
      ASSERT_TRUE(manager);
      recorder = &static_cast<RecordingBackend&>(manager->AddBackend(
          std::make_unique<RecordingBackend>(AnalyticsService::MobileAnalytics, manager->Consent())));
    });
  }
  std::vector<server::SeenRequest> Seen(std::string_view method, std::string_view prefix) const {
    std::vector<server::SeenRequest> out;
    for (auto& s : game->Server()->Seen())
      if (s.method == method && s.path.starts_with(prefix)) out.push_back(s);
    return out;
  }
  // What the server was sent, for a failure's message.
  std::string Dump() const {
    std::string out;
    for (auto& s : game->Server()->Seen()) out += s.method + " " + s.path + " " + std::to_string(s.status) + "\n";
    auto m = AnalyticsManager::Instance();
    out += fmt::format("started {} ready {}\n", m->Started(), m->Consent().Ready());
    for (auto& b : m->Backends())
      out += fmt::format("{} init {} ready {} consent {} buffered {}\n", AnalyticsServiceName(b->Service()), b->Initialized(),
                         b->IsReady(), b->HasConsent(), b->Buffered());
    if (auto* w = m->Find<WebtallyWrapper>()) out += fmt::format("web queued {} sending {}\n", w->Queued(), w->Sending());
    return out;
  }
  std::string Names() const {
    std::string out;
    for (auto& e : recorder->Received()) out += e.name + " ";
    return out + "\n";
  }
  bool Received(std::string_view name) const {
    return std::any_of(recorder->Received().begin(), recorder->Received().end(),
                       [&](const AnalyticsEvent& e) { return e.name == name; });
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

  RecordingBackend* recorder = nullptr;
};

TEST_F(AnalyticsDeliveryTest, WithConsentScreenViewsTheSdksConfigurationItsPageViewsAndARacesCurrencyLeave) {
  StartWithRecorder();
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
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
  // The brand owner's SDK fetched its configuration once consent was given and sends to both sinks.
  EXPECT_EQ(Seen("GET", "v1/config/dravik").size(), 1u);
  ASSERT_TRUE(RunUntil(
      [&] {
        return !Seen("POST", "v1/events/velmora-insights").empty() && !Seen("POST", "v1/events/velmora-warehouse").empty();
      },
      30));
  auto body = Json::Parse(Seen("POST", "v1/events/velmora-insights")[0].body);
  ASSERT_TRUE(body);
  EXPECT_EQ(*body->Find("properties")->Find("event_name")->GetString(), "page_view");

  ASSERT_TRUE(RunUntil([&] { return Received("SettingChanged"); }, 30));
  settings->OnClick_Close();

  RaceAnEvent();
  // Each back-end hands over one event per 1.5 s in a development build: the race's events queue.
  ASSERT_TRUE(RunUntil([&] { return Received("CurrencyGainedSOFT_CURRENCY"); }, 120)) << Names() << Dump();
  for (auto& e : recorder->Received())
    if (e.name == "CurrencyGainedSOFT_CURRENCY") {
      EXPECT_GT(e.value.value_or(0), 0);
      EXPECT_EQ(std::get<std::string>(*e.data->Find("source")), "RaceResults");
    }
}

TEST_F(AnalyticsDeliveryTest, WithConsentRefusedNothingLeaves) {
  refuseConsent = true;
  StartWithRecorder();
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
  RaceAnEvent();
  RunUntil([] { return false; }, 10);
  EXPECT_TRUE(Seen("POST", "collect").empty());
  EXPECT_TRUE(Seen("GET", "v1/config/dravik").empty()) << Dump();
  EXPECT_TRUE(Seen("POST", "v1/events/").empty());
  EXPECT_TRUE(recorder->Received().empty()) << recorder->Received().front().name;
  EXPECT_GT(recorder->Buffered(), 0u) << "the events were raised and held back";
}

}  // namespace
}  // namespace dravik::testing
