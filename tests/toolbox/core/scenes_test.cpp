/*
 * Checks that GetTracks picks the track names in build order and adds the tutorial track only when
 * asked.
 */
#include <gtest/gtest.h>

#include "toolbox/core/scenes.h"

namespace dravik {
namespace {

TEST(Scenes, TracksInBuildOrder) {
  std::vector<std::string> build = {"scene_Preload", "track_Dunes", "track_TutorialB", "scene_MainMenu", "track_Quarry"};
  EXPECT_EQ(SceneNameRef::GetTracks(build, false), (std::vector<std::string>{"track_Dunes", "track_Quarry"}));
  EXPECT_EQ(SceneNameRef::GetTracks(build, true).size(), 3u);
}

}  // namespace
}  // namespace dravik
