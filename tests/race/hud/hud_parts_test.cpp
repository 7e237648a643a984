// The HUD's small parts driven by the race state: countdown items, the finish banner, the loading
// panel's states and texts, the overlay registry, and the steering joystick.
#include <gtest/gtest.h>

#include "race/hud/countdown_root.h"
#include "race/hud/gameplay_ui_root.h"
#include "race/hud/hud_fixture.h"
#include "race/hud/ingame_overlay.h"
#include "race/hud/loading_hud.h"
#include "race/results/feedback_root.h"
#include "toolbox/localization/localization_helper.h"
#include "simulation/input/race_controls.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

// Adds the loading and finish texts to the HUD race. Tests move the HUD by setting the race's
// state and time and then stepping, since the parts read the race during a step.
class HudPartsTest : public testing::HudTest {
 protected:
  HudPartsTest() {
    LocalizationHelper::LoadTable(Language::English,
                                  "LOADING_INFO_LOADING_LEVEL,Loading track\nLOADING_INFO_LOADING_PLAYERS,Loading {0}/{1}\n"
                                  "LOADING_INFO_WAITING_PLAYERS,Waiting {0}/{1}\nINGAME_FINISH,FINISH!\n");
  }
  ~HudPartsTest() override {
    // Resolver, text table and landscape setting are shared by the whole process, so they are all
    // put back for the next test, including those that only some tests change.
    ui::SetTextResolver(nullptr);
    LocalizationHelper::Clear();
    Settings::SetLandscapeRacing(false);
  }
};

// A listener that drives the joystick as the player's car does.
struct JoystickDriver : ControlListener {
  void OnTouchDown(Vec2 point) override {
    // Each callback adds one letter, so the string records both which touches arrived and in what
    // order.
    events += "D";
    RaceControls::ShowJoystick(point);
  }
  void OnTouchHeld(Vec2, Vec2) override { events += "h"; }
  void OnTouchUp(Vec2) override {
    events += "U";
    RaceControls::HideJoystick();
  }
  void OnSwipe(Vec2, int) override {}
  std::string events;
};

TEST_F(HudPartsTest, JoystickShowsUnderTheFingerWithoutTakingItAndFillsToEachSide) {
  auto controls = Object::Create("Controls")->Add<RaceControls>();
  GameplayUIRoot::Create(false);
  JoystickDriver driver;
  RaceControls::Register(&driver);
  Step(2);
  const auto& joystick = controls->JoystickParts();
  // The parts are dereferenced from here on, so a missing one ends the test.
  ASSERT_TRUE(joystick.root && joystick.leftFill && joystick.rightFill);
  EXPECT_FALSE(joystick.root->Owner().ActiveInHierarchy()) << "hidden until a finger is down";

  Vec2 at{300, 500};
  Down(at);
  Move(at);
  Move(at);
  ASSERT_TRUE(joystick.root->Owner().ActiveInHierarchy());
  Vec2 centre = joystick.root->ScreenRect().Center();
  EXPECT_NEAR(centre.x, at.x, 1);
  EXPECT_NEAR(centre.y, at.y, 1);
  // One touch down and two moves give D and two h. If the joystick's graphics caught the finger,
  // the held events would be missing or a U would appear.
  EXPECT_EQ(driver.events, "Dhh") << "the finger under the joystick stays a driving touch";

  struct Case {
    float value, left, right;
  } fills[] = {{-0.4f, 0.4f, 0}, {0.7f, 0, 0.7f}, {0, 0, 0}, {-1, 1, 0}};
  // The sign picks the side and the size fills it: -0.4 fills the left to 0.4 and empties the
  // right. As the cases run on the same joystick, each call must also clear what the last one
  // filled, which the 0 after 0.7 checks.
  for (const auto& c : fills) {
    RaceControls::SetJoystickFill(c.value);
    EXPECT_FLOAT_EQ(joystick.leftFill->FillAmount(), c.left) << c.value;
    EXPECT_FLOAT_EQ(joystick.rightFill->FillAmount(), c.right) << c.value;
  }
  RaceControls::SetJoystickFill(0.5f);
  Step();
  EXPECT_GT(joystick.knob->ScreenRect().Center().x, at.x + 10) << "the knob leans with the deflection";
  // The response is limited to -1 at full left, while a value inside the range passes unchanged.
  EXPECT_FLOAT_EQ(RaceControls::GetJoystickResponse(-2), -1);
  EXPECT_FLOAT_EQ(RaceControls::GetJoystickResponse(0.3f), 0.3f);

  Up(at);
  EXPECT_FALSE(joystick.root->Owner().ActiveInHierarchy());
  // The driver is a local registered by its address, so it must be taken off the list before it
  // goes out of scope.
  RaceControls::Unregister(&driver);
}

