// The shared parameter groups built from the cached player state, and the race events that carry them.
#include <gtest/gtest.h>
#include <unistd.h>

#include "analytics/cache/analytics_cache.h"
#include "analytics/catalogue/analytics_hit.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/recording_backend.h"
#include "data/api/answers/team.h"
#include "data/player/player_identity.h"
#include "engine/core/files.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "support/world_fixture.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik {
namespace {

// Puts one fixed player identity into the connection manager's cache, then checks the parameter
// groups that AnalyticsParameters builds from it and the events that carry them. Race events take
// the longer path: an AnalyticsHit call raises them, the manager passes them on as the world
// steps, and a recording back-end keeps them in order. Tests therefore fill the cache first, raise
// events, call Drain, and only then read what was received. The static data is a second input,
// loaded only by tests that need it.
class AllowAll : public IAnalyticsConsent {
 public:
  bool Ready() const override { return true; }
  bool Allowed(AnalyticsService) const override { return true; }
};

// The consent source and the plain preferences outlive the world, whose end flushes the back-ends.
struct ConsentHolder {
  ConsentHolder() { UsePreferences(&prefs); }
  // The registered pointer is withdrawn here because prefs is destroyed only after this body ends,
  // and nothing may reach it through the global after that.
  ~ConsentHolder() {
    UsePreferences(nullptr);
    std::filesystem::remove(file);
  }
  AllowAll consent;
  // Must stay declared before prefs, which is initialised from it. The process id keeps test
  // processes running side by side from sharing one file.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("dravik_parameter_sets_" + std::to_string(::getpid()) + ".json");
  Preferences prefs{file};
};

CustomizationValue Custom(CustomizationType type, std::string id) { return {type, std::move(id)}; }

// The order of the bases matters: ConsentHolder comes first, so it is built before WorldTest and
// destroyed after it.
class ParameterSetsTest : public ConsentHolder, public testing::WorldTest {
 protected:
  ParameterSetsTest() {
    // The cache is static and outlives a single test, so it is reset before the manager exists.
    AnalyticsCache::SetDataFolder({});
    AnalyticsCache::Reset();
    auto online = Object::Create("Online");
    connection = online->Add<ConnectionManager>();
    connection->SetForceOffline(false);
    login = online->Add<LoginManager>();
    manager = online->Add<AnalyticsManager>();
    // The manager owns the back-end; the fixture keeps only a plain pointer for reading it. The
    // downcast holds because the object handed over is a RecordingBackend.
    backend = &static_cast<RecordingBackend&>(
        manager->AddBackend(std::make_unique<RecordingBackend>(AnalyticsService::Engagement, manager->Consent())));
    manager->SetConsentSource(consent);
    // No login runs in these tests, so the gate hands over a player id at once, the same one that
    // Identity uses.
    manager->SetStartGate([]() -> std::optional<std::string> { return std::string("p1"); });
  }

  // Returns void because the ASSERT macros require it. A failed one leaves only this helper, and
  // the calling test runs on.
  void LoadStaticData() {
    auto text = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/data/static_data.json");
    ASSERT_TRUE(text);
    // The checksum is computed from the text just read, so editing the data file does not call for
    // a new constant here.
    AssetUrl url{"http://local/static", "static", ServerStaticData::Checksum(*text)};
    std::string error;
    ASSERT_TRUE(login->StaticData().Accept(url, *text, &error)) << error;
  }

