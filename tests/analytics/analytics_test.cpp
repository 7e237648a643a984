// Events through the manager to recording back-ends under consent; the local analytics files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "analytics/cache/analytics_cache.h"
#include "analytics/catalogue/analytics_hit.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/notifications/notification_manager.h"
#include "analytics/services/recording_backend.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "support/world_fixture.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

class TestConsent : public IAnalyticsConsent {
 public:
  bool ready = true;
  std::map<AnalyticsService, bool> allowed;
  bool Ready() const override { return ready; }
  bool Allowed(AnalyticsService s) const override { return allowed.contains(s) && allowed.at(s); }
};

std::vector<std::string> Names(const RecordingBackend& b) {
  std::vector<std::string> names;
  for (auto& e : b.Received()) names.push_back(e.name);
  return names;
}

// The consent source outlives the world, whose end flushes the back-ends.
struct ConsentHolder {
  TestConsent consent;
};

class AnalyticsTest : public ConsentHolder, public testing::WorldTest {
 protected:
  AnalyticsTest() {
    AnalyticsCache::SetDataFolder({});
    AnalyticsCache::Reset();
    auto object = Object::Create("Analytics");
    manager = object->Add<AnalyticsManager>();
    engagement = &static_cast<RecordingBackend&>(
        manager->AddBackend(std::make_unique<RecordingBackend>(AnalyticsService::Engagement, manager->Consent())));
    web = &static_cast<RecordingBackend&>(
        manager->AddBackend(std::make_unique<RecordingBackend>(AnalyticsService::WebAnalytics, manager->Consent())));
    manager->SetStartGate([this]() -> std::optional<std::string> {
      if (!gateOpen) return std::nullopt;
      return std::string("player-1");
    });
  }
  // Lets every back-end drain its queue at its pace.
  void Drain() { StepSeconds(10, 0.1); }

  Ref<AnalyticsManager> manager;
  RecordingBackend* engagement = nullptr;
  RecordingBackend* web = nullptr;
  bool gateOpen = true;
};

TEST_F(AnalyticsTest, NothingReachesABackEndWithoutConsent) {
  // The default source allows nothing, so the start report and every later event stay queued.
  Step();
  AnalyticsHit::EnterShop();
  Drain();
  EXPECT_TRUE(engagement->Received().empty());
  EXPECT_TRUE(web->Received().empty());
  EXPECT_EQ(engagement->Buffered(), 4u);  // AppStart, GPUName (an Android start), CurrentPlatform, EnterShop

  // Consent for one back-end: it delivers its whole queue in order; the other still gets nothing.
  consent.allowed[AnalyticsService::Engagement] = true;
  manager->SetConsentSource(consent);
  Drain();
  EXPECT_EQ(Names(*engagement), (std::vector<std::string>{"AppStart", "GPUName", "CurrentPlatform", "EnterShop"}));
  EXPECT_TRUE(web->Received().empty());

  // Withdrawn: the queue grows again; on quit a back-end that may not track drops it.
  consent.allowed[AnalyticsService::Engagement] = false;
  manager->ConsentsChanged();
  AnalyticsHit::EnterMenu("SHOP");
  Drain();
  EXPECT_EQ(engagement->Received().size(), 4u);
  manager->FlushAll();
  EXPECT_EQ(engagement->Received().size(), 4u);
  EXPECT_EQ(web->Received().size(), 0u);
  EXPECT_EQ(engagement->Buffered(), 0u);
}

TEST_F(AnalyticsTest, ConsentSourceIsCheckedAtDeliveryEvenBeforeTheChangeIsRaised) {
  consent.allowed[AnalyticsService::Engagement] = true;
  manager->SetConsentSource(consent);
  Drain();
  engagement->ClearReceived();
  // The flag is written but the change not yet raised: nothing may leave any more.
  consent.allowed[AnalyticsService::Engagement] = false;
  AnalyticsHit::EnterShop();
  Drain();
  EXPECT_TRUE(engagement->Received().empty());
}

