/*
 * Keeps one static copy of the career and answers lookups by scanning it in stored order.
 * SetContent fills the episodes together with two flat id lists, and index lookups read those
 * lists while the others walk the episodes themselves. Before filling or after clearing, lookups
 * report absence instead of failing. If an id occurs twice, the first match wins.
 */
#include "race/session/career_progress_helper.h"

#include <algorithm>

namespace dravik {

void CareerProgressHelper::SetContent(std::vector<DataCareerEpisode> career, DataCareerState state) {
  episodes = std::move(career);
  episodeIds.clear();
  missionIds.clear();
  // Walks the member, since career has already been moved from.
  for (auto& episode : episodes) {
    episodeIds.push_back(episode.episodeId);
    for (auto& mission : episode.missions) missionIds.push_back(mission.missionId);
  }
  careerState = std::move(state);
  initialized = true;
}

// The stored position stays, as the page reads it again on its next showing anyway.
void CareerProgressHelper::ClearContent() {
  episodeIds.clear();
  missionIds.clear();
  episodes.clear();
  initialized = false;
}

TrackInfo CareerProgressHelper::GetTrackInfo(const DataCareerMission& missionData) {
  // Counts missions in the episodes already passed. With episodes of 5 and 4 missions, the second
  // mission of the second gives episode 2, level 2, overall 5 + 2 = 7, not last; GetMissionIndex
  // returns 6 for it.
  int32_t total = 0;
  for (size_t e = 0; e < episodes.size(); ++e) {
    auto& missions = episodes[e].missions;
    for (size_t m = 0; m < missions.size(); ++m) {
      if (missions[m].missionId != missionData.missionId) continue;
      auto level = static_cast<int32_t>(m) + 1;
      return TrackInfo(missions[m].trackId, missionData, static_cast<int32_t>(e) + 1, level, total + level,
                       m + 1 == missions.size());
    }
    total += static_cast<int32_t>(missions.size());
  }
  return TrackInfo(missionData.trackId);
}

namespace {

int32_t IndexOf(const std::vector<std::string>& list, std::string_view id) {
  auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

}  // namespace

int32_t CareerProgressHelper::GetMissionIndex(std::string_view missionId) { return IndexOf(missionIds, missionId); }

int32_t CareerProgressHelper::GetEpisodeDataIndex(std::string_view episodeId) { return IndexOf(episodeIds, episodeId); }

int32_t CareerProgressHelper::GetMissionIndexInEpisode(std::string_view missionId) {
  for (auto& episode : episodes)
    for (size_t m = 0; m < episode.missions.size(); ++m)
      if (episode.missions[m].missionId == missionId) return static_cast<int32_t>(m);
  return -1;
}

std::optional<DataCareerEpisode> CareerProgressHelper::IsLastMissionInEpisode(std::string_view missionId) {
  if (missionId.empty()) return std::nullopt;
  // An episode without missions is skipped first, because back() on an empty vector is undefined.
  for (auto& episode : episodes)
    if (!episode.missions.empty() && episode.missions.back().missionId == missionId) return episode;
  return std::nullopt;
}

std::optional<DataCareerEpisode> CareerProgressHelper::GetMissionEpisode(std::string_view missionId) {
  for (auto& episode : episodes)
    for (auto& mission : episode.missions)
      if (mission.missionId == missionId) return episode;
  return std::nullopt;
}

// The pointer refers into the stored episodes, so it must not be kept across SetContent or
// ClearContent.
const DataCareerMission* CareerProgressHelper::FindMission(std::string_view missionId) {
  for (auto& episode : episodes)
    for (auto& mission : episode.missions)
      if (mission.missionId == missionId) return &mission;
  return nullptr;
}

}  // namespace dravik
