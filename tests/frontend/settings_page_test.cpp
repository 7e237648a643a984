/*
 * Opens the real settings page on the page stack and works its controls by taps and list choices,
 * then checks what Settings holds, what survives a reload and what is reported to analytics. The
 * page reads the stored values when it is opened and writes each touch back at once. A language
 * that cannot be loaded goes through the confirmation page and leaves the active language alone.
 * Settings and its store are static, so the fixture points them at an empty folder and closes them
 * again after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "analytics/catalogue/analytics_hit.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/recording_backend.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/settings/settings_page.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend_fixture.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::testing {
namespace {
namespace fs = std::filesystem;

// Creates the confirmation page along with the settings page, because a failed change of language
// opens its dialog there.
class SettingsPageTest : public FrontendTest {
 protected:
  SettingsPageTest() {
    fs::remove_all(folder);
    // The store must be open before Settings::Load reads from it, and the folder was emptied
    // first, so each test starts with nothing stored.
    SecureStorage::Initialize(folder);
    Settings::Load();
    confirm = Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
    page = Page::Create<SettingsPage>({.id = std::string(PageIds::Overlay::SETTINGS), .type = PageType::Popup});
  }
  ~SettingsPageTest() override {
    // The store is shut before its folder is deleted, and Settings, which outlives the test, is
    // loaded again in between.
    SecureStorage::Shutdown();
    Settings::Load();
    fs::remove_all(folder);
  }
  // A missing control is reported by name, but EXPECT does not stop the test and the null
  // reference is still returned.
  Ref<Object> Control(const char* name) {
    auto o = page->Owner().FindDeep(name, false);
    EXPECT_TRUE(o) << name;
    return o;
  }
  fs::path folder = fs::temp_directory_path() / ("dravik_settings_page_" + std::to_string(::getpid()));
  Ref<ConfirmationPage> confirm;
  Ref<SettingsPage> page;
};

TEST_F(SettingsPageTest, SwitchesAndListsShowTheStoredValuesAndStoreEachTouch) {
  // The fixture has already created the page, so these values can appear on it only if it reads
  // them as it opens.
  Settings::SetInvertDrift(true);
  Settings::SetPerformancePreset(Settings::Performance::BatterySaver);
  Settings::SetQuality(Settings::Quality::High, false);
  manager->Push(PageIds::Overlay::SETTINGS);
  EXPECT_TRUE(page->Owner().FindDeep("InvertDrift")->Get<ToggleWidget>()->IsOn());
  EXPECT_TRUE(page->MusicSwitch()->IsOn());
  // The lists hold positions, not enum values: battery saver is the second of the two presets,
  // hence 1, and high is the third quality, hence 2.
  EXPECT_EQ(page->PerformanceList()->Value(), 1);
  EXPECT_EQ(page->Owner().FindDeep("Quality")->Get<ui::Dropdown>()->Value(), 2);
  // A 60 Hz display offers 60 and 30 only; options are the localised texts of their keys.
  EXPECT_EQ(page->PerformanceList()->options.size(), 2u);
  EXPECT_EQ(page->LanguageList()->options.size(), LocalizationHelper::SUPPORTED_LANGUAGES().size());

  Tap(CentreOf(Control("Music")));
  EXPECT_FALSE(Settings::MusicEnabled());
  Tap(CentreOf(Control("Landscape")));
  EXPECT_TRUE(Settings::LandscapeRacing());
  // Setting the list's value counts as a choice by the player and is stored like a tap; position 0
  // is Low.
  page->Owner().FindDeep("Quality")->Get<ui::Dropdown>()->SetValue(0);
  EXPECT_EQ(Settings::GfxQuality(), Settings::Quality::Low);

  Settings::Load();  // as at the next start
  EXPECT_FALSE(Settings::MusicEnabled());
  EXPECT_TRUE(Settings::LandscapeRacing());
  EXPECT_EQ(Settings::GfxQuality(), Settings::Quality::Low);

  Tap(CentreOf(Control("Close")));
  EXPECT_EQ(manager->Depth(), 0);
  manager->Push(PageIds::Overlay::SETTINGS);
  Back();
  EXPECT_EQ(manager->Depth(), 0) << "back closes the page";
}

TEST_F(SettingsPageTest, AnUnsetQualityShowsTheLevelInEffectAndChoosingLowStoresIt) {
  // The steps below mean something only while no quality has ever been stored, so the test stops
  // here otherwise.
  ASSERT_EQ(Settings::GfxQuality(), Settings::Quality::NotSet);
  manager->Push(PageIds::Overlay::SETTINGS);
  auto list = page->Owner().FindDeep("Quality")->Get<ui::Dropdown>();
  EXPECT_EQ(list->Value(), 2) << "unset runs at high detail, and says so";
  // The list stands at 2, so picking 0 is a real change and stores Low in place of NotSet.
  list->SetValue(0);
  EXPECT_EQ(Settings::GfxQuality(), Settings::Quality::Low);
}

TEST_F(SettingsPageTest, ALanguageThatFailsToLoadPutsTheListBackAfterTheDialog) {
  manager->Push(PageIds::Overlay::SETTINGS);
  int active = page->CurrentLanguage();
  ASSERT_GE(active, 0);
  page->LanguageList()->SetValue(active);  // the active one: nothing happens
  EXPECT_EQ(manager->Depth(), 1);

  // Any position but the active one will do: 1 if the first language is active, otherwise 0.
  int other = active == 0 ? 1 : 0;
  page->LanguageList()->SetValue(other);  // no table source: the load fails
  // Depth 2 is the settings page with the dialog on top of it. The language in effect has not
  // changed, and the list is checked only once the dialog is gone.
  ASSERT_EQ(manager->Depth(), 2);
  EXPECT_TRUE(manager->IsInStack({PageIds::Popup::CONFIRMATION}));
  EXPECT_EQ(page->CurrentLanguage(), active);
  // The dialog may show its button under either name, so Second is taken where it exists and First
  // otherwise.
  Tap(CentreOf(confirm->Owner().FindDeep("Second", false) ? confirm->Owner().FindDeep("Second", false)
                                                           : confirm->Owner().FindDeep("First", false)));
  EXPECT_EQ(manager->Depth(), 1);
  EXPECT_EQ(page->LanguageList()->Value(), active);
  EXPECT_EQ(page->CurrentLanguage(), active);
}

// Consent that is ready from the start and allows every service, so that no event is held back or
// dropped for lack of it.
class AllowAll : public IAnalyticsConsent {
 public:
  bool Ready() const override { return true; }
  bool Allowed(AnalyticsService) const override { return true; }
};

TEST_F(SettingsPageTest, EachChangeOnThePageIsReportedAsASettingChange) {
  static AllowAll consent;  // outlives the world, whose end flushes the back-ends
  auto analytics = Object::Create("Analytics")->Add<AnalyticsManager>();
  analytics->SetConsentSource(consent);
  // The manager owns the back-end and hands back a reference to it. The cast holds because the
  // object was made as a RecordingBackend on the same line, and the reference is valid only until
  // the manager is destroyed.
  auto& recorder = static_cast<RecordingBackend&>(
      analytics->AddBackend(std::make_unique<RecordingBackend>(AnalyticsService::Engagement, consent)));
  analytics->SetStartGate([]() -> std::optional<std::string> { return std::string("p1"); });
  // The link is in place before the page opens and is touched, so that the first change is already
  // reported.
  Settings::Plug(nullptr, AnalyticsHit::SettingsLink(), nullptr, nullptr);
  manager->Push(PageIds::Overlay::SETTINGS);
  Step();
  Tap(CentreOf(Control("Music")));
  Tap(CentreOf(Control("Notifications")));
  Tap(CentreOf(Control("InvertDrift")));
  page->Owner().FindDeep("Quality")->Get<ui::Dropdown>()->SetValue(0);
  // Events pass through the manager before they reach the recorder, so time has to run before the
  // recorder is read.
  StepSeconds(10, 0.1);
  // Settings outlives this test, so the link is removed before the analytics manager it reports to
  // is destroyed.
  Settings::Plug(nullptr, nullptr, nullptr, nullptr);
  std::vector<std::string> reported;
  // Other events may arrive as well, so only setting changes are kept. Both fields must be
  // strings, since std::get throws on another type: switches arrive as "true" or "false" and the
  // quality by its name, in the order of the touches.
  for (auto& e : recorder.Received())
    if (e.name == "SettingChanged")
      reported.push_back(std::get<std::string>(*e.data->Find("setting_name")) + "=" +
                         std::get<std::string>(*e.data->Find("setting_value")));
  EXPECT_EQ(reported, (std::vector<std::string>{"MusicEnabled=false", "NotificationsEnabled=false",
                                                "InvertDrift=true", "GraphicsChanged=Low"}));
  Object::Destroy(analytics->OwnerRef());
  Step();
}

}  // namespace
}  // namespace dravik::testing