TEST_F(AnalyticsTest, EventsBeforeTheStartStayQueuedAndLeaveInOrderOnePerCooldown) {
  gateOpen = false;
  consent.allowed[AnalyticsService::Engagement] = true;
  manager->SetConsentSource(consent);
  Step();
  AnalyticsHit::LoginFail(LoginMethod::Velmora, LoginSource::FTUE, "cancelled");
  Step(5);
  EXPECT_TRUE(engagement->Received().empty());
  gateOpen = true;
  // One frame of 0.05 s at a time: with a 0.2 s cooldown two deliveries are at least four frames apart.
  std::vector<uint64_t> frames;
  for (int i = 0; i < 60; ++i) {
    size_t before = engagement->Received().size();
    Step(1, 0.05);
    if (engagement->Received().size() > before) frames.push_back(world.Timing().frameCount);
    EXPECT_LE(engagement->Received().size(), before + 1);
  }
  EXPECT_EQ(Names(*engagement), (std::vector<std::string>{"LoginFailedVelmora", "LoginFailedCommon", "LoginEndVelmora",
                                                          "LoginEndCommon", "AppStart", "GPUName", "CurrentPlatform"}));
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 4u);
  auto& end = engagement->Received()[2];
  EXPECT_EQ(end.value, -1.0);
  EXPECT_EQ(end.text, "cancelled");
  // Common parameters first: the sixteen fallback keys, then the event's own.
  ASSERT_TRUE(end.data);
  EXPECT_EQ(end.data->Size(), 17u);
  EXPECT_EQ(end.data->Entries().front().key, "reputation");
  EXPECT_EQ(std::get<std::string>(*end.data->Find("source")), "FTUE");
}

TEST_F(AnalyticsTest, NoTokenOrKeyReachesAnEvent) {
  consent.allowed[AnalyticsService::Engagement] = true;
  manager->SetConsentSource(consent);
  const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U";
  AnalyticsParams extras;
  extras.Add("access_token", jwt).Add("refresh_token", "r1").Add("signing_key", "00ff").Add("level", int32_t{3});
  AnalyticsHit::FeatureUnlocked("Garage", ItemSource::Career, &extras);
  AnalyticsHit::LoginFail(LoginMethod::Velmora, LoginSource::FTUE, "refused token " + jwt + ".");
  AnalyticsHit::Exception("Authorization: Bearer abc.def.ghi at line 3", 7);
  manager->InventoryModified("SOFT_CURRENCY", -50, "");
  Drain();
  bool sawUnlock = false, sawCurrency = false;
  for (auto& e : engagement->Received()) {
    if (e.text) EXPECT_EQ(e.text->find("eyJ"), std::string::npos) << e.name;
    if (e.data)
      for (auto& p : e.data->Entries()) {
        EXPECT_EQ(p.key.find("token"), std::string::npos) << e.name;
        EXPECT_NE(p.key, "signing_key");
        if (auto* s = std::get_if<std::string>(&p.value)) {
          EXPECT_EQ(s->find("eyJ"), std::string::npos) << e.name;
          EXPECT_EQ(s->find("abc.def"), std::string::npos) << e.name;
        }
      }
    if (e.name == "Unlock_Feature_Garage") sawUnlock = e.data->Find("level") != nullptr;
    if (e.name == "CurrencyUsedSOFT_CURRENCY") {
      sawCurrency = true;
      EXPECT_EQ(e.value, 50.0);
      EXPECT_EQ(std::get<std::string>(*e.data->Find("source")), "Undefined");
    }
  }
  EXPECT_TRUE(sawUnlock);
  EXPECT_TRUE(sawCurrency);
}

