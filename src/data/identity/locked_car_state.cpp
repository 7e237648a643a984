/*
 * Resolves a car's config, upgrades and looks into plain values held by a LockedCarState, and
 * moves those values through the room's binary form. Factories that need the static data look up
 * the car config first and give none without it; the others always return a state. Calculated
 * stats come from GenerateFullStatValues, while the copying factories start from a whole source
 * state and replace one part. Room_Serialize and Room_Deserialize must keep the same field order,
 * with ReadEntryCount checking each list's count before its entries are read.
 */
#include "data/identity/locked_car_state.h"

#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"

namespace dravik {

// Zero is a valid count. The negative test has to come before the cast, which would turn -1 into a
// huge unsigned number.
std::optional<int32_t> ReadEntryCount(BinaryReader& reader, size_t minBytes) {
  int32_t count = reader.ReadInt32();
  if (!reader.Ok() || count < 0) return std::nullopt;
  // The product is taken in 64 bits so that a large count cannot wrap around and pass. With 10
  // bytes left and minBytes 5, a count of 2 passes and 3 (15 bytes) is refused.
  if (static_cast<uint64_t>(count) * minBytes > reader.Remaining()) return std::nullopt;
  return count;
}

std::optional<LockedCarState> LockedCarState::Create_FromIdentity(const StaticDataBlob& blob,
                                                                  const PlayerIdentity& identity) {
  if (identity.selectedCarID.empty()) {
    auto* config = blob.GetDataWithID<DataCarConfig>(blob.sharedConfig.defaultCar);
    if (!config) return std::nullopt;
    // This path goes through Create_FromCustomStats, so the default car gets no mentor boosts even
    // if the identity has mentors.
    return Create_FromCustomStats(config->stats, DataCarState::Create_DummyMinState(*config));
  }
  auto* config = blob.GetDataWithID<DataCarConfig>(identity.selectedCarID);
  if (!config) return std::nullopt;
  DataCarState car = identity.GetActiveCarState();
  LockedCarState state;
  // The id, looks and upgrades come from the active car state, but the config was found by
  // selectedCarID, so both must name the same car.
  state.carId = car.id;
  state.currentCustomizations = car.currentCustomizations;
  state.hiddenStats = config->stats.hiddenStats;
  state.fullStatValues = GenerateFullStatValues(config->stats, car, &identity.mentorStates, &blob.mentorData);
  return state;
}

LockedCarState LockedCarState::Create_FromCustomStats(const DataCarStats& stats, const DataCarState& carState) {
  LockedCarState state;
  state.carId = carState.id;
  state.currentCustomizations = carState.currentCustomizations;
  state.hiddenStats = stats.hiddenStats;
  state.fullStatValues = GenerateFullStatValues(stats, carState, nullptr, nullptr);
  return state;
}

// Works like Create_FromIdentity but takes the car state from the caller, so the car need not be
// the identity's selected one. Without an identity the mentor states are null, while the mentor
// data is still passed on.
std::optional<LockedCarState> LockedCarState::Create_WithCarState(const StaticDataBlob& blob,
                                                                  const DataCarState& carState,
                                                                  const PlayerIdentity* identity) {
  auto* config = blob.GetDataWithID<DataCarConfig>(carState.id);
  if (!config) return std::nullopt;
  LockedCarState state;
  state.carId = carState.id;
  state.currentCustomizations = carState.currentCustomizations;
  state.hiddenStats = config->stats.hiddenStats;
  state.fullStatValues = GenerateFullStatValues(config->stats, carState, identity ? &identity->mentorStates : nullptr,
                                                &blob.mentorData);
  return state;
}

// Both optional lists stay absent, so GetFullStatValue and StatAverage give 0 for such a state.
LockedCarState LockedCarState::Create_DummyFromCarId(std::string carId) {
  LockedCarState state;
  state.carId = std::move(carId);
  return state;
}

LockedCarState LockedCarState::Create_VisualsOnly(
    std::string carId, const std::optional<std::vector<CustomizationValue>>& customizations) {
  LockedCarState state;
  state.carId = std::move(carId);
  // Missing customizations become a present but empty list here, unlike in Create_DummyFromCarId;
  // the two states therefore compare unequal even with the same car id.
  state.currentCustomizations = customizations.value_or(std::vector<CustomizationValue>{});
  return state;
}

// Hidden and full stats stay those of the source, even though carId now names another car. Passing
// no customizations removes the source's list.
LockedCarState LockedCarState::Create_CopyWithReplacedVisuals(
    const LockedCarState& source, std::string carId, std::optional<std::vector<CustomizationValue>> customizations) {
  LockedCarState state = source;
  state.carId = std::move(carId);
  state.currentCustomizations = std::move(customizations);
  return state;
}

LockedCarState LockedCarState::Create_CopyWithReplacedStats(const LockedCarState& source, const ReplacedStats& values) {
  // In double, so that a value like 0.29 does not lose a unit to float rounding before truncation.
  auto scaled = [](float v) { return static_cast<int32_t>(static_cast<double>(v) * 1000.0); };
  LockedCarState state = source;
  // The whole list is replaced, so no earlier entry survives; car id, looks and hidden stats do.
  // The order differs from GenerateFullStatValues: lookups by id are unaffected, but operator==
  // and the written bytes depend on it.
  state.fullStatValues = StatValues{{StatId::Engine, scaled(values.power)},
                                    {StatId::Handling, scaled(values.handling)},
                                    {StatId::Nitro, scaled(values.nitro)},
                                    {StatId::Traction, scaled(values.traction)}};
  return state;
}

LockedCarState::StatValues LockedCarState::GenerateFullStatValues(const DataCarStats& stats,
                                                                  const DataCarState& carState,
                                                                  const std::vector<DataMentorState>* mentorStates,
                                                                  const std::vector<DataMentor>* mentors) {
  StatValues values;
  for (StatId s : {StatId::Engine, StatId::Nitro, StatId::Handling, StatId::Traction})
    values.push_back({s, stats.GetStatFullValue(s, carState, mentorStates, mentors)});
  return values;
}

int32_t LockedCarState::GetFullStatValue(StatId stat) const {
  if (!fullStatValues) return 0;
  for (auto& v : *fullStatValues)
    if (v.id == stat) return v.value;
  return 0;
}

float LockedCarState::StatAverage() const {
  // The empty test matters as well as the absent one: a state read from a record with no stats has
  // a present, empty list, and its size would be the divisor below.
  if (!fullStatValues || fullStatValues->empty()) return 0;
  // Summing in double avoids int32 overflow and keeps the fraction: 600, 500, 400 and 301 give
  // 1801 / 4 = 450.25.
  double sum = 0;
  for (auto& v : *fullStatValues) sum += v.value;
  return static_cast<float>(sum / static_cast<double>(fullStatValues->size()));
}

std::map<CustomizationType, std::string> LockedCarState::GetCurrentCustomizationsMapped() const {
  if (!currentCustomizations) return {};
  return CustomizationValue::MapValues(*currentCustomizations);
}

// Writes the current form, mass included, but no version number; the caller has to supply that
// when reading. Enum values go out as text, so renaming one changes the format.
void LockedCarState::Room_Serialize(BinaryWriter& writer) const {
  writer.WriteString(carId);
  writer.WriteFloat(hiddenStats.steering);
  writer.WriteFloat(hiddenStats.mass);
  // An absent list is written like an empty one, as a count of 0. The reference keeps the
  // temporary alive until the end of the method.
  auto& customizations = currentCustomizations ? *currentCustomizations : std::vector<CustomizationValue>{};
  writer.WriteInt32(static_cast<int32_t>(customizations.size()));
  for (auto& c : customizations) {
    writer.WriteString(json::EnumToString(c.id));
    writer.WriteString(c.value);
  }
  auto& stats = fullStatValues ? *fullStatValues : StatValues{};
  writer.WriteInt32(static_cast<int32_t>(stats.size()));
  for (auto& s : stats) {
    writer.WriteString(json::EnumToString(s.id));
    writer.WriteInt32(s.value);
  }
}

std::optional<LockedCarState> LockedCarState::Room_Deserialize(BinaryReader& reader, int32_t version) {
  LockedCarState state;
  state.carId = reader.ReadString();
  state.hiddenStats.steering = reader.ReadFloat();
  // The test is tied to CURRENT_VERSION: once that is raised, version 7 records would be read
  // without their mass, and every later field would be misplaced.
  state.hiddenStats.mass = version >= CURRENT_VERSION ? reader.ReadFloat() : DEFAULT_MASS;
  auto customizationCount = ReadEntryCount(reader, 2);  // two strings of at least their length byte
  if (!customizationCount) return std::nullopt;
  // The list is created even for a count of 0, so a state written without lists comes back with
  // empty ones and does not equal its source.
  auto& customizations = state.currentCustomizations.emplace();
  for (int32_t i = 0; i < *customizationCount && reader.Ok(); ++i) {
    CustomizationType type = ParseEnum<CustomizationType>(reader.ReadString());
    customizations.push_back({type, reader.ReadString()});
  }
  auto statCount = ReadEntryCount(reader, 5);  // a string and an int32
  if (!statCount) return std::nullopt;
  auto& stats = state.fullStatValues.emplace();
  for (int32_t i = 0; i < *statCount && reader.Ok(); ++i) {
    StatId stat = ParseEnum<StatId>(reader.ReadString());
    stats.push_back({stat, reader.ReadInt32()});
  }
  // An entry cut off by the end of the data may already be in the list, so the whole state is
  // dropped here.
  if (!reader.Ok()) return std::nullopt;
  return state;
}

}  // namespace dravik
