/*
 * Reads and updates the lists of one owned car. The lists are searched linearly and the first
 * entry for a key counts; the Refresh_ methods overwrite that entry or append a new one, so
 * readers and writers agree on which entry is current.
 */
#include "data/player/car_state.h"

#include <algorithm>

#include "data/static/car_config.h"

namespace dravik {

// Each configured stat gets an explicit level 0, and matchmakingRank is set to 0 instead of being
// left absent.
DataCarState DataCarState::Create_DummyMinState(const DataCarConfig& config) {
  DataCarState state;
  state.id = config.id;
  state.matchmakingRank = 0;
  for (auto& stat : config.stats.stats) state.stats.push_back({stat.id, 0});
  return state;
}

int32_t DataCarState::GetStatLevel(StatId stat) const {
  for (auto& s : stats)
    if (s.id == stat) return s.value;
  return 0;
}

const DataImportPartState* DataCarState::GetInstalledImportParts(StatId stat) const {
  for (auto& p : installedImportParts)
    if (p.id == stat) return &p;
  return nullptr;
}

std::map<CustomizationType, std::string> DataCarState::CurrentCustomizationsMapped() const {
  std::map<CustomizationType, std::string> map;
  // emplace keeps the value already in the map, so the first entry of a kind wins, the same one
  // Refresh_SelectedCustomization overwrites.
  for (auto& c : currentCustomizations)
    if (c.id != CustomizationType::Color) map.emplace(c.id, c.value);
  return map;
}

std::map<CustomizationType, std::vector<std::string>> DataCarState::AvailableCustomizationsMapped() const {
  std::map<CustomizationType, std::vector<std::string>> map;
  for (auto& c : availableCustomizations) {
    auto& ids = map[c.id];
    if (std::find(ids.begin(), ids.end(), c.value) == ids.end()) ids.push_back(c.value);
  }
  return map;
}

// Counts distinct ids: a list holding a, a and b for one kind gives 2.
int32_t DataCarState::GetCarCustomizationCount(CustomizationType type) const {
  auto map = AvailableCustomizationsMapped();
  auto it = map.find(type);
  return it == map.end() ? 0 : static_cast<int32_t>(it->second.size());
}

void DataCarState::Refresh_StatLevel(StatId stat, int32_t level) {
  for (auto& s : stats)
    if (s.id == stat) {
      s.value = level;
      return;
    }
  stats.push_back({stat, level});
}

void DataCarState::Refresh_SelectedCustomization(CustomizationType type, const std::string& customizationId) {
  for (auto& c : currentCustomizations)
    if (c.id == type) {
      c.value = customizationId;
      return;
    }
  currentCustomizations.push_back({type, customizationId});
}

// Two-level update: first the stat's entry, then the rarity within it. The count is stored as
// given, not added, so a part with partsCount 3 replaces an earlier 2 with 3.
void DataCarState::Refresh_InstalledImportParts(const DataImportPart& part) {
  StatId stat = part.GetStatId();
  Rarity rarity = part.GetRarity();
  auto it = std::find_if(installedImportParts.begin(), installedImportParts.end(),
                         [&](auto& p) { return p.id == stat; });
  // insert returns an iterator to the new element, which is needed because growing the vector can
  // invalidate the old one.
  if (it == installedImportParts.end()) it = installedImportParts.insert(installedImportParts.end(), {stat, {}});
  for (auto& p : it->parts)
    if (p.id == rarity) {
      p.value = part.partsCount;
      return;
    }
  it->parts.push_back({rarity, part.partsCount});
}

}  // namespace dravik