// "GO!" stands until 2 s after the start and the launch's large message shows at the start for 1 s:
// in either orientation the two must not cover each other.
TEST_F(HudPartsTest, TheCountdownStandsClearOfTheLaunchMessage) {
  for (bool landscape : {false, true}) {
    auto hud = Object::Create(landscape ? "Landscape" : "Portrait", root);
    hud->Add<ui::Rect>();
    // The parent fills the root, so both parts are laid out against the full screen area.
    ui::Node(hud).Fill();
    auto countdown = CountdownRoot::Create(ui::Node(hud), landscape);
    FeedbackRoot::Create(ui::Node(hud), landscape);
    // Items and message are switched on by hand, so their places can be compared without running
    // the clock to the start.
    countdown->SetItemsActive(true);
    auto large = hud->FindDeep("LargeMessage");
    ASSERT_TRUE(large);
    large->SetActive(true);
    Step();
    // Item 0 is the one shown at the start; higher indices belong to earlier moments of the
    // countdown.
    auto go = countdown->Items()[0]->Get<ui::Rect>()->ScreenRect();
    auto message = large->Get<ui::Rect>()->ScreenRect();
    auto overlap = go.Intersect(message).Size();
    // Two rectangles are apart as soon as their intersection has no extent on one axis.
    EXPECT_TRUE(overlap.x <= 0 || overlap.y <= 0)
        << (landscape ? "landscape" : "portrait") << ": GO " << go.min.y << ".." << go.max.y << ", message "
        << message.min.y << ".." << message.max.y;
    // Screen y grows upwards, so the lower edge of the countdown must lie over the upper edge of
    // the message.
    EXPECT_GT(go.min.y, message.max.y) << "the countdown stands above the message";
    Object::Destroy(hud);
  }
}

TEST_F(HudPartsTest, CountdownShowsEachItemOnceAndHidesAfterTheStart) {
  auto countdown = CountdownRoot::Create(ui::Node(root));
  Step();
  race.state = HudRace::State::Countdown;
  // Race time is negative before the start. At -3.05 the item index is 3, so item 2 must still
  // wait.
  race.raceTime = -3.05f;
  Step();
  const auto& items = countdown->Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[3]->ActiveSelf());
  EXPECT_FALSE(items[2]->ActiveSelf());
  EXPECT_TRUE(countdown->CountdownSet());
  // The clock jumps past the times of items 2 and 1, and item 0 must appear all the same.
  race.raceTime = -0.05f;
  Step();
  EXPECT_TRUE(items[0]->ActiveSelf());
  EXPECT_TRUE(items[3]->ActiveSelf());  // items once shown stay
  // Past 2 seconds after the start all the items go off together and the countdown counts as
  // finished.
  race.raceTime = 2.1f;
  Step();
  EXPECT_TRUE(countdown->Finished());
  for (auto& item : items) EXPECT_FALSE(item->ActiveSelf());
}

