// Local notifications: seven come-back reminders at each trip to the background, all cancelled on
// return, nothing while notifications are not enabled, and an opened notification reported once;
// a tank that is not full is reminded at the second it will be.
#include <gtest/gtest.h>
#include <unistd.h>

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/notifications/notification_manager.h"
#include "analytics/services/engagement_wrapper.h"
#include "analytics/services/mobile_analytics_wrapper.h"
#include "online/connection_manager.h"
#include "platform/local_notifications.h"
#include "support/sample_tables.h"
#include "support/world_fixture.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"
#include "data/player/player_identity.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

class NotificationsTest : public testing::WorldTest {
 protected:
  NotificationsTest() {
    UsePreferences(&prefs);
    Settings::SetConnectionModeChosen(true);
    Object::Create("Online")->Add<ConnectionManager>()->SetForceOffline(false);
    auto data = Object::Create("Data")->Add<DataManager>();
    EXPECT_TRUE(data->LoadTexts(testing::SampleTables()));
    manager = Object::Create("Notifications")->Add<NotificationManager>(platform, [this] { return now; });
    Step();
  }
  ~NotificationsTest() override {
    Settings::SetConnectionModeChosen(false);
    UsePreferences(nullptr);
    fs::remove(file);
  }
  fs::path file = fs::temp_directory_path() / ("dravik_notes_" + std::to_string(::getpid()) + ".json");
  Preferences prefs{file};
  DesktopNotifications platform;
  double now = 1'800'000'000;
  Ref<NotificationManager> manager;
};

TEST_F(NotificationsTest, NothingIsScheduledUnlessEnabled) {
  for (auto state : {NotificationPermissionState::Undefined, NotificationPermissionState::DisabledFromDevice,
                     NotificationPermissionState::DisabledFromClient}) {
    manager->SetStoredPermissionState(state);
    manager->SetLocalNotification(NotificationType::OneDayNoPlay, 86400);
    EXPECT_TRUE(platform.Pending().empty());
  }
}

TEST_F(NotificationsTest, RemindersAtEachTripToTheBackgroundAndNoneAfterReturning) {
  manager->SetStoredPermissionState(NotificationPermissionState::Enabled);
  // As initialisation leaves it (the wait for the analytics back-ends aside).
  manager->SetLocalNotification(NotificationType::OneDayNoPlay, 20);  // 30 s or less: nothing
  EXPECT_TRUE(platform.Sent().empty());
  struct Reminder {
    NotificationType type;
    int id, days;
  };
  std::vector<Reminder> expected = {{NotificationType::OneDayNoPlay, 1, 1},       {NotificationType::ThreeDaysNoPlay, 2, 3},
                                    {NotificationType::SevenDaysNoPlay, 11, 7},   {NotificationType::FourteenDaysNoPlay, 12, 14},
                                    {NotificationType::ThirtyDaysNoPlay, 3, 30},  {NotificationType::SixtyDaysNoPlay, 4, 60},
                                    {NotificationType::NinetyDaysNoPlay, 5, 90}};
  for (int trip = 0; trip < 2; ++trip) {
    for (auto r : expected) manager->SetLocalNotification(r.type, static_cast<float>(r.days) * 86400.f);
    ASSERT_EQ(platform.Pending().size(), 7u);  // a second trip replaces, never adds
    for (auto r : expected) {
      auto& n = platform.Pending().at(r.id);
      EXPECT_EQ(n.fireAfterSeconds, r.days * 86400.0);
      EXPECT_EQ(n.smallIcon, "app_icon");
      EXPECT_EQ(n.channel, "default_channel");
      EXPECT_NE(n.intentData.find(std::string(NotificationTypeName(r.type))), std::string::npos);
    }
  }
  EXPECT_EQ(prefs.GetInt("ActiveNotifications"), (1 << 1) | (1 << 2) | (1 << 11) | (1 << 12) | (1 << 3) | (1 << 4) | (1 << 5));
  manager->CancelAllLocalNotifications();
  EXPECT_TRUE(platform.Pending().empty());
  EXPECT_EQ(prefs.GetInt("ActiveNotifications"), 0);
}

TEST_F(NotificationsTest, TogglingToTheStoredStateChangesNothing) {
  manager->SetStoredPermissionState(NotificationPermissionState::DisabledFromClient);
  manager->OnToggleNotifications(false);
  Step(2);
  EXPECT_EQ(manager->PermissionState(), NotificationPermissionState::DisabledFromClient);
  manager->OnToggleNotifications(true);
  Step(2);
  EXPECT_EQ(manager->PermissionState(), NotificationPermissionState::Enabled);
  EXPECT_TRUE(platform.Initialized());
  EXPECT_EQ(platform.Channels().size(), 1u);
  EXPECT_EQ(platform.Channels()[0].id, "default_channel");
}

