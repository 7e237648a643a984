// The wrong-way drift offer: once, at the fifth wrong swipe, and never a race left paused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/ui/selectable.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "race/session/drift_invert_helper.h"
#include "race/session/race_seams.h"
#include "support/world_fixture.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::testing {
namespace {

class RecordingPause final : public RacePause {
 public:
  void PauseGame(bool pause, const std::string& source) override { calls.push_back({pause, source}); }
  bool GamePaused() const override { return !calls.empty() && calls.back().first; }
  std::vector<std::pair<bool, std::string>> calls;
};

class DriftInvertTest : public WorldTest {
 protected:
  ~DriftInvertTest() override {
    Settings::Plug(nullptr, nullptr, nullptr, nullptr);
    if (stored) {
      UsePreferences(nullptr);
      SecureStorage::Shutdown();
      Settings::Load();
      std::filesystem::remove_all(root);
    }
  }
  // The settings stored in a folder of their own and wired to the race, as the game starts them.
  void UseSettings() {
    std::filesystem::remove_all(root);
    SecureStorage::Initialize(root);
    // The signs read the chosen language, which is a plain preference.
    prefs = std::make_unique<Preferences>(root / "preferences.json");
    UsePreferences(prefs.get());
    Settings::Load();
    Settings::Plug(nullptr, nullptr, DriftInvertHelper::SettingsLink(), nullptr);
    stored = true;
  }

  std::filesystem::path root = std::filesystem::temp_directory_path() / ("drift_invert_" + std::to_string(getpid()));
  bool stored = false;
  std::unique_ptr<Preferences> prefs;
};

TEST_F(DriftInvertTest, TheFifthWrongSwipeMakesTheOfferOnce) {
  RecordingPause pause;
  RacePause::SetCurrent(&pause);
  auto helper = Object::Create("Helper")->Add<DriftInvertHelper>();
  for (int i = 0; i < 4; ++i) helper->RecordInvalidSwipe();
  EXPECT_TRUE(pause.calls.empty());
  EXPECT_FALSE(helper->InvertQueryDone());
  helper->RecordInvalidSwipe();
  EXPECT_TRUE(helper->InvertQueryDone());
  ASSERT_FALSE(pause.calls.empty());
  EXPECT_EQ(pause.calls.front(), (std::pair<bool, std::string>{true, "DriftInvertHelper"}));
  EXPECT_FALSE(pause.GamePaused()) << "without a page stack the pause is released at once";
  auto made = pause.calls.size();
  for (int i = 0; i < 5; ++i) helper->RecordInvalidSwipe();
  EXPECT_EQ(pause.calls.size(), made);
  EXPECT_EQ(helper->InvalidSwipes(), 10);
  RacePause::SetCurrent(nullptr);
}

// The offer asked in the page stack: yes flips the setting and the hints follow it; the back key
// answers "no" and gives the race back.
TEST_F(DriftInvertTest, TheAnswerFlipsTheSettingTheHintsFollowAndNoWayLeavesTheRacePaused) {
  UseSettings();
  LocalizationHelper::LoadTable(Language::English,
                                "TUTORIAL_DESC_CORNER1_LINE2_V2,First: {0}\nTUTORIAL_DESC_CORNER2_LINE2_V2,Second: {0}\n"
                                "FEEDBACK_WRONG_DRIFT_LINE_2_LEFT,left\nFEEDBACK_WRONG_DRIFT_LINE_2_RIGHT,right\n");
  RecordingPause pause;
  RacePause::SetCurrent(&pause);
  auto pages = Object::Create("Pages")->Add<PageManager>();
  auto confirm =
      Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
  auto left = Object::Create("Left")->Add<TextLocalized3D>();
  auto right = Object::Create("Right")->Add<TextLocalized3D>();
  Settings::SetInvertDrift(true);
  auto helper = Object::Create("Helper")->Add<DriftInvertHelper>();
  helper->SetTexts(left, right);
  helper->RefreshTexts();
  EXPECT_EQ(left->LocalizedString(), "First: right") << "inverted: the left corner wants a right swipe";
  EXPECT_EQ(right->LocalizedString(), "Second: left");
  // Without letter models for the language, the flat label in the text's box is what shows.
  auto label = left->TextComponent()->FallbackComponent();
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->Owner().ActiveInHierarchy());
  EXPECT_EQ(label->TextComponent()->Text(), "First: right");

  for (int i = 0; i < 5; ++i) helper->RecordInvalidSwipe();
  ASSERT_EQ(pages->OpenPages(), (std::vector<std::string>{"POPUP_CONFIRMATION"}));
  EXPECT_TRUE(pause.GamePaused());
  confirm->Owner().FindDeep("First", false)->Get<ui::Button>()->Press();
  EXPECT_FALSE(Settings::InvertDrift()) << "yes turns an inverted drift back";
  EXPECT_EQ(left->LocalizedString(), "First: left");
  EXPECT_EQ(right->LocalizedString(), "Second: right");
  EXPECT_FALSE(pause.GamePaused());
  EXPECT_TRUE(pages->OpenPages().empty());

  // A toggle elsewhere (the pause menu) swaps the hints at once.
  Settings::SetInvertDrift(true);
  EXPECT_EQ(left->LocalizedString(), "First: right");

  // Another race's helper, whose offer is closed by the back key.
  Object::Destroy(helper->OwnerRef());
  Step();
  auto next = Object::Create("Helper")->Add<DriftInvertHelper>();
  for (int i = 0; i < 5; ++i) next->RecordInvalidSwipe();
  ASSERT_TRUE(pause.GamePaused());
  confirm->OnBackKeyPressed();
  Step();
  EXPECT_TRUE(Settings::InvertDrift()) << "the back key changes nothing";
  EXPECT_FALSE(pause.GamePaused()) << "and does not leave the race paused";
  RacePause::SetCurrent(nullptr);
}

}  // namespace
}  // namespace dravik::testing