TEST_F(HudPartsTest, FinishBannerShowsInPortraitOnly) {
  auto portrait = FinishRoot::Create(ui::Node(root));
  // This step runs before the race is finished, so the banner meets the finish as a change of
  // state.
  Step();
  race.state = HudRace::State::RaceFinished;
  Step();
  EXPECT_TRUE(portrait->Finished());
  EXPECT_TRUE(portrait->Owner().Find("FinishText")->ActiveSelf());
  Settings::SetLandscapeRacing(true);
  // Both banners read the same race, so it goes back to racing before the second one is created.
  race.state = HudRace::State::Race;
  auto landscape = FinishRoot::Create(ui::Node(root));
  Step();
  race.state = HudRace::State::RaceFinished;
  Step();
  EXPECT_TRUE(landscape->Finished());
  // In landscape the finish is still registered; only the text stays off.
  EXPECT_FALSE(landscape->Owner().Find("FinishText")->ActiveSelf());
}

// The pop-in starts larger than the banner's size, but never wider than the screen.
TEST_F(HudPartsTest, FinishBannerPopsInWithinTheScreen) {
  // The width is measured below, so the banner needs its real text instead of the key.
  LocalizationHelper::InstallTextResolver();
  auto finish = FinishRoot::Create(ui::Node(root));
  Step();
  race.state = HudRace::State::RaceFinished;
  Step();
  auto banner = finish->Owner().Find("FinishText");
  ASSERT_TRUE(banner && banner->ActiveSelf());
  auto text = banner->GetInChildren<ui::Text>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetText(), "FINISH!");
  Vec2 size = text->Layout().size;
  // Read one step after the finish, while the banner is still larger than its final size.
  float scale = banner->LocalScale().x;
  EXPECT_GT(scale, 1.1f) << "it still pops";
  // The width plus a fifth of the height as margin, times the scale, must fit the root. A text of
  // 500 by 100 at scale 1.5 would need 780.
  EXPECT_LE((size.x + size.y * 0.2f) * scale, root->Get<ui::Rect>()->Size().x);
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
  // A tap during loading is ignored; the callback runs only once SetWaiting(true) has swapped the
  // loading panel for the tap prompt.
  loading->OnClick_Tap();
  EXPECT_EQ(taps, 0);
  loading->SetWaiting(true);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(tap->ActiveSelf());
  loading->OnClick_Tap();
  EXPECT_EQ(taps, 1);
  loading->SetHidden();
  EXPECT_FALSE(tap->ActiveSelf());

  // The same panel is started again for multiplayer. The total of 4 given here is what the later
  // counts are shown against.
  loading->SetLoadingStart(4, true);
  loading->SetLoadingPlayers(3);
  EXPECT_EQ(loading->Text()->LocalizedString(), "Loading 3/4");
  // Switches from the loaded count to the ready count, so the text changes its wording as well as
  // its number.
  loading->SetLoadingWaiting();
  loading->SetReadyPlayers(2);
  EXPECT_EQ(loading->Text()->LocalizedString(), "Waiting 2/4");
  // With false there is no tap prompt to wait for, and the panel goes straight to hidden.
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
  // Activating Undefined must call neither overlay back, so the counts below start from zero.
  IngameOverlay::ActivateOverlay(IngameOverlay::OverlayID::Undefined);
  EXPECT_EQ(summary->shown + other->hidden, 0);
  IngameOverlay::ActivateOverlay(IngameOverlay::OverlayID::Debug_RaceSummary);
  EXPECT_EQ(summary->Alpha(), 1);
  EXPECT_TRUE(summary->CanvasGroup()->interactable);
  EXPECT_EQ(other->Alpha(), 0);
  EXPECT_FALSE(other->CanvasGroup()->blocksRaycasts);
  EXPECT_EQ(summary->shown, 1);
  // The other overlay was never visible, yet it is told that it is hidden: activating one id
  // notifies the rest whatever their alpha was.
  EXPECT_EQ(other->hidden, 1);
  IngameOverlay::CloseAll();
  EXPECT_EQ(summary->Alpha(), 0);
  // The registry outlives the test, so both overlays are destroyed and a step is run after each,
  // which also shows that destroyed overlays leave the list.
  Object::Destroy(other->OwnerRef());
  Step();
  EXPECT_EQ(IngameOverlay::Overlays().size(), 1u);
  Object::Destroy(summary->OwnerRef());
  Step();
  EXPECT_TRUE(IngameOverlay::Overlays().empty());
}

}  // namespace
}  // namespace dravik
