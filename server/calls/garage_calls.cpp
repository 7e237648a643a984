// Cars: unlocking one with its blueprints (which selects it and fills its fuel) and buying fuel.
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {
namespace {

// Hard currency for one missing unit of fuel.
constexpr int32_t FUEL_UNIT_PRICE = 2;
// Units one watched advert gives.
constexpr int32_t FUEL_PER_AD = 1;

}  // namespace

CallAnswer UnlockCar(CallContext& call) {
  std::string carId = call.Query("carId");
  auto* config = call.data.GetDataWithID<DataCarConfig>(carId);
  if (!config) return CallAnswer::BadRequest("unknown car");
  auto& p = call.player;
  if (p.IsCarUnlocked(carId)) return CallAnswer::Refuse("not_allowed", 602, "already owned");
  int32_t needed = config->blueprintTokensAtRank.empty() ? 0 : config->blueprintTokensAtRank.front();
  int32_t held = p.GetCarBlueprints(carId);
  if (held < needed) return CallAnswer::Refuse("not_allowed", 602, "not enough blueprints");
  p.Refresh_Blueprints(carId, held - needed);
  p.unlockedCars.push_back(NewCarState(*config, call.now));
  p.unlockedCars.back().rank = 1;
  p.selectedCarID = carId;
  Json a = Json::MakeObject();
  a.Set("selectedCarID", carId);
  a.Set("carState", json::ToTree(p.unlockedCars.back()));
  a.Set("garageState", json::ToTree(p.garageState));
  a.Set("inventory", InventoryJson(p));
  return CallAnswer::Ok(std::move(a));
}

CallAnswer PurchaseFuel(CallContext& call) {
  auto* carId = call.body.IsObject() ? call.body.Find("carId") : nullptr;
  auto* watchAd = call.body.IsObject() ? call.body.Find("watchAd") : nullptr;
  if (!carId || !carId->GetString() || !watchAd || !watchAd->IsBool())
    return CallAnswer::BadRequest("fuel needs carId and watchAd");
  auto& p = call.player;
  DataCarState* car = p.GetCarStateToRefresh(*carId->GetString());
  if (!car) return CallAnswer::Refuse("not_allowed", 602, "car not owned");
  int32_t current = car->fuel.GetCurrentValue(call.now);
  int32_t missing = car->fuel.generatedMax - current;
  if (missing <= 0) return CallAnswer::Refuse("not_allowed", 602, "the tank is full");
  int32_t added = missing;
  if (*watchAd->GetBool()) {
    added = std::min(missing, FUEL_PER_AD);
  } else {
    int64_t price = static_cast<int64_t>(missing) * FUEL_UNIT_PRICE;
    if (p.GetResourceCount(ResourceType::HardCurrency) < price)
      return CallAnswer::Refuse("not_allowed", 602, "not enough hard currency");
    p.Refresh_AddResource(ResourceType::HardCurrency, -price);
  }
  car->fuel.value = current + added;
  car->fuel.epoch = call.now;
  Json a = Json::MakeObject();
  a.Set("carState", json::ToTree(*car));
  a.Set("inventory", InventoryJson(p));
  return CallAnswer::Ok(std::move(a));
}

}  // namespace dravik::server
