// A car's static definition: class, fuel, stats with their upgrade steps and import-part slots, the
// blueprints per rank and the ranking rungs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/car_enums.h"

namespace dravik {

struct DataCarState;
struct DataMentor;
struct DataMentorState;

struct DataCarStatStep {
  int32_t price = 0;  // soft currency to reach this step
  int32_t stat = 0;   // stat gained by this step

  void Describe(json::Fields& f) { f("price", price)("stat", stat); }
};

// What one import part of a rarity costs and gives, and how many fit.
struct DataImportPartSlot {
  Rarity rarityId = Rarity::Undefined;
  int32_t installPrice = 0;
  int32_t installCapacity = 0;
  int32_t upgradeValue = 0;

  void Describe(json::Fields& f) {
    f("rarityId", rarityId)("installPrice", installPrice)("installCapacity", installCapacity)(
        "upgradeValue", upgradeValue);
  }
};

struct DataCarStat {
  StatId id = StatId::Undefined;
  std::string localizationTag;
  std::vector<DataCarStatStep> steps;  // level 0 first
  std::vector<DataImportPartSlot> dataImportParts;

  std::string DescriptionTag() const { return localizationTag + "_DESCRIPTION"; }
  const std::vector<DataCarStatStep>& Steps() const { return steps; }
  // The first slot of that rarity's values; 0 without one.
  int32_t GetImportPartCapacity(Rarity rarity) const;
  int32_t GetImportPartPrice(Rarity rarity) const;
  int32_t GetImportPartUpgradeValue(Rarity rarity) const;

  void Describe(json::Fields& f) {
    f("id", id)("localizationTag", localizationTag)("steps", steps)("dataImportParts", dataImportParts,
                                                                     json::Presence::Optional);
  }
};

struct DataCarStats {
  // Handling values that are not upgraded; also part of a racer's room form.
  struct Hidden {
    float steering = 0;
    float mass = 0;

    bool operator==(const Hidden&) const = default;
    void Describe(json::Fields& f) { f("steering", steering)("mass", mass); }
  };

  static constexpr double DISPLAY_MULTIPLIER = 4.4;

  int32_t stockPower = 0;
  std::vector<DataCarStat> stats;
  std::vector<int32_t> statUpgradeStepsAtRank;  // the highest stat level allowed at each rank
  Hidden hiddenStats;

  const std::vector<DataCarStat>& Stats() const { return stats; }
  const std::vector<int32_t>& StatUpgradeStepsAtRank() const { return statUpgradeStepsAtRank; }
  // The stat's definition; an empty one when absent.
  const DataCarStat& GetCarStat(StatId stat) const;
  // The sum of the steps' stat values from 0 to the level.
  int32_t GetStatValue(StatId stat, int32_t level) const;
  // value x 4.4, rounded half to even.
  static int32_t MultiplyByDisplayValue(double value);
  // The value at the car's level, plus its installed import parts, plus the mentors' boost when both
  // mentor lists are given.
  int32_t GetStatFullValue(StatId stat, const DataCarState& car, const std::vector<DataMentorState>* mentorStates,
                           const std::vector<DataMentor>* mentors) const;
  int32_t GetStatFullDisplayValue(StatId stat, const DataCarState& car,
                                  const std::vector<DataMentorState>* mentorStates,
                                  const std::vector<DataMentor>* mentors) const;
  // The integer quarter of the four full display values.
  int32_t GetStatsCombinedFullDisplayValue(const DataCarState& car, const std::vector<DataMentorState>* mentorStates,
                                           const std::vector<DataMentor>* mentors) const;
  // The integer quarter of the four full values.
  int32_t GetStatsCombinedAverageValue(const DataCarState& car, const std::vector<DataMentorState>* mentorStates,
                                       const std::vector<DataMentor>* mentors) const;

  void Describe(json::Fields& f) {
    f("stockPower", stockPower)("stats", stats)("statUpgradeStepsAtRank", statUpgradeStepsAtRank)("hiddenStats",
                                                                                                 hiddenStats);
  }
};

// A rung of a car's ranking ladder, reached at a score.
struct DataCarRanking {
  std::string id;
  int32_t limit = 0;
  std::optional<ResourceValue> reward;

  void Describe(json::Fields& f) { f("id", id)("limit", limit)("reward", reward); }
};

struct DataCarConfig {
  std::string id;
  int32_t order = 0;
  std::string tier;    // wire name of a CarTier
  std::string rarity;  // wire name of a Rarity
  std::string manufacturerTag;
  bool isCustomizable = false;
  int32_t maxFuel = 0;
  int32_t minutesPerFuel = 0;
  DataCarStats stats;
  std::vector<int32_t> blueprintTokensAtRank;  // entry 0 unlocks the car and lifts it from rank 0 to 1
  std::vector<DataCarRanking> rankings;

  const std::string& ID() const { return id; }
  std::string LocalizationTag() const { return "CAR_NAME_" + id; }
  CarTier GetTier() const { return ParseEnum<CarTier>(tier); }
  Rarity GetRarity() const { return ParseEnum<Rarity>(rarity); }
  const std::vector<int32_t>& Blueprints() const { return blueprintTokensAtRank; }
  const std::vector<DataCarRanking>& Rankings() const { return rankings; }

  // The blueprints needed to leave a rank (negative ranks read entry 0); -1 at the top rank.
  int32_t GetBlueprintsForNextRank(int32_t rank) const;
  // The price of the step after the current level; 0 when there is none.
  int32_t GetStatUpgradePrice(StatId stat, int32_t currentLevel) const;
  // The display value of a quarter of all stats at level 0, plus the stock power.
  int32_t GetStatsCombinedMinDisplayValue() const;
  // The same at the last steps with full import-part slots, plus the mentors' largest total boost
  // when the mentors are given.
  int32_t GetStatsCombinedMaxDisplayValue(const std::vector<DataMentor>* mentors) const;
  // The rank sprite "CAR_RANK_{n}", n the rungs reached plus the offset; none outside 0..rungs.
  std::optional<std::string> GetRankingSprite(int32_t score, int32_t offset = 0) const;
  // Progress from the last limit reached to the next one, 0..1; 0 at a limit, 1 past the last.
  float GetRankProgress(int32_t score) const;

  void Describe(json::Fields& f) {
    f("id", id)("order", order)("tier", tier)("rarity", rarity)("manufacturerTag", manufacturerTag)(
        "isCustomizable", isCustomizable)("maxFuel", maxFuel)("minutesPerFuel", minutesPerFuel)("stats", stats)(
        "blueprintTokensAtRank", blueprintTokensAtRank)("rankings", rankings, json::Presence::Optional);
  }
};

}  // namespace dravik
