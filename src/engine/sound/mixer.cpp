/*
 * Keeps the groups in a flat list where each one holds its parent's index, and finds a gain by
 * walking up that list. Update() recomputes every group's level from its fromDb and toDb, so
 * whatever changes a level has to set those as well. Exposed parameters sit outside the blend:
 * Level() prefers them, and clearing one uncovers the blended level beneath. Groups are never
 * removed, so stored indices stay valid.
 */
#include "engine/sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace dravik {

float DbToGain(float db) { return db <= SILENT_DB ? 0.0f : std::pow(10.0f, db / 20.0f); }
// The 0.0001 cut-off is exactly -80 dB and also keeps zero away from the logarithm.
float GainToDb(float gain) { return gain <= 0.0001f ? SILENT_DB : std::max(SILENT_DB, 20.0f * std::log10(gain)); }

// Master must stay at index 0: Gain() falls back to that index, and the parent of -1 ends its
// walk.
Mixer::Mixer() { groups.push_back({std::string(MASTER), -1, 0, 0, 0, 0}); }

int Mixer::Index(std::string_view name) const {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == name) return static_cast<int>(i);
  return -1;
}

int Mixer::Checked(std::string_view name) const {
  int i = Index(name);
  if (i < 0) throw EngineError(fmt::format("mixer: no group '{}'", name));
  return i;
}

void Mixer::AddGroup(std::string name, std::string_view parent, float levelDb) {
  if (Index(name) >= 0) throw EngineError(fmt::format("mixer: group '{}' declared twice", name));
  int p = Checked(parent);
  groups.push_back({std::move(name), p, levelDb, levelDb, levelDb, levelDb});
}

bool Mixer::HasGroup(std::string_view name) const { return Index(name) >= 0; }

float Mixer::Level(std::string_view group) const {
  int i = Checked(group);
  for (auto& [name, exposed] : parameters)
    if (exposed.group == i && exposed.value) return *exposed.value;
  return groups[static_cast<size_t>(i)].levelDb;
}

void Mixer::SetLevel(std::string_view group, float db) {
  auto& g = groups[static_cast<size_t>(Checked(group))];
  // All three are set because Update() would otherwise overwrite levelDb on its next call.
  g.levelDb = g.fromDb = g.toDb = db;
}

float Mixer::Gain(std::string_view group) const {
  int i = group.empty() ? 0 : Index(group);
  if (i < 0) i = 0;
  float gain = 1;
  // Gains multiply as the dB levels add: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01.
  for (; i >= 0; i = groups[static_cast<size_t>(i)].parent)
    gain *= DbToGain(Level(groups[static_cast<size_t>(i)].name));
  return gain;
}

void Mixer::ExposeParameter(std::string parameter, std::string_view group) {
  parameters[std::move(parameter)] = {Checked(group), std::nullopt};
}

void Mixer::SetParameter(std::string_view parameter, float db) {
  auto it = parameters.find(parameter);
  if (it == parameters.end()) throw EngineError(fmt::format("mixer: no exposed parameter '{}'", parameter));
  it->second.value = db;
}

std::optional<float> Mixer::Parameter(std::string_view parameter) const {
  auto it = parameters.find(parameter);
  return it == parameters.end() ? std::nullopt : it->second.value;
}

void Mixer::ClearParameter(std::string_view parameter) {
  if (auto it = parameters.find(parameter); it != parameters.end()) it->second.value.reset();
}

void Mixer::AddSnapshot(std::string name, std::map<std::string, float> levelsDb) {
  // Unknown groups throw here, before anything is stored, and not later in the middle of a
  // transition.
  for (auto& [group, db] : levelsDb) Checked(group);
  snapshots[std::move(name)] = std::move(levelsDb);
}

void Mixer::TransitionTo(std::string_view snapshot, float seconds) {
  auto it = snapshots.find(snapshot);
  if (it == snapshots.end()) throw EngineError(fmt::format("mixer: no snapshot '{}'", snapshot));
  current = it->first;
  for (auto& g : groups) {
    auto level = it->second.find(g.name);
    // Starting from the present level lets a new transition interrupt a running one without a
    // jump.
    g.fromDb = g.levelDb;
    g.toDb = level == it->second.end() ? g.declaredDb : level->second;
  }
  blendLength = std::max(0.0f, seconds);
  blendElapsed = 0;
  // With a length of 0 this gives t = 1 and applies the snapshot at once; otherwise t = 0 and the
  // levels hold still.
  Update(0);
}

void Mixer::SetReverb(ReverbSettings settings) {
  reverb = settings;
  // The sound system compares this count with its own to see when the reverb must be sent again.
  ++reverbVersion;
}

void Mixer::Update(float realSeconds) {
  blendElapsed += std::max(0.0f, realSeconds);
  float t = blendLength <= 0 ? 1.0f : std::min(1.0f, blendElapsed / blendLength);
  for (auto& g : groups) g.levelDb = g.fromDb + (g.toDb - g.fromDb) * t;
}

}  // namespace dravik