TEST_F(AnalyticsTest, CatalogueNamesAndValues) {
  consent.allowed[AnalyticsService::Engagement] = true;
  manager->SetConsentSource(consent);
  Drain();
  engagement->ClearReceived();
  AnalyticsHit::FTUEProgress(std::string_view("D_PVP_FIRST"));
  AnalyticsHit::MatchmakingFinished(4, 2.5f, "buggy", {}, std::nullopt);
  AnalyticsHit::MatchmakingFailed("", 1, 3.0f);
  AnalyticsHit::NotificationsState(LoginSource::SettingsMenu, AnalyticsHit::NotificationPermission::DisabledFromDevice);
  AnalyticsHit::ZelvaStepSubmit(2, true, true);
  manager->InventoryModified("PERK", 5, "Career");  // not a tracked resource
  Drain();
  EXPECT_EQ(Names(*engagement),
            (std::vector<std::string>{"FTUEProgress__6__D_PvPFirst", "MatchmakingFinished", "MatchmakingCancelled",
                                      "NotificationsDisabledSoft", "ZelvaSuccess", "ZelvaSuccess__Jackpot"}));
  auto& mm = *engagement->Received()[1].data;
  EXPECT_EQ(std::get<int32_t>(*mm.Find("matchmake_rank_min")), INT32_MAX);
  EXPECT_EQ(std::get<int32_t>(*mm.Find("matchmake_rank_max")), INT32_MIN);
  EXPECT_EQ(std::get<int32_t>(*mm.Find("matchmake_rank_range")), 1);
  EXPECT_EQ(engagement->Received()[2].data->Find("error_message"), nullptr);

  // The events that carry the common player parameters, and the settings' reports.
  engagement->ClearReceived();
  manager->CustomizationGained("buggy", "flames", "DECAL");
  manager->CustomizationGained("buggy", "x", "NO_SUCH_TYPE");  // sends nothing
  AnalyticsHit::NotificationClicked({.type = "ThreeDaysNoPlay", .fireTime = "2026-12-01 10:00:00"}, true, 90);
  AnalyticsHit::SettingsLink()->ReportSetting("HeadCam", "true");
  AnalyticsHit::UserDataRequested();
  AnalyticsHit::UserDataDeleted();
  Drain();
  ASSERT_EQ(Names(*engagement), (std::vector<std::string>{"Gained__CUSTOMIZATION__DECAL", "NotificationOpen",
                                                          "SettingChanged", "UserDataRequested", "UserDataDeleted"}));
  for (auto& e : engagement->Received()) EXPECT_TRUE(e.data && e.data->Find("reputation")) << e.name;
  auto& gained = *engagement->Received()[0].data;
  EXPECT_EQ(std::get<std::string>(*gained.Find("customization_type")), "Decal");
  EXPECT_EQ(std::get<std::string>(*gained.Find("customization_id")), "flames");
  auto& opened = engagement->Received()[1];
  EXPECT_EQ(opened.value, 0.0);
  EXPECT_EQ(opened.text, "ThreeDaysNoPlay");
  EXPECT_EQ(std::get<int32_t>(*opened.data->Find("interaction_time")), 90);
  EXPECT_EQ(std::get<std::string>(*opened.data->Find("from_background")), "True");
  EXPECT_EQ(std::get<std::string>(*engagement->Received()[2].data->Find("setting_name")), "HeadCam");
}

// --- Local files ---

