/*
 * Computes a car's stat values, upgrade prices, blueprint needs and ranking from its static
 * definition, with the player's car and mentor state passed in. Raw values build up from step
 * sums, import parts and mentor boosts; the display functions scale the result and then add the
 * stock power. A lookup that finds nothing yields a neutral result such as 0, -1 or an empty
 * definition.
 */
#include "data/static/car_config.h"

#include <cmath>

#include <fmt/format.h>

#include "data/player/car_state.h"
#include "data/player/mentor_state.h"
#include "data/static/mentor.h"

namespace dravik {
namespace {

// The combined values sum over these four and divide by 4, so this list and that divisor must
// change together.
constexpr StatId ALL_STATS[] = {StatId::Engine, StatId::Nitro, StatId::Handling, StatId::Traction};

const DataImportPartSlot* FindSlot(const DataCarStat& stat, Rarity rarity) {
  for (auto& s : stat.dataImportParts)
    if (s.rarityId == rarity) return &s;
  return nullptr;
}

}  // namespace

int32_t DataCarStat::GetImportPartCapacity(Rarity rarity) const {
  auto* s = FindSlot(*this, rarity);
  return s ? s->installCapacity : 0;
}

int32_t DataCarStat::GetImportPartPrice(Rarity rarity) const {
  auto* s = FindSlot(*this, rarity);
  return s ? s->installPrice : 0;
}

int32_t DataCarStat::GetImportPartUpgradeValue(Rarity rarity) const {
  auto* s = FindSlot(*this, rarity);
  return s ? s->upgradeValue : 0;
}

const DataCarStat& DataCarStats::GetCarStat(StatId stat) const {
  // Static because a reference to it is returned and must outlive the call. It has no steps or
  // slots, so an absent stat sums to 0.
  static const DataCarStat EMPTY{};
  for (auto& s : stats)
    if (s.id == stat) return s;
  return EMPTY;
}

int32_t DataCarStats::GetStatValue(StatId stat, int32_t level) const {
  auto& steps = GetCarStat(stat).steps;
  int32_t sum = 0;
  // Steps hold gains, not totals. With gains 10, 5, 5, level 1 gives 15, level 9 stops at the last
  // step with 20, and level -1 gives 0.
  for (int32_t i = 0; i <= level && i < static_cast<int32_t>(steps.size()); ++i) sum += steps[i].stat;
  return sum;
}

int32_t DataCarStats::MultiplyByDisplayValue(double value) {
  return static_cast<int32_t>(std::nearbyint(value * DISPLAY_MULTIPLIER));  // the default rounding is to even
}

int32_t DataCarStats::GetStatFullValue(StatId stat, const DataCarState& car,
                                       const std::vector<DataMentorState>* mentorStates,
                                       const std::vector<DataMentor>* mentors) const {
  int32_t value = GetStatValue(stat, car.GetStatLevel(stat));
  if (auto* parts = car.GetInstalledImportParts(stat)) {
    auto& def = GetCarStat(stat);
    // An entry with value 3 and an upgrade value of 2 adds 6; a rarity without a slot in the
    // definition adds nothing.
    for (auto& p : parts->parts) value += p.value * def.GetImportPartUpgradeValue(p.id);
  }
  if (mentorStates && mentors) value += DataMentor::GetStatBoostFromAllMentors(stat, *mentorStates, *mentors);
  return value;
}

int32_t DataCarStats::GetStatFullDisplayValue(StatId stat, const DataCarState& car,
                                              const std::vector<DataMentorState>* mentorStates,
                                              const std::vector<DataMentor>* mentors) const {
  // The stock power is added after scaling and so is not multiplied: value 100 with stock power 50
  // gives 440 + 50 = 490.
  return MultiplyByDisplayValue(GetStatFullValue(stat, car, mentorStates, mentors)) + stockPower;
}

int32_t DataCarStats::GetStatsCombinedFullDisplayValue(const DataCarState& car,
                                                       const std::vector<DataMentorState>* mentorStates,
                                                       const std::vector<DataMentor>* mentors) const {
  int32_t sum = 0;
  for (StatId s : ALL_STATS) sum += GetStatFullDisplayValue(s, car, mentorStates, mentors);
  // Each of the four terms already contains the stock power, so the quarter holds it once. The
  // division drops the remainder: a sum of 403 gives 100.
  return sum / 4;
}

int32_t DataCarStats::GetStatsCombinedAverageValue(const DataCarState& car,
                                                   const std::vector<DataMentorState>* mentorStates,
                                                   const std::vector<DataMentor>* mentors) const {
  int32_t sum = 0;
  for (StatId s : ALL_STATS) sum += GetStatFullValue(s, car, mentorStates, mentors);
  return sum / 4;
}

int32_t DataCarConfig::GetBlueprintsForNextRank(int32_t rank) const {
  int32_t index = rank < 0 ? 0 : rank;
  if (index >= static_cast<int32_t>(blueprintTokensAtRank.size())) return -1;
  return blueprintTokensAtRank[index];
}

int32_t DataCarConfig::GetStatUpgradePrice(StatId stat, int32_t currentLevel) const {
  auto& steps = stats.GetCarStat(stat).steps;
  int32_t next = currentLevel + 1;
  // Level -1 asks for step 0. A result of 0 can therefore mean the last step is reached, the stat
  // is absent or the step is free.
  if (next < 0 || next >= static_cast<int32_t>(steps.size())) return 0;
  return steps[next].price;
}

int32_t DataCarConfig::GetStatsCombinedMinDisplayValue() const {
  int32_t sum = 0;
  for (auto& s : stats.stats) sum += stats.GetStatValue(s.id, 0);
  // Dividing by 4.0 keeps the fraction until the rounding: a sum of 10 gives 2.5 x 4.4 = 11, where
  // an integer quarter of 2 would give 9.
  return DataCarStats::MultiplyByDisplayValue(sum / 4.0) + stats.stockPower;
}

int32_t DataCarConfig::GetStatsCombinedMaxDisplayValue(const std::vector<DataMentor>* mentors) const {
  int32_t sum = 0;
  for (auto& s : stats.stats) {
    // The last level is the step count less one; a stat without steps passes -1 and adds 0.
    sum += stats.GetStatValue(s.id, static_cast<int32_t>(s.steps.size()) - 1);
    for (auto& slot : s.dataImportParts) sum += slot.installCapacity * slot.upgradeValue;
  }
  if (mentors) sum += DataMentor::GetTotalMaxPowerFromAllMentors(*mentors);
  return DataCarStats::MultiplyByDisplayValue(sum / 4.0) + stats.stockPower;
}

std::optional<std::string> DataCarConfig::GetRankingSprite(int32_t score, int32_t offset) const {
  int32_t reached = 0;
  // Counts rungs, so their order does not matter. With limits 100 and 200, score 150 gives 1;
  // offset 1 then names rung 2, and offset 2 goes past the ladder and gives none.
  for (auto& r : rankings)
    if (score >= r.limit) ++reached;
  int32_t n = reached + offset;
  if (n < 0 || n > static_cast<int32_t>(rankings.size())) return std::nullopt;
  return fmt::format("CAR_RANK_{}", n);
}

float DataCarConfig::GetRankProgress(int32_t score) const {
  // A score equal to a limit starts the next stretch: progress 0, not 1 of the last.
  int32_t below = 0;
  std::optional<int32_t> above;
  // One pass finds the highest limit reached and the lowest still ahead, in whatever order the
  // rungs are stored. With limits 100 and 300, score 150 gives 50 / 200 = 0.25.
  for (auto& r : rankings) {
    if (r.limit <= score) below = std::max(below, r.limit);
    else if (!above || r.limit < *above) above = r.limit;
  }
  // Also taken when the car has no rankings at all.
  if (!above) return 1;
  return static_cast<float>(score - below) / static_cast<float>(*above - below);
}

}  // namespace dravik
