// The result screen as a race scene makes it: hidden, yet already the race's result screen.
#include <gtest/gtest.h>

#include "data/static/track.h"
#include "race/results/result_screen_manager.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class ResultScreenTest : public WorldTest {};

TEST_F(ResultScreenTest, AHiddenScreenIsTheRacesResultScreenAndShowsOnDemand) {
  auto screen = ResultScreenManager::Create();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->Owner().ActiveInHierarchy()) << "nothing shows during the race";
  EXPECT_EQ(RaceResultScreen::Current(), screen.Get()) << "the session finds it from the load on";

  auto dioramaScene = Object::Create("Diorama");
  DataTrack track;
  track.localizationKey = "TRACK_DESERT";
  RaceResultScreen::Current()->Initialize(dioramaScene, track);
  ASSERT_TRUE(screen->Diorama());
  RaceResultScreen::Current()->Show();
  EXPECT_TRUE(screen->Owner().ActiveInHierarchy());

  Object::Destroy(screen->OwnerRef());
  Step(1);
  EXPECT_EQ(RaceResultScreen::Current(), nullptr);
}

}  // namespace
}  // namespace dravik::testing
