// The HUD's numbers: the start game's bands and launch values, the countdown item, the nitro bars,
// the minimap window, the shown speed and placement, the gauge's read-out and labels, and which
// parts a race state shows.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "race/hud/countdown_root.h"
#include "race/hud/gameplay_ui_root.h"
#include "race/hud/minimap_hud.h"
#include "race/hud/nitro_meter.h"
#include "race/hud/rpm_gauge.h"
#include "race/hud/start_minigame.h"
#include "race/hud/stats_hud.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

using Band = StartMinigameController::MinigameResult;

// Checks band and launch value at the same revs, because the two change at different points: below
// the green area the band stays the same while the value climbs from 0 to 1.
TEST(StartGameValues, BandsAndLaunchValuesAlongTheRevs) {
  auto limits = StartMinigameController::GameLimits();
  EXPECT_EQ(limits.whiteLineRevs, 7000);
  struct Case {
    float revs;
    Band band;
    float result;
  };
  // From 4000 to 7000 the value rises evenly, so 5500 gives 1500 / 3000 = 0.5. Above the green
  // area it falls faster: 8500 is already back at 0.5 and 9500 at 0. The green area includes 7000
  // but not 8000, where the value is still 1.
  for (auto c : {Case{1000, Band::None, 0}, Case{1499, Band::None, 0}, Case{3000, Band::BelowGreenArea, 0},
                 Case{4000, Band::BelowGreenArea, 0}, Case{5500, Band::BelowGreenArea, 0.5f},
                 Case{7000, Band::GreenArea, 1}, Case{7999, Band::GreenArea, 1}, Case{8000, Band::AboveGreenArea, 1},
                 Case{8500, Band::AboveGreenArea, 0.5f}, Case{9500, Band::AboveGreenArea, 0}, Case{10000, Band::AboveGreenArea, 0}}) {
    SCOPED_TRACE(c.revs);
    EXPECT_EQ(StartMinigameController::BandOf(limits, c.revs), c.band);
    EXPECT_NEAR(StartMinigameController::ResultOf(limits, c.revs), c.result, 1e-5f);
  }
}

// Without a start game there is no result to read, and the static call must still return a usable
// launch value.
TEST(StartGameValues, NoStartGameLaunchesWithZero) { EXPECT_EQ(StartMinigameController::FinalResult(), 0); }

TEST(CountdownValues, ItemShownForTheTimeLeft) {
  struct Case {
    float t;
    int32_t index;
  };
  // The cases fit the time left less 0.1 seconds, rounded up and never below 0: 2.15 left gives 3,
  // 2.05 gives 2. The index is not limited to the items that exist, as -4.2 gives 5, so a caller
  // has to check it before using it.
  for (auto c : {Case{-3.05f, 3}, Case{-2.15f, 3}, Case{-2.05f, 2}, Case{-1.0f, 1}, Case{-0.05f, 0}, Case{1.5f, 0}, Case{-4.2f, 5}}) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(CountdownRoot::IndexFor(c.t), c.index);
  }
}

TEST(NitroValues, BarsForTankAndCapacity) {
  // The arguments are amount, limit and capacity. The lower bar covers the tank up to the limit,
  // the upper bar the rest: 1.5 fills the lower and leaves (1.5 - 1) / (2 - 1) = 0.5 for the
  // upper.
  auto partial = NitroBarsFor(0.6f, 1, 2);
  EXPECT_FLOAT_EQ(partial.lower, 0.6f);
  EXPECT_FALSE(partial.lowerFull);
  EXPECT_EQ(partial.upper, 0);
  auto over = NitroBarsFor(1.5f, 1, 2);
  EXPECT_TRUE(over.lowerFull);
  EXPECT_FLOAT_EQ(over.upper, 0.5f);
  // A tank whose capacity is the limit has an empty upper bar, never a division by zero.
  for (float amount : {0.0f, 1.0f, 1.5f}) {
    auto flat = NitroBarsFor(amount, 1, 1);
    EXPECT_EQ(flat.upper, 0) << amount;
    EXPECT_FALSE(std::isnan(flat.lower));
  }
}

TEST(NitroValues, PortraitScaleFollowsTheAspect) {
  EXPECT_FLOAT_EQ(NitroPortraitScale(0.8f, 1, 0.7f), 1);
  EXPECT_FLOAT_EQ(NitroPortraitScale(0.4f, 1, 0.7f), 0.7f);
  // Between the two ends the scale slides: five sixths of the way from 1 down to 0.7 is 0.75.
  EXPECT_NEAR(NitroPortraitScale(0.5f, 1, 0.7f), 1 - 0.3f * (0.25f / 0.3f), 1e-5f);
}

