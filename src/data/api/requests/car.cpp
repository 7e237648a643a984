/*
 * Turns garage actions into queued entries, patches the cached identity at once and serialises the
 * queue later as one array. Each factory makes a change with a single entry plus the figures its
 * local patch needs. RefreshCachedData looks at the first entry alone, whereas Wire sends them
 * all, so a new change has to be applied to the cache before CombinedWith folds it into the
 * pending one.
 */
#include "data/api/requests/car.h"

namespace dravik::request {

TuningPurchase TuningPurchase::Create(std::string carId, const DataImportPart& installed) {
  return {std::move(carId), installed.GetRarity(), installed.GetStatId(), installed.GetTier()};
}

CarModifications CarModifications::Upgrade(UpgradePurchase upgrade, ResourceType currency, int32_t cost,
                                           std::optional<DataGarageState> garageState) {
  CarModifications m;
  m.serialized.push_back({.upgrade = std::move(upgrade)});
  m.cost = {currency, cost};
  m.garageState = garageState;
  return m;
}

// Both counts go into the cached part records exactly as given, so they must be the counts after
// the installation, not differences.
CarModifications CarModifications::Install(TuningPurchase install, ResourceType currency, int32_t cost,
                                           int32_t availableCount, int32_t installedCount,
                                           std::optional<DataGarageState> garageState) {
  CarModifications m;
  m.serialized.push_back({.installImportPart = std::move(install)});
  m.cost = {currency, cost};
  m.availableCount = availableCount;
  m.installedCount = installedCount;
  m.garageState = garageState;
  return m;
}

CarModifications CarModifications::Customize(CustomizationSelection customization) {
  CarModifications m;
  m.serialized.push_back({.customization = std::move(customization)});
  return m;
}

CarModifications CarModifications::StarUp(UpgradeRank starUp, int32_t blueprintCount,
                                          std::optional<DataGarageState> garageState) {
  CarModifications m;
  m.serialized.push_back({.starUp = std::move(starUp)});
  m.blueprintCount = blueprintCount;
  m.garageState = garageState;
  return m;
}

CarModifications CarModifications::CombinedWith(const CarModifications& older) const {
  CarModifications merged = older;
  // The size test also guards front(), which must not be called on an empty vector. A newer change
  // with several entries is appended without dropping anything.
  if (const auto* custom = serialized.size() == 1 ? &serialized.front().customization : nullptr; custom && *custom) {
    const auto& c = **custom;
    // Runs from the back so that an erase shifts only entries already visited: with three entries
    // i takes 2, 1 and 0.
    for (size_t i = merged.serialized.size(); i-- > 0;) {
      auto& old = merged.serialized[i].customization;
      if (old && old->carId == c.carId && old->typeId == c.typeId)
        merged.serialized.erase(merged.serialized.begin() + i);
    }
  }
  // Appending keeps the order in which the changes were made. Pending [paint A, upgrade] plus
  // paint B of the same car and type becomes [upgrade, paint B].
  merged.serialized.insert(merged.serialized.end(), serialized.begin(), serialized.end());
  return merged;
}

void CarModifications::RefreshCachedData(PlayerIdentity& identity) const {
  if (serialized.empty()) return;
  // In a merged change this can be an older entry, whose effect would then be applied a second
  // time while the appended one is missed.
  auto& entry = serialized.front();
  if (entry.customization) {
    if (auto* car = identity.GetCarStateToRefresh(entry.customization->carId))
      car->Refresh_SelectedCustomization(entry.customization->typeId, entry.customization->customizationId);
  } else if (entry.upgrade) {
    // Widened to 64 bits before the negation, so that no 32-bit cost can overflow. A cost of 300
    // adds -300.
    identity.Refresh_AddResource(cost.id, -static_cast<int64_t>(cost.value));
    identity.Refresh_CarUpgrade(entry.upgrade->carId, entry.upgrade->stat, entry.upgrade->toLevel);
  } else if (entry.installImportPart) {
    auto& part = *entry.installImportPart;
    identity.Refresh_AddResource(cost.id, -static_cast<int64_t>(cost.value));
    if (auto* car = identity.GetCarStateToRefresh(part.carId))
      car->Refresh_InstalledImportParts(
          DataImportPart::Refresh_Create(part.rarity, part.tier, part.stat, installedCount));
    identity.Refresh_ImportPartsAvailable(
        DataImportPart::Refresh_Create(part.rarity, part.tier, part.stat, availableCount));
  } else if (entry.starUp) {
    if (auto* car = identity.GetCarStateToRefresh(entry.starUp->carId)) car->rank = entry.starUp->toLevel;
    // Unlike the import part counts, blueprintCount is the amount spent: 50 held and 20 spent
    // stores 30.
    identity.Refresh_Blueprints(entry.starUp->carId, identity.GetCarBlueprints(entry.starUp->carId) - blueprintCount);
  }
  // Applies to every kind of entry, but Customize never sets a garage state.
  if (garageState) identity.Refresh_GarageState(*garageState);
}

api::WireRequest CarModifications::Wire() const {
  api::WireRequest wire;
  Json array = Json::MakeArray();
  // Each entry is copied because its Describe is not const, while Wire is. With no entries the
  // body is an empty array.
  for (auto entry : serialized) array.Push(json::ToTree(entry));
  wire.body = array.Dump();
  wire.contentType = std::string(api::CONTENT_TYPE_JSON);
  return wire;
}

}  // namespace dravik::request