  PlayerIdentity Identity() {
    PlayerIdentity p;
    p.playerId = "p1";
    p.playerName = "Mara";
    p.inventory = {ResourceValue::Create(ResourceType::SoftCurrency, "1200"),
                   ResourceValue::Create(ResourceType::HardCurrency, "40"),
                   ResourceValue::Create(ResourceType::Reputation, "315")};
    DataCarState first, second;
    first.id = "buggy";
    first.availableCustomizations = {Custom(CustomizationType::Paint, "p1"),      Custom(CustomizationType::Paint, "p2"),
                                     Custom(CustomizationType::Paint, "p3"),      Custom(CustomizationType::PaintColor, "c1"),
                                     Custom(CustomizationType::PaintColor, "c2"), Custom(CustomizationType::Decal, "d1"),
                                     Custom(CustomizationType::Decal, "d2"),      Custom(CustomizationType::Decal, "d3"),
                                     Custom(CustomizationType::Decal, "d4")};
    second.id = "truck";
    // The ids q0 to q4 differ from the buggy's p1 to p3, so counting the truck's paints too would
    // show up as a larger total.
    for (int i = 0; i < 5; ++i) second.availableCustomizations.push_back(Custom(CustomizationType::Paint, "q" + std::to_string(i)));
    second.availableCustomizations.push_back(Custom(CustomizationType::Decal, "e1"));
    p.unlockedCars = {first, second};
    p.selectedCarID = "buggy";
    p.unlockedClothing = {"hat", "boots"};
    // Only these two statistics are set; the tests rely on the others being absent, as with
    // total_gold.
    p.statistics.multiplayerRacesFinished = 12;
    p.statistics.totalCash = 5000;
    p.activeRegion = DataActiveRegion{"NO"};
    return p;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& e : backend->Received()) names.push_back(e.name);
    return names;
  }
  // Gives the first event of that name, or null. The pointer leads into the back-end's list, so do
  // not use it after ClearReceived.
  const AnalyticsEvent* Event(std::string_view name) const {
    for (auto& e : backend->Received())
      if (e.name == name) return &e;
    return nullptr;
  }
  // Thirty seconds in steps of 0.1, about 300 steps, gives queued events time to reach the
  // back-end.
  void Drain() { StepSeconds(30, 0.1); }

  Ref<ConnectionManager> connection;
  Ref<LoginManager> login;
  Ref<AnalyticsManager> manager;
  RecordingBackend* backend = nullptr;
};

TEST_F(ParameterSetsTest, CommonParametersFallBackUntilPlayerAndStaticDataAreKnown) {
  // The identity alone is not enough: without the static data every figure stays unknown.
  connection->SetCache(Identity());
  auto params = AnalyticsParameters::GetPlayerAnalyticsData().GetParams();
  ASSERT_EQ(params.Size(), 16u);
  // An unknown text is empty and an unknown number is -1. std::get throws when the variant holds
  // another type, so these lines check the type as well as the value.
  EXPECT_EQ(std::get<std::string>(*params.Find("reputation")), "");
  EXPECT_EQ(std::get<int32_t>(*params.Find("unlocked_cars")), -1);
  EXPECT_EQ(std::get<int64_t>(*params.Find("total_races")), -1);

  LoadStaticData();
  params = AnalyticsParameters::GetPlayerAnalyticsData().GetParams();
  std::vector<std::string> keys;
  for (auto& e : params.Entries()) keys.push_back(e.key);
  // Comparing whole vectors pins the order of the keys too, not just their presence.
  EXPECT_EQ(keys, (std::vector<std::string>{"reputation", "current_garage_level", "license_claim_count",
                                            "current_pvp_league_level", "highest_pvp_league_level",
                                            "earned_blueprints", "unlocked_cars", "total_races", "total_wins",
                                            "iap_purchase_count", "iap_ltv_value", "team_id", "customizations_set",
                                            "total_cash", "total_gold", "region"}));
  EXPECT_EQ(std::get<std::string>(*params.Find("reputation")), "315");  // a text here
  EXPECT_EQ(std::get<int32_t>(*params.Find("unlocked_cars")), 2);
  EXPECT_EQ(std::get<int64_t>(*params.Find("total_races")), 12);
  EXPECT_EQ(std::get<int64_t>(*params.Find("total_cash")), 5000);
  EXPECT_EQ(std::get<int64_t>(*params.Find("total_gold")), -1);  // absent
  EXPECT_EQ(std::get<int32_t>(*params.Find("team_id")), -1);     // no teams answer cached
  EXPECT_EQ(std::get<std::string>(*params.Find("region")), "NO");
  EXPECT_EQ(std::get<std::string>(*params.Find("highest_pvp_league_level")), "");
}

