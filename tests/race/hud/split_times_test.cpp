// Split times at a checkpoint: the leader's time, the gaps, the local player's row, late arrivals and
// the panel going away.
#include <gtest/gtest.h>

#include "race/hud/hud_fixture.h"
#include "race/hud/split_times_hud.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

// Times are recorded per checkpoint and racer, and the panel turns them into a title, a gap for
// the local player and one row per racer. The first time at a checkpoint is the base that the
// others are measured from. The tests call RecordTime in the order of arrival and step the UI
// where rows appear or the panel closes. Texts go through a small localization table that the
// fixture loads and clears again.
class SplitTimesTest : public testing::HudTest {
 protected:
  SplitTimesTest() {
    LocalizationHelper::LoadTable(Language::English,
                                  "INGAME_CHECKPOINT_FORMAT,Checkpoint {0}/{1}\nFORMAT_EMPTY,{0}\nGENERAL_OK,OK\n");
  }
  ~SplitTimesTest() override { LocalizationHelper::Clear(); }
  Ref<SplitTimesHUD> panel = SplitTimesHUD::Create(ui::Node(root));
  PlayerDetails leader = testing::HudRacer("Ava", false, 1), me = testing::HudRacer("Me", true, 0),
                third = testing::HudRacer("Bo", false, 2);

  std::string RowName(size_t i) { return panel->Items()[i]->textName->LocalizedString(); }
  std::string RowTime(size_t i) { return panel->Items()[i]->textTime->GetText(); }
  bool RowShown(size_t i) { return panel->Items()[i]->Owner().ActiveSelf(); }
};

TEST_F(SplitTimesTest, SecondAtACheckpointShowsTheGapAndLateArrivalsJoin) {
  // Three rows for three racers, and five checkpoints for the title. Checkpoints are counted from
  // 0 in RecordTime, so 2 is shown as 3/5.
  panel->Initialize(3, 5);
  panel->RecordTime(2, leader, 10.0f);
  EXPECT_FALSE(panel->Visible());  // only the local player's passes open the panel
  panel->RecordTime(2, me, 11.5f);
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->CheckpointText()->LocalizedString(), "Checkpoint 3/5");
  EXPECT_EQ(panel->DifferenceText()->GetText(), "+ 1.500");
  EXPECT_TRUE(panel->DifferenceText()->Owner().ActiveSelf());
  StepSeconds(0.4);
  EXPECT_EQ(RowTime(0), "0:10.000");
  EXPECT_EQ(RowTime(1), "+ 1.500");
  EXPECT_EQ(RowName(0), "Ava");
  // The local player's row carries the highlight colour and the leader's does not.
  EXPECT_EQ(panel->Items()[1]->imageBackground->GetColor(), panel->Items()[1]->highlightBaseColor);
  EXPECT_NE(panel->Items()[0]->imageBackground->GetColor(), panel->Items()[0]->highlightBaseColor);
  // A racer who arrives while the panel is open gets a row at once. The gap is to the leader, 11.9
  // - 10 = 1.9, not to the racer just ahead, which would be 0.4.
  panel->RecordTime(2, third, 11.9f);
  EXPECT_TRUE(RowShown(2));
  EXPECT_EQ(RowTime(2), "+ 1.900");
  StepSeconds(4.2);
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(RowShown(0));
}

TEST_F(SplitTimesTest, FirstAtACheckpointHasNoGapAndRowsComeInTurn) {
  panel->Initialize(3, 5);
  panel->RecordTime(0, me, 4.25f);
  EXPECT_FALSE(panel->DifferenceText()->Owner().ActiveSelf());
  EXPECT_TRUE(RowShown(0));
  EXPECT_EQ(RowTime(0), "0:04.250");
  // The local player's 4.25 is the base here, so the next racer shows 5.0 - 4.25 = 0.75.
  panel->RecordTime(0, leader, 5.0f);
  EXPECT_EQ(RowTime(1), "+ 0.750");
}

TEST_F(SplitTimesTest, NamesAreShownAsWrittenNeitherLookedUpNorReadAsMarkup) {
  // One name looks like colour markup and the other is a key that the table does hold: a lookup
  // would turn it into "OK".
  auto tagged = testing::HudRacer("<color=red>Ava</color>", false, 1), keyed = testing::HudRacer("GENERAL_OK", false, 2);
  panel->Initialize(3, 5);
  panel->RecordTime(0, me, 4.0f);
  panel->RecordTime(0, tagged, 5.0f);
  panel->RecordTime(0, keyed, 6.0f);
  EXPECT_EQ(RowName(1), "<color=red>Ava</color>");
  EXPECT_EQ(RowName(2), "GENERAL_OK");
  for (size_t i : {1u, 2u}) {
    auto text = panel->Items()[i]->textName->TextComponent();
    EXPECT_EQ(text->GetText(), RowName(i));
    // With rich text off, the text component draws the tag's characters as they are.
    EXPECT_FALSE(text->Style().richText) << i;
  }
}

TEST_F(SplitTimesTest, NoRacersOrTooManyTimesShowNothing) {
  // With no racers there are no rows, so even the local player's time must not open the panel.
  panel->Initialize(0, 5);
  panel->RecordTime(0, me, 3);
  EXPECT_FALSE(panel->Visible());
  auto other = SplitTimesHUD::Create(ui::Node(root));
  other->Initialize(1, 5);
  other->RecordTime(1, leader, 3);
  other->RecordTime(1, me, 4);  // two times, one row
  EXPECT_FALSE(other->Visible());
}

}  // namespace
}  // namespace dravik
