/*
 * Checks career lookups on small made-up careers, where a mission's place can be read off its id.
 * SetContent hands over the whole career and the static lookups then answer from it, so each
 * result depends on the content set last and not on an object held by the test.
 */
#include "race/session/career_progress_helper.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Episodes of the given sizes; mission ids "E<e>_M<m>", 1-based.
std::vector<DataCareerEpisode> Career(std::vector<int> sizes) {
  std::vector<DataCareerEpisode> career;
  for (size_t e = 0; e < sizes.size(); ++e) {
    DataCareerEpisode episode;
    episode.episodeId = "EP" + std::to_string(e + 1);
    for (int m = 1; m <= sizes[e]; ++m) {
      DataCareerMission mission;
      mission.missionId = "E" + std::to_string(e + 1) + "_M" + std::to_string(m);
      mission.trackId = "track_" + mission.missionId;
      episode.missions.push_back(mission);
    }
    career.push_back(episode);
  }
  return career;
}

TEST(CareerProgressHelper, NumbersMissionsAcrossEpisodes) {
  struct Case {
    std::vector<int> sizes;
    std::string mission;
    int episode, level, total;
    bool last;
  };
  // The total runs on through earlier episodes while the level restarts in each: with sizes 5 and
  // 3, E2_M3 is level 3 and total 5 + 3 = 8. With sizes 5 and 4 its numbers stay the same, but a
  // fourth mission follows, so it is no longer the last.
  for (auto& c : {Case{{5, 3}, "E2_M3", 2, 3, 8, true}, Case{{5, 4}, "E2_M3", 2, 3, 8, false},
                  Case{{5, 3}, "E1_M1", 1, 1, 1, false}, Case{{2}, "E1_M2", 1, 2, 2, true}}) {
    SCOPED_TRACE(c.mission);
    CareerProgressHelper::SetContent(Career(c.sizes), {});
    auto* mission = CareerProgressHelper::FindMission(c.mission);
    ASSERT_NE(mission, nullptr);
    auto info = CareerProgressHelper::GetTrackInfo(*mission);
    EXPECT_TRUE(info.HasCareerData());
    EXPECT_EQ(info.trackId, "track_" + c.mission);
    EXPECT_EQ(info.episodeNumber, c.episode);
    EXPECT_EQ(info.levelNumber, c.level);
    EXPECT_EQ(info.totalNumber, c.total);
    EXPECT_EQ(info.lastMissionInEpisode, c.last);
  }
}

TEST(CareerProgressHelper, UnknownIdsAndAnEmptyCache) {
  CareerProgressHelper::SetContent(Career({2, 2}), {});
  DataCareerMission stranger;
  stranger.missionId = "X";
  stranger.trackId = "track_X";
  auto info = CareerProgressHelper::GetTrackInfo(stranger);
  EXPECT_FALSE(info.HasCareerData());
  EXPECT_EQ(info.trackId, "track_X");
  EXPECT_EQ(info.episodeNumber, -1);
  EXPECT_EQ(CareerProgressHelper::GetMissionIndex("X"), -1);
  EXPECT_EQ(CareerProgressHelper::GetEpisodeDataIndex("X"), -1);
  // Indexes count from 0, unlike the numbers in the track info: E2_M1 comes after the two missions
  // of EP1, so its index is 2.
  EXPECT_EQ(CareerProgressHelper::GetMissionIndex("E2_M1"), 2);
  EXPECT_EQ(CareerProgressHelper::GetMissionIndexInEpisode("E2_M2"), 1);
  EXPECT_FALSE(CareerProgressHelper::IsLastMissionInEpisode(""));
  // The answer carries the episode that the mission closes, and is empty for a mission that closes
  // none.
  EXPECT_EQ(CareerProgressHelper::IsLastMissionInEpisode("E1_M2")->episodeId, "EP1");
  EXPECT_FALSE(CareerProgressHelper::IsLastMissionInEpisode("E1_M1"));
  CareerProgressHelper::ClearContent();
  EXPECT_FALSE(CareerProgressHelper::Initialized());
  EXPECT_EQ(CareerProgressHelper::GetMissionIndex("E1_M1"), -1);
}

}  // namespace
}  // namespace dravik
