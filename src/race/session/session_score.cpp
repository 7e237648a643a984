/*
 * Keeps the racers' results in finishing order by placing each one as it arrives, so a racer's
 * place is its index plus one. Compare decides where a new result goes, and the look-ups walk the
 * same list. A later arrival can be inserted ahead, so a place read early may still change.
 */
#include "race/session/session_score.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolbox/localization/localization_helper.h"

namespace dravik {

namespace {

bool IsLocal(const SessionScore::ScoreData& s) { return s.Details && s.Details->IsLocalPlayer(); }

}  // namespace

std::string SessionScore::ScoreData::Name() const {
  if (!Details) return "YOU";
  std::string name = Details->PlayerName();
  return name.empty() ? LocalizationHelper::Find("TEAM_COOP_NO_NAME") : name;
}

int SessionScore::Compare(const ScoreData& a, const ScoreData& b) {
  // The tolerance grows with the larger time: at 60 seconds it is about 0.00006, so 60.00000 and
  // 60.00004 tie and the local player comes first. Between two other racers the plain times still
  // decide.
  float tolerance = std::max(1e-6f * std::max(std::abs(a.RaceTime), std::abs(b.RaceTime)),
                             8 * std::numeric_limits<float>::denorm_min());
  if (std::abs(a.RaceTime - b.RaceTime) <= tolerance) {
    if (IsLocal(a)) return IsLocal(b) ? 0 : -1;
    if (IsLocal(b)) return 1;
  }
  return a.RaceTime < b.RaceTime ? -1 : a.RaceTime > b.RaceTime ? 1 : 0;
}

int32_t SessionScore::CollectedStars() const {
  auto it = missionData.find(MissionParameter::Stars);
  return it == missionData.end() ? 0 : it->second;
}

void SessionScore::RecordRaceResult(const PlayerDetails& details, float raceTime, int32_t totalStars) {
  // Only a racer with an id is checked for a repeat; one without an id is added on each call.
  if (const auto& id = details.PlayerId(); id && ResultExists(*id)) return;
  ScoreData score{raceTime, totalStars, details};
  // After every result that does not come after it: equal results keep their arrival order.
  auto at = std::find_if(scores.begin(), scores.end(), [&](const ScoreData& s) { return Compare(score, s) < 0; });
  // With 61.0 and 63.5 stored, 62.0 goes in before 63.5 and takes place 2; when no stored result
  // comes after it, it is appended.
  scores.insert(at, std::move(score));
}

bool SessionScore::ResultExists(std::string_view playerId) const {
  return std::any_of(scores.begin(), scores.end(),
                     [&](const ScoreData& s) { return s.Details && s.Details->PlayerId() == playerId; });
}

std::optional<std::pair<int32_t, SessionScore::ScoreData>> SessionScore::GetPlayerResult() const {
  for (size_t i = 0; i < scores.size(); ++i)
    if (IsLocal(scores[i])) return std::pair{static_cast<int32_t>(i + 1), scores[i]};
  return std::nullopt;
}

std::optional<std::pair<int32_t, SessionScore::ScoreData>> SessionScore::GetOpponentResult(
    std::string_view playerId) const {
  for (size_t i = 0; i < scores.size(); ++i) {
    const auto& score = scores[i];
    if (score.Details && score.Details->PlayerId() == playerId) return std::pair{static_cast<int32_t>(i + 1), score};
  }
  return std::nullopt;
}

}  // namespace dravik
