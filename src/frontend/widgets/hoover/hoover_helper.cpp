/*
 * Turns growth in garage tokens, blueprints and import parts into queued flights, and builds the
 * one object that carries the watchers. A handler compares the refreshed record with the stored
 * value, queues a positive difference and stores the new value last, since storing it first would
 * make the gain zero.
 */
#include "frontend/widgets/hoover/hoover_helper.h"

#include "online/login_manager.h"
#include "toolbox/core/global_data.h"
#include "toolbox/json_fields.h"

namespace dravik {

void GarageTokenHoover::InitializeValue(const PlayerIdentity& v) {
  displayedValue = v.garageState.currentGarageTokens;
  displayedLevel = v.garageState.garageLevel;
}

void GarageTokenHoover::OnValueChanged(const PlayerIdentity& v) {
  int32_t tokens = v.garageState.currentGarageTokens;
  int32_t level = v.garageState.garageLevel;
  int64_t gain = tokens - displayedValue;
  // With a requirement of 100 for the old level, 80 tokens shown and 5 now, the gain is 100 - 80 +
  // 5 = 25. If no requirement is found, the plain difference 5 - 80 = -75 stays and nothing is
  // queued.
  if (level > displayedLevel) {
    auto login = LoginManager::Instance();
    const auto* requirements = login ? &login->StaticData().Blob().garage.levelPointRequirements : nullptr;
    auto index = static_cast<size_t>(displayedLevel);
    // The tokens that filled the old level, plus the new balance; one level step is counted.
    if (requirements && displayedLevel >= 0 && index < requirements->size())
      gain = (*requirements)[index] - displayedValue + tokens;
  }
  if (gain > 0) Queue(ResourceType::GarageToken, std::to_string(gain));
  displayedValue = tokens;
  displayedLevel = level;
}

void BlueprintHoover::OnValueChanged(const PlayerIdentity& v) {
  auto current = v.Blueprints();
  for (auto& entry : current) {
    int32_t gain = entry.value;
    for (auto& shown : displayedValue)
      if (shown.id == entry.id) {
        gain = entry.value - shown.value;
        break;
      }
    if (gain > 0) {
      auto pair = IdValue<int32_t>::Create(entry.id, gain);
      Queue(ResourceType::Blueprint, json::ToJson(pair));
    }
  }
  // Replaces the whole list, so an id missing from this record is forgotten and would count in
  // full if it came back.
  displayedValue = std::move(current);
}

// Polled until true; without a cached identity the watcher goes on waiting.
bool LeaguePointHoover::CanRegister() const {
  auto* identity = TryGetCache<PlayerIdentity>();
  return identity && identity->IsLeagueUnlocked();
}

void ImportPartHoover::OnValueChanged(const PlayerIdentity& v) {
  auto current = v.AvailableImportParts();
  for (auto& entry : current) {
    // Stays the full count when no kind matches: 3 parts of a new kind queue 3, while 5 after 3
    // queue 2.
    int32_t gain = entry.partsCount;
    for (auto& shown : displayedValue)
      if (shown.IsMatch(entry)) {
        gain = entry.partsCount - shown.partsCount;
        break;
      }
    if (gain > 0) {
      auto part = DataImportPart::Refresh_Create(entry.GetRarity(), entry.GetTier(), entry.GetStatId(), gain);
      Queue(ResourceType::ImportPart, json::ToJson(part));
    }
  }
  displayedValue = std::move(current);
}

Ref<Object> CreateHooverWatchers() {
  static Ref<Object> kept;
  if (kept) return kept;
  auto watchers = GlobalData::CreatePersistentObject("HooverWatchers");
  watchers->Add<CurrencyHoover>(ResourceType::SoftCurrency);
  watchers->Add<CurrencyHoover>(ResourceType::HardCurrency);
  watchers->Add<ReputationPointHoover>();
  watchers->Add<GarageTokenHoover>();
  watchers->Add<BlueprintHoover>();
  watchers->Add<ImportPartHoover>();
  watchers->Add<LeaguePointHoover>();
  watchers->Add<SeasonPointHoover>();
  kept = watchers;
  return watchers;
}

}  // namespace dravik