TEST_F(ParameterSetsTest, BalanceCountsPaintsOnceAndDecalsPerCar) {
  // Nothing is cached yet. Unlike the common parameters, which fall back to placeholders, the
  // balance group then adds no entries.
  AnalyticsParams none;
  AnalyticsParameters::PlayerBalanceStats(none);
  EXPECT_TRUE(none.Empty());

  auto identity = Identity();
  // The buggy gives 3 paints, 2 paint colours and 4 decals, and the truck adds only its 1 decal,
  // which makes 10. Counting the truck's five paints as well would give 15.
  EXPECT_EQ(AnalyticsParameters::GetTotalCarCustomizationCount(identity), 3 + 2 + 4 + 1);
  connection->SetCache(identity);
  AnalyticsParams balance;
  AnalyticsParameters::PlayerBalanceStats(balance);
  ASSERT_EQ(balance.Size(), 7u);
  // Hard currency leads although the identity lists soft currency first, so the order is not that
  // of the inventory.
  EXPECT_EQ(balance.Entries()[0].key, "BalanceCurrencyHARD_CURRENCY");
  EXPECT_EQ(std::get<int32_t>(*balance.Find("BalanceCurrencyHARD_CURRENCY")), 40);
  EXPECT_EQ(std::get<int32_t>(*balance.Find("BalanceCurrencySOFT_CURRENCY")), 1200);
  EXPECT_EQ(std::get<int32_t>(*balance.Find("BalanceCurrencyCAR_CUSTOMIZATION_ITEMS")), 10);
  EXPECT_EQ(std::get<int32_t>(*balance.Find("BalanceCurrencyDRIVER_CUSTOMIZATION_ITEMS")), 2);

  // The start report sends one event per count, and the user attributes end with the same counts.
  Drain();
  auto* soft = Event("BalanceCurrencySOFT_CURRENCY");
  ASSERT_TRUE(soft);
  EXPECT_EQ(soft->value, 1200.0);
  // The event carries the common parameters, with its count as the value. No static data is loaded
  // here, but placeholders keep the group at sixteen.
  EXPECT_EQ(soft->data->Size(), 16u);
  auto attributes = AnalyticsParameters::BuildPlayerGeneralAttributes(identity);
  // The common parameters fill indices 0 to 15, so index 16 is the first attribute after them.
  EXPECT_EQ(attributes.Entries()[16].key, "player_name");
  EXPECT_EQ(std::get<bool>(*attributes.Find("logged_in")), false);
  EXPECT_EQ(attributes.Entries().back().key, "BalanceCurrencyDRIVER_CUSTOMIZATION_ITEMS");
}