class AnalyticsFilesTest : public ::testing::Test {
 protected:
  AnalyticsFilesTest() {
    folder = std::filesystem::temp_directory_path() / ("dravik-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    AnalyticsCache::SetDataFolder(folder);
    AnalyticsCache::Reset();
  }
  ~AnalyticsFilesTest() override {
    AnalyticsCache::SetDataFolder({});
    AnalyticsCache::Reset();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(AnalyticsFilesTest, ListsSurviveARestartAndOneDamagedFileSparesTheOthers) {
  AnalyticsCache::Load();  // first run: no folder yet
  EXPECT_FALSE(std::filesystem::exists(AnalyticsCache::Folder()));
  AnalyticsHelper::SpecialOfferShown("offer.a");
  AnalyticsHelper::SpecialOfferShown("offer.a");  // already there: one entry
  EXPECT_TRUE(std::filesystem::exists(AnalyticsCache::Folder() / "sso"));
  SessionData session(AnalyticsHelper::UtcNow());
  session.End();
  AnalyticsHelper::SKAdHitSent("hit");
  AnalyticsHelper::SKAdHitSent("hit");
  AnalyticsHelper::SavePurchase("pack.small");
  AnalyticsHelper::SavePurchase("gems", 3);
  AnalyticsHelper::AdViewed("rewarded_fuel");

  AnalyticsCache::Reset();
  AnalyticsCache::Load();
  EXPECT_EQ(AnalyticsHelper::ShownSpecialOffers(), std::vector<std::string>{"offer.a"});
  ASSERT_EQ(AnalyticsHelper::GetSessionDatas().size(), 1u);
  EXPECT_EQ(AnalyticsHelper::GetSessionDatas()[0].Record(), session.Record());
  EXPECT_TRUE(AnalyticsHelper::IsSKAdHitSent("hit"));
  ASSERT_EQ(AnalyticsHelper::GetPurchases().size(), 2u);
  EXPECT_EQ(AnalyticsHelper::GetPurchases()[0].priceTier, -1);
  EXPECT_EQ(AnalyticsHelper::GetPurchases()[1].itemId, "gems");
  EXPECT_EQ(AnalyticsHelper::GetPurchases()[1].priceTier, 3);
  ASSERT_EQ(AnalyticsHelper::GetViewedAds().size(), 1u);
  EXPECT_EQ(AnalyticsHelper::GetViewedAds()[0].key, "rewarded_fuel");

  // Damage the sessions file in several ways: each time only that list is lost, with a logged error.
  auto sd = AnalyticsCache::Folder() / "sd";
  auto good = files::Read(sd).value();
  std::vector<std::string> damages = {"", "garbage", good.substr(0, good.size() / 2), good.substr(0, good.size() - 1)};
  std::string flipped = good;
  flipped[30] = static_cast<char>(0x7f);  // a length that runs past the end
  damages.push_back(flipped);
  for (auto& damaged : damages) {
    std::ofstream(sd, std::ios::binary | std::ios::trunc) << damaged;
    int errors = 0;
    Log::SetSink([&](LogLevel level, std::string_view, std::string_view) { errors += level == LogLevel::Error; });
    AnalyticsCache::Reset();
    AnalyticsCache::Load();
    Log::SetSink({});
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(AnalyticsHelper::GetSessionDatas().empty());
    EXPECT_EQ(AnalyticsHelper::ShownSpecialOffers().size(), 1u);
    EXPECT_TRUE(AnalyticsHelper::IsSKAdHitSent("hit"));
    EXPECT_EQ(AnalyticsHelper::GetPurchases().size(), 2u);
    EXPECT_EQ(AnalyticsHelper::GetViewedAds().size(), 1u);
  }

  // Clearing before any load writes five empty lists.
  AnalyticsCache::Reset();
  AnalyticsCache::ClearDatas();
  AnalyticsCache::Load();
  EXPECT_FALSE(AnalyticsHelper::IsSpecialOfferShown("offer.a"));
  for (auto* f : {"sso", "sd", "skad", "pd", "av"}) EXPECT_TRUE(std::filesystem::exists(AnalyticsCache::Folder() / f));
}

// A change made before the start task has read the files (an advert watched, an offer shown while
// the start still waits) joins what the files hold instead of writing its list anew.
TEST_F(AnalyticsFilesTest, AChangeBeforeTheLoadKeepsWhatTheFilesHold) {
  AnalyticsHelper::AdViewed("rewarded_fuel");
  AnalyticsHelper::SpecialOfferShown("offer.a");
  AnalyticsCache::Reset();  // the next run
  AnalyticsHelper::AdViewed("rewarded_tickets");
  AnalyticsHelper::SpecialOfferShown("offer.b");
  AnalyticsHelper::SpecialOfferShown("offer.a");  // known from the file: not added again
  AnalyticsCache::Load();  // the start task, later
  auto check = [] {
    ASSERT_EQ(AnalyticsHelper::GetViewedAds().size(), 2u);
    EXPECT_EQ(AnalyticsHelper::GetViewedAds()[0].key, "rewarded_fuel");
    EXPECT_EQ(AnalyticsHelper::GetViewedAds()[1].key, "rewarded_tickets");
    EXPECT_EQ(AnalyticsHelper::ShownSpecialOffers(), (std::vector<std::string>{"offer.a", "offer.b"}));
  };
  check();
  AnalyticsCache::Reset();  // and what the files now hold
  AnalyticsCache::Load();
  check();
}

TEST_F(AnalyticsFilesTest, AnUnwritableFolderIsLoggedAndTheGameGoesOn) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "analytics") << "a file where the folder should be";
  int errors = 0;
  Log::SetSink([&](LogLevel level, std::string_view, std::string_view) { errors += level == LogLevel::Error; });
  AnalyticsHelper::SpecialOfferShown("offer.b");
  Log::SetSink({});
  EXPECT_GE(errors, 1);
  EXPECT_TRUE(AnalyticsHelper::IsSpecialOfferShown("offer.b"));
}

}  // namespace
}  // namespace dravik
