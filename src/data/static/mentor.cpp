/*
 * Sums mentor boosts, either for every level that exists or for the levels a player has reached.
 * The power total calls the per-stat sum, which matches states to mentors by id and adds each
 * mentor's own boost.
 */
#include "data/static/mentor.h"

#include "data/player/mentor_state.h"

namespace dravik {

int32_t DataMentor::GetRequiredTokensForLevel(int32_t level) const {
  // The argument is a 0-based index, so passing 2 reads the third level, the next one after two
  // reached.
  if (level < 0 || level >= static_cast<int32_t>(mentorLevels.size())) return -1;
  return mentorLevels[level].tokenLimit;
}

int32_t DataMentor::GetStatBoost(StatId stat, int32_t levelsReached) const {
  int32_t boost = 0;
  // Two levels reached count entries 0 and 1; a count above the list's size stops at its end.
  for (int32_t i = 0; i < levelsReached && i < static_cast<int32_t>(mentorLevels.size()); ++i)
    if (mentorLevels[i].statBoost.id == stat) boost += mentorLevels[i].statBoost.value;
  return boost;
}

int32_t DataMentor::GetTotalMaxPowerFromAllMentors(const std::vector<DataMentor>& all) {
  int32_t total = 0;
  for (auto& m : all)
    for (auto& l : m.mentorLevels) total += l.statBoost.value;
  return total;
}

int32_t DataMentor::GetStatBoostFromAllMentors(StatId stat, const std::vector<DataMentorState>& states,
                                               const std::vector<DataMentor>& all) {
  int32_t total = 0;
  for (auto& s : states) {
    if (s.level <= 0) continue;
    for (auto& m : all)
      if (m.mentorId == s.id) total += m.GetStatBoost(stat, s.level);
  }
  return total;
}

int32_t DataMentor::GetTotalPowerFromAllMentors(const std::vector<DataMentorState>& states,
                                                const std::vector<DataMentor>& all) {
  int32_t total = 0;
  for (StatId stat : {StatId::Engine, StatId::Nitro, StatId::Traction, StatId::Handling})
    total += GetStatBoostFromAllMentors(stat, states, all);
  return total;
}

}  // namespace dravik
