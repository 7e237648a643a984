// A racer's car as it was when the race was set up: nothing that arrives during the race changes the
// stats or looks that the simulation and the visuals read. Its binary form is part of ghost files and
// of the room record that announces a racer.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/common/customization.h"
#include "data/common/resource_value.h"
#include "data/static/car_config.h"
#include "engine/io/binary.h"

namespace dravik {

struct DataCarState;
struct DataMentor;
struct DataMentorState;
struct PlayerIdentity;
struct StaticDataBlob;

// Stat values in 0..1 that replace a car's stats (a track scene's override).
struct ReplacedStats {
  float power = 0, handling = 0, nitro = 0, traction = 0;
};

class LockedCarState {
 public:
  // The binary form written now; readers of older forms lack the mass (read as 25).
  static constexpr int32_t CURRENT_VERSION = 7;
  static constexpr float DEFAULT_MASS = 25.0f;

  using StatValues = std::vector<EnumValue<StatId, int32_t>>;

  LockedCarState() = default;

  // The selected car with its upgrades, parts and the mentors' boosts; the shared default car at its
  // minimum when none is selected. None when the car is missing from the static data.
  static std::optional<LockedCarState> Create_FromIdentity(const StaticDataBlob& blob, const PlayerIdentity& identity);
  // The car state's car with these stats and no mentor boosts.
  static LockedCarState Create_FromCustomStats(const DataCarStats& stats, const DataCarState& carState);
  // A lent car (event races): mentor boosts of the identity when given. None for a car missing from the data.
  static std::optional<LockedCarState> Create_WithCarState(const StaticDataBlob& blob, const DataCarState& carState,
                                                           const PlayerIdentity* identity);
  // Only the car id: no stats, no lists.
  static LockedCarState Create_DummyFromCarId(std::string carId);
  static LockedCarState Create_VisualsOnly(std::string carId,
                                           const std::optional<std::vector<CustomizationValue>>& customizations);
  // Another car's looks with the source's performance.
  static LockedCarState Create_CopyWithReplacedVisuals(const LockedCarState& source, std::string carId,
                                                       std::optional<std::vector<CustomizationValue>> customizations);
  // The source's car and looks with four stats: each value x 1000, truncated toward zero.
  static LockedCarState Create_CopyWithReplacedStats(const LockedCarState& source, const ReplacedStats& values);

  // One entry per stat, in the order Engine, Nitro, Handling, Traction.
  static StatValues GenerateFullStatValues(const DataCarStats& stats, const DataCarState& carState,
                                           const std::vector<DataMentorState>* mentorStates,
                                           const std::vector<DataMentor>* mentors);

  const std::string& CarId() const { return carId; }
  const DataCarStats::Hidden& HiddenStats() const { return hiddenStats; }
  const std::optional<std::vector<CustomizationValue>>& CurrentCustomizations() const { return currentCustomizations; }
  const std::optional<StatValues>& FullStatValues() const { return fullStatValues; }
  // The first entry's value; 0 when absent.
  int32_t GetFullStatValue(StatId stat) const;
  // The mean of all full stat values; 0 without them.
  float StatAverage() const;
  std::map<CustomizationType, std::string> GetCurrentCustomizationsMapped() const;

  // A display-only state (no stat list) is written with no stats.
  void Room_Serialize(BinaryWriter& writer) const;
  // None when the bytes are short, malformed or hold a count beyond what remains.
  static std::optional<LockedCarState> Room_Deserialize(BinaryReader& reader, int32_t version);

  bool operator==(const LockedCarState&) const = default;

 private:
  std::string carId;
  DataCarStats::Hidden hiddenStats;
  std::optional<std::vector<CustomizationValue>> currentCustomizations;
  std::optional<StatValues> fullStatValues;
};

// Reads a count of entries that each take at least minBytes; a negative count, or one the remaining
// bytes cannot hold, fails the reader's record.
std::optional<int32_t> ReadEntryCount(BinaryReader& reader, size_t minBytes);

}  // namespace dravik