TEST_F(ParameterSetsTest, RaceEventsByModeResultAndCareerMission) {
  LoadStaticData();
  auto identity = Identity();
  connection->SetCache(identity);
  answer::TeamsTrackWrapper teamless;  // a cached answer without a team
  connection->SetCache(teamless);
  // The start report has to arrive before the list is cleared; otherwise its events would upset
  // the exact name lists and indices below.
  Drain();
  backend->ClearReceived();

  RaceAnalyticsRequest qualifier{.gameMode = GameMode::PvP, .isQualifier = true, .trackId = "desert_1"};
  AnalyticsHit::RaceStart(qualifier);

  RaceAnalyticsRequest career{.gameMode = GameMode::Career, .trackId = "forest_2", .realPlayers = 1};
  // The 3 returns in EpisodeFinish__3, the 12 as number_career_total and as the career event's
  // value, and m12 as its text.
  career.career = RaceAnalyticsRequest::Career{3, 4, 12, "m12", true};
  AnalyticsHit::RaceFinish(career, AnalyticsHit::RaceResultAnalytics{2, 61.5f}, {{MissionParameter::Stars, 3}}, "forest_2");
  Drain();
  // Each race hit raises a common event and then one for its mode. A career finish adds its
  // outcome, here a failure because the place is 2, and FrameTime comes last.
  EXPECT_EQ(Names(), (std::vector<std::string>{"RaceStartCommon", "RaceStart__Qualifier", "RaceFinishCommon",
                                               "RaceFinish__Career", "CareerFinish__Failure", "FrameTime"}));
  auto& start = *backend->Received()[0].data;
  EXPECT_EQ(std::get<int32_t>(*start.Find("reputation")), 315);  // a number here
  EXPECT_EQ(std::get<std::string>(*start.Find("car_id")), "buggy");
  // A cached answer without a team gives the same -1 as having no answer at all.
  EXPECT_EQ(std::get<int32_t>(*start.Find("team_id")), -1);
  EXPECT_EQ(std::get<std::string>(*start.Find("game_mode")), "PvP");
  // A race without career data leaves the episode key out instead of sending a placeholder.
  EXPECT_EQ(start.Find("number_episode"), nullptr);
  auto* finish = Event("RaceFinish__Career");
  EXPECT_EQ(finish->value, 2.0);
  EXPECT_EQ(std::get<int32_t>(*finish->data->Find("position")), 2);
  EXPECT_EQ(std::get<int32_t>(*finish->data->Find("collected_stars")), 3);
  // The mission results hold only stars, and a missing one is sent as 0.
  EXPECT_EQ(std::get<int32_t>(*finish->data->Find("nitro_used")), 0);
  EXPECT_EQ(std::get<int32_t>(*finish->data->Find("number_career_total")), 12);
  auto* failure = Event("CareerFinish__Failure");
  // The value here is the career total, whereas RaceFinish__Career above carries the finishing
  // place.
  EXPECT_EQ(failure->value, 12.0);
  EXPECT_EQ(failure->text, "m12");
  std::vector<std::string> keys;
  for (auto& entry : Event("FrameTime")->data->Entries()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"track_name", "device_name", "gpu_name", "cpu_type", "cpu_core_count",
                                            "os_version", "average_frametime", "max_frametime", "average_gputime",
                                            "max_gputime", "frame_spikes", "graphics_settings"}));

  // A win of the episode's last mission adds the episode; no result is a failure with value 0.
  backend->ClearReceived();
  AnalyticsHit::RaceFinish(career, AnalyticsHit::RaceResultAnalytics{1, 58.0f}, {}, "forest_2");
  AnalyticsHit::RaceFinish(career, std::nullopt, {}, "forest_2");
  Drain();
  EXPECT_EQ(Names(), (std::vector<std::string>{"RaceFinishCommon", "RaceFinish__Career", "CareerFinish__Success",
                                               "EpisodeFinish__3", "FrameTime", "RaceFinishCommon",
                                               "RaceFinish__Career", "CareerFinish__Failure", "FrameTime"}));
  // The win raised five events, at indices 0 to 4, so index 5 is the RaceFinishCommon of the call
  // without a result.
  EXPECT_EQ(backend->Received()[5].value, 0.0);
  EXPECT_EQ(backend->Received()[5].data->Find("position"), nullptr);
}

TEST(ParameterSetsRounding, TwoDecimalsTiesToEven) {
  EXPECT_DOUBLE_EQ(AnalyticsParameters::RoundTwoDecimals(16.6666), 16.67);
  // 0.125 is exact in binary, so scaling by 100 gives a true tie at 12.5, which goes to the even
  // 12. Rounding halves up would give 0.13.
  EXPECT_DOUBLE_EQ(AnalyticsParameters::RoundTwoDecimals(0.125), 0.12);
  // The tie at 37.5 goes up, because 38 is the even neighbour.
  EXPECT_DOUBLE_EQ(AnalyticsParameters::RoundTwoDecimals(0.375), 0.38);
  EXPECT_DOUBLE_EQ(AnalyticsParameters::RoundTwoDecimals(3), 3);
}

}  // namespace
}  // namespace dravik
