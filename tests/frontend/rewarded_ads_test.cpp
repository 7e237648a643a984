/*
 * Runs the rewarded video flow from request to result code against the desktop advert service. A
 * request shows an advert behind the busy indicator, and its caller gets one code when the advert
 * closes or, after a failure, when the dialog about it closes. Other tests follow availability
 * from the service to the handlers of each placement, and the advert state that the settings page
 * prints in a development build. Preferences, settings, consent and platform options are global,
 * so they are set up in order before the manager is created and put back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "analytics/consent/consent_management_helper.h"
#include "frontend/ads/rewarded_ad_manager.h"
#include "analytics/dispatch/analytics_parameters.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/settings/settings_page.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend_fixture.h"
#include "online/connection_manager.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::testing {
namespace {

// Holds what the advert manager works with: an online connection, ready consent, a dialog page and
// the advert service, whose behaviour the tests script through sdk.
class RewardedAdsTest : public FrontendTest {
 protected:
  RewardedAdsTest() {
    // Tests of one process share this folder, so what the previous one stored has to go before
    // anything is opened in it.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    prefs = std::make_unique<Preferences>(folder / "preferences.json");
    UsePreferences(prefs.get());
    // The secure store is opened before Settings::Load, so that the settings are read from this
    // test's empty folder.
    SecureStorage::Initialize(folder / "secure");
    Settings::Load();
    // Consent state is static, so it is cleared before the start as well as in the destructor.
    ConsentManagementHelper::ResetForTests();
    connection = Object::Create("Connection")->Add<ConnectionManager>();
    connection->SetForceOffline(false);
    ConsentManagementHelper::OnGameStart();  // no banner to show: consent is ready
    // A failed video opens its dialog on this page. One test destroys it to reach the path without
    // a dialog.
    confirm = Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
    FullscreenBusyIndicator::Create();
    ads = RewardedAdManager::Create(sdk, "testkey01");
    Step(2);
  }
  // The members are still alive while this body runs, so the manager is destroyed before the sdk
  // it was created with. An advert left showing is closed first.
  ~RewardedAdsTest() override {
    sdk.CloseAdvert();
    Object::Destroy(ads->OwnerRef());
    Step();
    ConsentManagementHelper::ResetForTests();
    SecureStorage::Shutdown();
    Settings::Load();
    // UsePreferences was given a raw pointer, so it is taken back here, before the unique_ptr
    // frees the object.
    UsePreferences(nullptr);
    std::filesystem::remove_all(folder);
  }
  // Asks for a video and records each code it delivers.
  void Show(std::vector<int>& codes) {
    // The code may arrive long after this call has returned, and the callback holds the vector by
    // reference, so the vector must live until the video is over.
    RewardedAdManager::DisplayRewardedVideo(AdLocation::OutOfFuel, AdPlacement::OUT_OF_FUEL_PROMPT,
                                            [&codes](int code) { codes.push_back(code); });
  }

  // The process id keeps test programs that run side by side out of each other's folder.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dravik_rewarded_ads_" + std::to_string(::getpid()));
  std::unique_ptr<Preferences> prefs;
  DesktopRewardedVideoSdk sdk;
  Ref<ConnectionManager> connection;
  Ref<ConfirmationPage> confirm;
  Ref<RewardedAdManager> ads;
};

TEST_F(RewardedAdsTest, WatchedGivesSuccessAndAnEarlyCloseGivesClosedEarlyWithoutADialog) {
  EXPECT_TRUE(RewardedAdManager::IsInitialized());
  EXPECT_EQ(sdk.Recorded().appKey, "testkey01");

  std::vector<int> codes;
  Show(codes);
  ASSERT_TRUE(sdk.AdvertShowing());
  EXPECT_TRUE(RewardedAdManager::HasActiveVideo());
  EXPECT_TRUE(FullscreenBusyIndicator::Enabled());
  // The refused request gets its code at once, into a vector of its own, so it cannot be confused
  // with the code of the first.
  std::vector<int> second;
  Show(second);
  EXPECT_EQ(second, std::vector<int>{AdResultCode::AlreadyPlaying}) << "a second request meanwhile";
  EXPECT_TRUE(sdk.AdvertShowing()) << "and the first goes on";
  // No time has passed since the advert opened, so closing it now comes before the reward.
  sdk.CloseAdvert();
  EXPECT_EQ(codes, std::vector<int>{AdResultCode::ClosedEarly});
  EXPECT_EQ(manager->Depth(), 0) << "no dialog for an early close";
  EXPECT_FALSE(FullscreenBusyIndicator::Enabled());
  EXPECT_FALSE(RewardedAdManager::HasActiveVideo());

  codes.clear();
  Show(codes);
  // Half a second more than the advert's length makes sure the reward has been given. Success
  // needs both steps, the reward and then the close, and the close is what delivers the code.
  StepSeconds(DesktopRewardedVideoSdk::ADVERT_SECONDS + 0.5);
  EXPECT_TRUE(codes.empty()) << "the reward alone finishes nothing";
  sdk.CloseAdvert();
  EXPECT_EQ(codes, std::vector<int>{AdResultCode::Success});

  // Events of no video of ours change nothing.
  sdk.onAdRewarded.Invoke({"OutOfFuelPrompt", "Fuel", 1});
  sdk.onAdClosed.Invoke();
  sdk.onAdShowFailed.Invoke(500, "stray");
  // The size is still 1 from the Success above: none of the three stray events reached the old
  // callback, and the stray failure opened no dialog either.
  EXPECT_EQ(codes.size(), 1u);
  EXPECT_EQ(manager->Depth(), 0);
}

TEST_F(RewardedAdsTest, AFailedVideoDeliversItsCodeOnceHoweverTheDialogCloses) {
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  // The dialog's own button, the back action and a cleared page stack are separate ways out, and
  // each of them has to release the waiting code.
  std::vector<Case> cases{
      {"button", [this] { Tap(CentreOf(confirm->Owner().FindDeep("Second", false))); }},
      {"back", [this] { Back(); }},
      {"cleared stack", [this] { manager->Clear(); }},
  };
  for (auto& c : cases) {
    // The failure is set for the next show alone, so each round arms it again. The codes also
    // start empty in each round, so a code delivered twice would show as two entries.
    sdk.FailNextShow(777, "network said no");
    std::vector<int> codes;
    Show(codes);
    ASSERT_EQ(manager->OpenPages(), std::vector<std::string>{"POPUP_CONFIRMATION"}) << c.how;
    EXPECT_TRUE(codes.empty()) << c.how << ": the code waits for the dialog";
    c.close();
    EXPECT_EQ(codes, std::vector<int>{777}) << c.how;
    EXPECT_EQ(manager->Depth(), 0) << c.how;
    EXPECT_FALSE(FullscreenBusyIndicator::Enabled()) << c.how;
  }
  // With no dialog to open the caller still hears the code.
  Object::Destroy(confirm->OwnerRef());
  Step();
  // A capped placement fails without an advert. With the page gone the code arrives before Show
  // returns, where the 777 above had to wait for a dialog.
  sdk.SetCapped(AdPlacement::OUT_OF_FUEL_PROMPT, true);
  std::vector<int> codes;
  Show(codes);
  EXPECT_EQ(codes, std::vector<int>{AdResultCode::Capped});
}

TEST_F(RewardedAdsTest, AvailabilityReachesEachPlacementOnceRegisteredAndAsksTheServiceOnConsentChanges) {
  // This object only serves as the owner the handlers are bound to, and its pointer is what they
  // are unregistered by.
  auto owner = Object::Create("Owner")->Add<RecordingTabs>();
  std::vector<bool> fuel, gift;
  // The handler is kept in a variable so that the very same one can be registered twice.
  auto onFuel = Bind(owner.Get(), [&](bool v) { fuel.push_back(v); });
  RewardedAdManager::RegisterAvailabilityHandler(AdPlacement::OUT_OF_FUEL_PROMPT, onFuel);
  RewardedAdManager::RegisterAvailabilityHandler(AdPlacement::OUT_OF_FUEL_PROMPT, onFuel);
  // The cap is set before the handler is registered, because registering reports the current state
  // at once and that first report must already be false.
  sdk.SetCapped(AdPlacement::DAILY_GIFT, true);
  RewardedAdManager::RegisterAvailabilityHandler(AdPlacement::DAILY_GIFT,
                                                 Bind(owner.Get(), [&](bool v) { gift.push_back(v); }));
  EXPECT_EQ(fuel, std::vector<bool>{true}) << "registered once, called once";
  EXPECT_EQ(gift, std::vector<bool>{false});

  // Each change calls every registered handler, even one whose answer stays the same: fuel hears
  // false then true, while gift hears false twice more.
  sdk.SetAvailable(false);
  sdk.SetAvailable(true);
  EXPECT_EQ(fuel, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(gift, (std::vector<bool>{false, false, false})) << "a capped placement stays unavailable";

  // A consent change reports what the service has, not merely that consent is given.
  sdk.SetAvailable(false);
  // Clearing comes after the service went unavailable, so the single false below can only come
  // from the consent change.
  fuel.clear();
  ConsentManagementHelper::onConsentsChanged.Invoke();
  EXPECT_EQ(fuel, std::vector<bool>{false});
  // The first set-up came from creating the manager. The check is a lower bound, so further
  // set-ups do not break it.
  EXPECT_GE(sdk.Recorded().initCount, 2) << "set up again on the change";

  RewardedAdManager::UnregisterAvailabilityHandler(AdPlacement::OUT_OF_FUEL_PROMPT, owner.Get());
  sdk.SetAvailable(true);
  EXPECT_EQ(fuel, std::vector<bool>{false}) << "no longer told";
}

TEST_F(RewardedAdsTest, TheSettingsPageOfADevelopmentBuildNamesTheDeviceAndTheAdvertsState) {
  auto settings = Page::Create<SettingsPage>({.id = std::string(PageIds::Overlay::SETTINGS), .type = PageType::Popup});
  // A label that is not visible reads as "hidden", so shown and hidden states compare as plain
  // strings. It has to be read while the page is open, since a closed page hides it too.
  auto devInfo = [&] {
    auto label = settings->Owner().FindDeep("DevInfo");
    EXPECT_TRUE(label);
    return label && label->ActiveInHierarchy() ? label->Get<ui::Text>()->GetText() : std::string("hidden");
  };
  DeviceInfo device;
  device.model = "Pixel 7";
  device.gpuName = "Mali-G710";
  AnalyticsParameters::SetDevice(device);

  LaunchOptions development;
  development.flavor = Flavor::Development;
  // The build flavour, the device and the caps are all in place before the page is pushed, and the
  // page is popped and pushed again for each later state.
  PlatformHelper::Initialize(development);
  sdk.SetAvailable(true);
  sdk.SetCapped(AdPlacement::DAILY_GIFT, true);
  sdk.SetCapped(AdPlacement::DAILY_DEAL, true);
  manager->Push(PageIds::Overlay::SETTINGS);
  // No static data yet: no preset can be named.
  EXPECT_EQ(devInfo(), "Model:Pixel 7\nGPU:Mali-G710 [NOT_LOADED]\nVideo Ad Available: True\n"
                       "Capped Placements:[ ShopDailyGift ShopDailyDeal ]\n");
  manager->Pop(PageIds::Overlay::SETTINGS);
  sdk.SetAvailable(false);
  sdk.SetCapped(AdPlacement::DAILY_GIFT, false);
  sdk.SetCapped(AdPlacement::DAILY_DEAL, false);
  manager->Push(PageIds::Overlay::SETTINGS);
  // Only the last two lines of the text matter here, so they are searched for. An empty list keeps
  // its brackets, with one space between them.
  EXPECT_NE(devInfo().find("Video Ad Available: False\nCapped Placements:[ ]\n"), std::string::npos) << devInfo();
  manager->Pop(PageIds::Overlay::SETTINGS);

  // A player build shows none of it.
  PlatformHelper::Initialize(LaunchOptions{});
  manager->Push(PageIds::Overlay::SETTINGS);
  EXPECT_EQ(devInfo(), "hidden");
  // The device description is static, so it is emptied for the tests that follow.
  AnalyticsParameters::SetDevice({});
}

}  // namespace
}  // namespace dravik::testing
