// What a race produces for missions, rewards and placing: the local player's mission counters and one
// result (race time and stars) per racer, kept in finishing order. The game session makes one a race
// and feeds it; the race result, the first-time flow and the result screen read it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/enums/mission_parameter.h"
#include "data/identity/player_details.h"

namespace dravik {

class SessionScore {
 public:
  struct ScoreData {
    // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
    float RaceTime = 0;  // seconds
    int32_t TotalStars = 0;
    std::optional<PlayerDetails> Details;
    // NOLINTEND(readability-identifier-naming)

    // The racer's name; "YOU" without a racer, the unnamed text when the name is empty.
    std::string Name() const;
  };

  // The finishing order: time ascending; times equal within a millionth go to the local player first.
  // Not a strict order, so results are placed by insertion, never sorted.
  static int Compare(const ScoreData& a, const ScoreData& b);

  SessionScore() { missionData[MissionParameter::Stars] = 0; }

  void AddMissionData(MissionParameter parameter, int32_t amount) { missionData[parameter] += amount; }
  int32_t CollectedStars() const;
  // A racer's first result wins; later ones are dropped.
  void RecordRaceResult(const PlayerDetails& details, float raceTime, int32_t totalStars);
  bool ResultExists(std::string_view playerId) const;
  // 1-based placing and the score of the local player, or of the racer with that id.
  std::optional<std::pair<int32_t, ScoreData>> GetPlayerResult() const;
  std::optional<std::pair<int32_t, ScoreData>> GetOpponentResult(std::string_view playerId) const;

  const std::map<MissionParameter, int32_t>& MissionData() const { return missionData; }
  const std::vector<ScoreData>& Scores() const { return scores; }

 private:
  std::map<MissionParameter, int32_t> missionData;
  std::vector<ScoreData> scores;
};

}  // namespace dravik