TEST(MinimapValues, WindowAndMarkers) {
  // The window is 0.1 wide and centred on the player, but pushed back inside the track: around
  // 0.02 it would begin at -0.03, so it becomes 0 to 0.1.
  auto start = MinimapHUD::WindowFor(0.02f);
  EXPECT_FLOAT_EQ(start.min, 0);
  EXPECT_FLOAT_EQ(start.max, 0.1f);
  auto end = MinimapHUD::WindowFor(0.97f);
  EXPECT_FLOAT_EQ(end.min, 0.9f);
  EXPECT_FLOAT_EQ(end.max, 1);
  auto middle = MinimapHUD::WindowFor(0.5f);
  EXPECT_NEAR(MinimapHUD::MarkerY(0.5f, middle, 600), 0, 1e-3f);
  // A racer far ahead sits at the strip's top end.
  EXPECT_NEAR(MinimapHUD::MarkerY(0.7f, middle, 600), 300, 1e-3f);
  // Markers are measured from the strip's middle, so a height of 600 limits them to 300 either
  // way. A racer far behind stays at the bottom end instead of leaving the strip.
  EXPECT_NEAR(MinimapHUD::MarkerY(0.0f, middle, 600), -300, 1e-3f);
  // Cut off, not rounded, so the text cannot reach 100% before the end.
  EXPECT_EQ(MinimapHUD::ProgressText(0.979f), "97%");
}

TEST(StatsValues, SpeedAndPlacement) {
  EXPECT_EQ(StatsHUD::VisualSpeed(10), 25);
  // The shown speed is 2.5 times the real one as a whole number: 43.475 becomes 43.
  EXPECT_EQ(StatsHUD::VisualSpeed(17.39f), 43);
  // Placement is one more than the number of racers ahead: 0.6 and 0.7 lie before 0.5, which makes
  // it third. With no opponents it is 1.
  EXPECT_EQ(StatsHUD::PlacementOf(0.5f, {0.2f, 0.6f, 0.7f}), 3);
  EXPECT_EQ(StatsHUD::PlacementOf(0.9f, {0.2f, 0.6f, 0.7f}), 1);
  EXPECT_EQ(StatsHUD::PlacementOf(0.5f, {}), 1);
}

TEST(GaugeValues, ReadOutAndLabels) {
  // Thousands of revs with one decimal, rounded, and padded with a zero so that the text has four
  // characters at both 1000 and 10000.
  EXPECT_EQ(RpmGauge::LcdText(7450), "07.5");
  EXPECT_EQ(RpmGauge::LcdText(1000), "01.0");
  EXPECT_EQ(RpmGauge::LcdText(10000), "10.0");
  auto limits = StartMinigameController::GameLimits();
  Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
  for (int k = 0; k <= 12; ++k) {
    Color c = RpmGauge::LabelColor(k, limits.redLineRevs, limits.greenLineRevs, limits.whiteLineRevs, green, red);
    // Label k stands for k thousand revs: white up to 7, green at 8, red at 9 and 10, and
    // invisible beyond that.
    Color expected = k <= 7 ? Color::White() : k == 8 ? green : k <= 10 ? red : Color::Clear();
    EXPECT_EQ(c, expected) << k;
  }
}

class LcdTest : public testing::WorldTest {};

TEST_F(LcdTest, LengthMismatchIsAnError) {
  auto lcd = Object::Create("Lcd")->Add<DigitalLcd>();
  // One text element per character, the decimal point included, which is why a value must have
  // exactly four.
  for (int i = 0; i < 4; ++i) lcd->elements.push_back(Object::Create("C", lcd->OwnerRef())->Add<ui::Text>());
  lcd->SetValue("07.5");
  EXPECT_EQ(lcd->elements[1]->GetText(), "7");
  // A leading zero is dimmed, while the 1 of 10.0 in the same place is shown in white.
  EXPECT_EQ(lcd->elements[0]->GetColor(), lcd->fadedColor);
  lcd->SetValue("10.0");
  EXPECT_EQ(lcd->elements[0]->GetColor(), Color::White());
  // The message itself is compared, so the exception is caught by hand, and FAIL covers the case
  // where nothing is thrown.
  try {
    lcd->SetValue("100.0");
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "value: 100.0 length mismatch. 4 expected, got 5");
  }
}

TEST(HudVisibility, PartsForStateModeAndSwitches) {
  using S = HudRace::State;
  struct Case {
    S state;
    std::optional<GameMode> mode;
    bool nitroOff, pause, nitro, stats;
  };
  // Nitro needs a running race and its switch not turned off, while stats already show in the
  // countdown. The tutorial mode has no pause until the countdown, though a career race offers it
  // while loading. A race without a mode yet is a valid input too.
  for (auto c : {Case{S::Undefined, GameMode::Career, false, false, false, false},
                 Case{S::WaitLoading, GameMode::Career, false, true, false, false},
                 Case{S::WaitLoading, GameMode::FTUE, false, false, false, false},
                 Case{S::WaitToStart, GameMode::FTUE, false, false, false, false},
                 Case{S::Countdown, GameMode::FTUE, false, true, false, true},
                 Case{S::Race, GameMode::Event, false, true, true, true},
                 Case{S::Race, GameMode::Career, true, true, false, true},
                 Case{S::WaitStartQuery, std::nullopt, false, true, false, false},
                 Case{S::RaceFinished, GameMode::Career, false, false, false, false},
                 Case{S::ResultScreen, GameMode::PvP, false, false, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    auto v = GameplayUIRoot::VisibilityFor(c.state, c.mode, c.nitroOff);
    EXPECT_EQ(v.pause, c.pause);
    EXPECT_EQ(v.nitro, c.nitro);
    EXPECT_EQ(v.stats, c.stats);
  }
}

}  // namespace
}  // namespace dravik
