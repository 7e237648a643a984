/*
 * Builds a catalogue of track files, passes it through JSON and back, and loads tracks by address
 * through an asset system that the test world steps. Loading takes frames: LoadTrackDescription
 * hands back a handle at once, and PlanOf throws until the world has been stepped. A track whose
 * file is absent ends in the same exception type, with its address in the message.
 */
#include "simulation/authoring/track_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

namespace fs = std::filesystem;

using TrackCatalogue = WorldTest;

TEST_F(TrackCatalogue, ShippedTracksLoadByAddressAndBrokenOnesNameIt) {
  fs::path content = fs::path(DRAVIK_TESTS_DIR) / "../content";
  // The catalogue as the content generator writes it for the tracks folder, plus one missing file.
  AssetCatalogue catalogue;
  for (const char* id : {"track_TutorialB", "track_Desert", "track_Forest", "track_Arctic", "track_Jungle"})
    catalogue.Add({TrackAddress(id), "tracks/" + std::string(id) + ".track", AssetKind::Text, {"tracks"}});
  catalogue.Add({TrackAddress("track_Gone"), "tracks/track_Gone.track", AssetKind::Text, {"tracks"}});
  auto opened = AssetCatalogue::Parse(catalogue.ToJson(), content);
  ASSERT_TRUE(opened) << opened.Error();
  Assets assets(std::move(opened).Value(), &world.Scenes());
  world.AddSystem(&assets);

  EXPECT_EQ(TrackAddress("track_Desert"), "tracks/track_Desert");
  auto desert = LoadTrackDescription(assets, "track_Desert");
  auto gone = LoadTrackDescription(assets, "track_Gone");
  EXPECT_THROW(PlanOf(desert), FailedToLoadException);  // not in yet
  Step(2);
  ASSERT_TRUE(desert.Ok()) << desert.Error();
  EXPECT_EQ(PlanOf(desert).name, "track_Desert");
  try {
    PlanOf(gone);
    ADD_FAILURE() << "a missing track made a plan";
  } catch (const FailedToLoadException& e) {
    EXPECT_NE(std::string(e.what()).find("tracks/track_Gone"), std::string::npos) << e.what();
  }
  // The asset system is a local of this test while the world belongs to the fixture, so the world
  // has to let go of it before it is destroyed.
  world.RemoveSystem(&assets);
}

}  // namespace
}  // namespace dravik::testing
