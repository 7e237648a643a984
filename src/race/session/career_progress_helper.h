// The career as the menu last read it: the episodes, every mission id in career order and the
// player's position, with the numbers shown to the player (episode, mission within its episode, over
// the whole career) and the track description a career race needs. The career page fills it each
// time it shows and empties it when it hides; career races are built only while it is filled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/progress_states.h"
#include "data/static/career.h"
#include "race/session/session_params.h"

namespace dravik {

class CareerProgressHelper {
 public:
  static void SetContent(std::vector<DataCareerEpisode> career, DataCareerState state);
  static void ClearContent();
  static bool Initialized() { return initialized; }

  static const std::vector<DataCareerEpisode>& Episodes() { return episodes; }
  static const DataCareerState& CareerState() { return careerState; }

  // The mission's place in the career, or the track alone (numbers -1) when no episode holds it.
  static TrackInfo GetTrackInfo(const DataCareerMission& missionData);
  // Index over the whole career; -1 when absent.
  static int32_t GetMissionIndex(std::string_view missionId);
  static int32_t GetEpisodeDataIndex(std::string_view episodeId);
  // 0-based place of the mission inside its episode; -1 when absent.
  static int32_t GetMissionIndexInEpisode(std::string_view missionId);
  // The episode whose last mission this is; none for an empty id.
  static std::optional<DataCareerEpisode> IsLastMissionInEpisode(std::string_view missionId);
  static std::optional<DataCareerEpisode> GetMissionEpisode(std::string_view missionId);
  static const DataCareerMission* FindMission(std::string_view missionId);

 private:
  static inline std::vector<std::string> episodeIds;
  static inline std::vector<std::string> missionIds;
  static inline std::vector<DataCareerEpisode> episodes;
  static inline DataCareerState careerState;
  static inline bool initialized = false;
};

}  // namespace dravik
