// The HUD's small parts driven by the race state: countdown items, the finish banner, the loading
// panel's states and texts, and the overlay registry.
#include <gtest/gtest.h>

#include "race/hud/countdown_root.h"
#include "race/hud/hud_fixture.h"
#include "race/hud/ingame_overlay.h"
#include "race/hud/loading_hud.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

class HudPartsTest : public testing::HudTest {
 protected:
  HudPartsTest() {
    LocalizationHelper::LoadTable(Language::English,
                                  "LOADING_INFO_LOADING_LEVEL,Loading track\nLOADING_INFO_LOADING_PLAYERS,Loading {0}/{1}\n"
                                  "LOADING_INFO_WAITING_PLAYERS,Waiting {0}/{1}\n");
  }
  ~HudPartsTest() override {
    LocalizationHelper::Clear();
    Settings::SetLandscapeRacing(false);
  }
};

TEST_F(HudPartsTest, CountdownShowsEachItemOnceAndHidesAfterTheStart) {
  auto countdown = CountdownRoot::Create(ui::Node(root));
  Step();
  race.state = HudRace::State::Countdown;
  race.raceTime = -3.05f;
  Step();
  const auto& items = countdown->Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[3]->ActiveSelf());
  EXPECT_FALSE(items[2]->ActiveSelf());
  EXPECT_TRUE(countdown->CountdownSet());
  race.raceTime = -0.05f;
  Step();
  EXPECT_TRUE(items[0]->ActiveSelf());
  EXPECT_TRUE(items[3]->ActiveSelf());  // items once shown stay
  race.raceTime = 2.1f;
  Step();
  EXPECT_TRUE(countdown->Finished());
  for (auto& item : items) EXPECT_FALSE(item->ActiveSelf());
}

TEST_F(HudPartsTest, FinishBannerShowsInPortraitOnly) {
  auto portrait = FinishRoot::Create(ui::Node(root));
  Step();
  race.state = HudRace::State::RaceFinished;
  Step();
  EXPECT_TRUE(portrait->Finished());
  EXPECT_TRUE(portrait->Owner().Find("FinishText")->ActiveSelf());
  Settings::SetLandscapeRacing(true);
  race.state = HudRace::State::Race;
  auto landscape = FinishRoot::Create(ui::Node(root));
  Step();
  race.state = HudRace::State::RaceFinished;
  Step();
  EXPECT_TRUE(landscape->Finished());
  EXPECT_FALSE(landscape->Owner().Find("FinishText")->ActiveSelf());
}

TEST_F(HudPartsTest, LoadingPanelStatesAndTexts) {
  auto loading = LoadingHUD::Create(ui::Node(root));
  Step();
  auto panel = loading->Owner().Find("RootLoading");
  auto tap = loading->Owner().Find("RootTap");
  loading->SetLoadingStart(4, false);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(loading->Text()->LocalizedString(), "Loading track");
  loading->SetLoadingPlayers(2);  // single player: the count is kept, the text stays
  EXPECT_EQ(loading->Text()->LocalizedString(), "Loading track");
  int taps = 0;
  loading->onTapToStart = [&] { ++taps; };
  loading->OnClick_Tap();
  EXPECT_EQ(taps, 0);
  loading->SetWaiting(true);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(tap->ActiveSelf());
  loading->OnClick_Tap();
  EXPECT_EQ(taps, 1);
  loading->SetHidden();
  EXPECT_FALSE(tap->ActiveSelf());

  loading->SetLoadingStart(4, true);
  loading->SetLoadingPlayers(3);
  EXPECT_EQ(loading->Text()->LocalizedString(), "Loading 3/4");
  loading->SetLoadingWaiting();
  loading->SetReadyPlayers(2);
  EXPECT_EQ(loading->Text()->LocalizedString(), "Waiting 2/4");
  loading->SetWaiting(false);
  EXPECT_EQ(loading->State(), LoadingHUD::LoadingState::Hidden);
}

TEST_F(HudPartsTest, OverlaysShowOneIdAtATime) {
  struct Overlay : IngameOverlay {
    int shown = 0, hidden = 0;
    void OnBecomeVisible() override { ++shown; }
    void OnBecomeHidden() override { ++hidden; }
  };
  auto summary = Object::Create("Summary", root)->Add<Overlay>();
  summary->id = IngameOverlay::OverlayID::Debug_RaceSummary;
  auto other = Object::Create("Other", root)->Add<Overlay>();
  EXPECT_EQ(summary->Alpha(), 0);
  IngameOverlay::ActivateOverlay(IngameOverlay::OverlayID::Undefined);
  EXPECT_EQ(summary->shown + other->hidden, 0);
  IngameOverlay::ActivateOverlay(IngameOverlay::OverlayID::Debug_RaceSummary);
  EXPECT_EQ(summary->Alpha(), 1);
  EXPECT_TRUE(summary->CanvasGroup()->interactable);
  EXPECT_EQ(other->Alpha(), 0);
  EXPECT_FALSE(other->CanvasGroup()->blocksRaycasts);
  EXPECT_EQ(summary->shown, 1);
  EXPECT_EQ(other->hidden, 1);
  IngameOverlay::CloseAll();
  EXPECT_EQ(summary->Alpha(), 0);
  Object::Destroy(other->OwnerRef());
  Step();
  EXPECT_EQ(IngameOverlay::Overlays().size(), 1u);
  Object::Destroy(summary->OwnerRef());
  Step();
  EXPECT_TRUE(IngameOverlay::Overlays().empty());
}

}  // namespace
}  // namespace dravik
