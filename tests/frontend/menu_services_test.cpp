// The page stack's reports and the rating request: each opened page reaches analytics as one
// "MenuEntered" event carrying its id, and the marketing service's request opens the rating prompt.
#include <gtest/gtest.h>

#include <filesystem>

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/recording_backend.h"
#include "analytics/cache/analytics_cache.h"
#include "frontend/pages/menu_services.h"
#include "frontend/pages/page_ids.h"
#include "frontend_fixture.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik::testing {
namespace {

// Answers ready and allowed for every service, so consent is never the reason an event is absent
// from the back-end.
struct AllowAll final : IAnalyticsConsent {
  bool Ready() const override { return true; }
  bool Allowed(AnalyticsService) const override { return true; }
};
// Outlives the world, whose end flushes the back-ends, which read the plain preferences.
struct ConsentHolder {
  // The constructor body runs once prefs is built and the destructor body runs before it is
  // destroyed, so the pointer is registered only while prefs exists.
  ConsentHolder() { UsePreferences(&prefs); }
  ~ConsentHolder() { UsePreferences(nullptr); }
  AllowAll consent;
  Preferences prefs{std::filesystem::temp_directory_path() / "dravik_menu_services_prefs.json"};
};

// The order of the bases matters: ConsentHolder comes first, so it is built before FrontendTest
// and destroyed after it. Swapped, the preferences would be gone when the world ends.
class MenuServicesTest : public ConsentHolder, public FrontendTest {
 protected:
  MenuServicesTest() {
    AnalyticsCache::SetDataFolder({});
    AnalyticsCache::Reset();
    analytics = Object::Create("Analytics")->Add<AnalyticsManager>();
    // The manager takes ownership of the back-end; the fixture keeps a plain pointer just to read
    // what was received.
    backend = &static_cast<RecordingBackend&>(
        analytics->AddBackend(std::make_unique<RecordingBackend>(AnalyticsService::Engagement, analytics->Consent())));
    analytics->SetConsentSource(consent);
    analytics->SetStartGate([]() -> std::optional<std::string> { return std::string("player-1"); });
    manager->SetAnalytics(manager->Owner().Add<PageAnalytics>());
  }
  // Runs ten seconds in steps of 0.1 so queued events can reach the back-end, then keeps the page
  // ids in order of arrival. An event without text adds an empty string, so it still breaks a
  // comparison.
  std::vector<std::string> Entered() {
    StepSeconds(10, 0.1);
    std::vector<std::string> ids;
    for (auto& e : backend->Received())
      if (e.name == "MenuEntered") ids.push_back(e.text.value_or(""));
    return ids;
  }

  Ref<AnalyticsManager> analytics;
  RecordingBackend* backend = nullptr;
};

TEST_F(MenuServicesTest, EachPushReportsThePageOnce) {
  MakePage("POPUP_A", PageType::Popup);
  MakePage("FULL_B", PageType::Fullscreen);
  ASSERT_TRUE(manager->Push("POPUP_A"));
  ASSERT_TRUE(manager->Push("FULL_B"));
  EXPECT_EQ(Entered(), (std::vector<std::string>{"POPUP_A", "FULL_B"}));
}

TEST_F(MenuServicesTest, TheRatingRequestOpensTheTwoStagePrompt) {
  MakePage(std::string(PageIds::Overlay::TWOSTAGE_RATING), PageType::Popup);
  auto& host = MenuRatingPromptHost::Get();
  // The prompt below opens although this answer is false.
  EXPECT_FALSE(host.AllowMainPopups()) << "not in the main menu scene";
  host.PushRatingPrompt();
  Step();
  EXPECT_TRUE(manager->IsInStack({PageIds::Overlay::TWOSTAGE_RATING}));
}

}  // namespace
}  // namespace dravik::testing