class AllowAll : public IAnalyticsConsent {
 public:
  bool Ready() const override { return true; }
  bool Allowed(AnalyticsService) const override { return true; }
};

TEST_F(NotificationsTest, EnablingStartsPushMessagingOnceTheMobileBackEndIsReady) {
  static AllowAll consent;  // outlives the world, whose end flushes the back-ends
  DesktopEngagementSdk engagementSdk;
  DesktopMobileAnalyticsSdk mobileSdk;
  auto analytics = Object::Create("Analytics")->Add<AnalyticsManager>();
  analytics->SetConsentSource(consent);
  analytics->AddBackend(std::make_unique<EngagementWrapper>(engagementSdk, AnalyticsSettings{}, "1.0", consent));
  analytics->AddBackend(std::make_unique<MobileAnalyticsWrapper>(mobileSdk, consent));
  bool playerKnown = false;
  analytics->SetStartGate([&]() -> std::optional<std::string> {
    if (!playerKnown) return std::nullopt;
    return std::string("p1");
  });
  manager->OnToggleNotifications(true);
  Step(3);
  EXPECT_TRUE(manager->Initialized());
  EXPECT_FALSE(mobileSdk.MessagingSubscribed()) << "the back-end has not started yet";
  playerKnown = true;
  Step(3);
  EXPECT_TRUE(mobileSdk.MessagingSubscribed());
  EXPECT_EQ(mobileSdk.Subscriptions(), 1);
  EXPECT_EQ(engagementSdk.RemoteRegistrations(), 0);  // that is the iOS build's step
  Object::Destroy(analytics->OwnerRef());
  Step();
}

// Each trip to the background also reads the selected car's tank from the player's identity (here
// from the cache, as the call answers) at the server's time; a tank short of full is reminded when it
// will be full, and returning cancels that with the rest.
TEST_F(NotificationsTest, ATankShortOfFullIsRemindedWhenItWillBeFull) {
  static AllowAll consent;
  auto secure = fs::temp_directory_path() / ("dravik_notes_secure_" + std::to_string(::getpid()));
  SecureStorage::Initialize(secure);
  DesktopEngagementSdk engagementSdk;
  DesktopMobileAnalyticsSdk mobileSdk;
  auto analytics = Object::Create("Analytics")->Add<AnalyticsManager>();
  analytics->SetConsentSource(consent);
  analytics->AddBackend(std::make_unique<EngagementWrapper>(engagementSdk, AnalyticsSettings{}, "1.0", consent));
  analytics->AddBackend(std::make_unique<MobileAnalyticsWrapper>(mobileSdk, consent));
  analytics->SetStartGate([]() -> std::optional<std::string> { return std::string("p1"); });
  manager->OnToggleNotifications(true);
  Step(3);
  ASSERT_TRUE(manager->Initialized());
  ASSERT_TRUE(Settings::IsReady());

  auto connection = ConnectionManager::Instance();
  PlayerIdentity player;
  player.selectedCarID = "buggy";
  DataCarState car;
  car.id = "buggy";
  // 2 of 5 at epoch 1000, one more every 600 s: at 1650 it holds 3, gets 4 at 2200 and 5 at 2800.
  car.fuel = {.id = "fuel", .value = 2, .generatedMax = 5, .epoch = 1000, .generatedValue = 1, .interval = 600};
  player.unlockedCars.push_back(car);
  connection->SetCache(player);
  connection->SetServerBackedTimestamp(1650);
  manager->SetNotifications(false);
  Step(3);
  auto fuel = platform.Pending().find(static_cast<int>(NotificationType::FuelFilled));
  ASSERT_NE(fuel, platform.Pending().end());
  EXPECT_NEAR(fuel->second.fireAfterSeconds, 2800 - 1650, 1);
  EXPECT_EQ(platform.Pending().size(), 8u);  // with the seven come-back reminders
  EXPECT_TRUE(manager->IsNotificationActive(NotificationType::FuelFilled));
  manager->SetNotifications(true);
  EXPECT_TRUE(platform.Pending().empty());

  // Full by then: no fuel reminder.
  connection->SetServerBackedTimestamp(2900);
  manager->SetNotifications(false);
  Step(3);
  EXPECT_EQ(platform.Pending().size(), 7u);
  EXPECT_FALSE(platform.Pending().contains(static_cast<int>(NotificationType::FuelFilled)));
  manager->SetNotifications(true);

  Object::Destroy(analytics->OwnerRef());
  Step();
  SecureStorage::Shutdown();
  fs::remove_all(secure);
}

}  // namespace
}  // namespace dravik
