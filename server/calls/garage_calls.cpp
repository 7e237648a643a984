// Cars: unlocking one with its blueprints (which selects it and fills its fuel) and buying fuel at the
// out-of-fuel offer's price.
#include "data/api/answers/car.h"
#include "data/api/requests/car.h"
#include "data/api/requests/shop.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {
namespace {

}  // namespace

CallAnswer UnlockCar(CallContext& call) {
  std::string error;
  auto request = call.Read<request::UnlockCar>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  const std::string& carId = request->carId;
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
  return CallAnswer::Ok(answer::UnlockCar{carId, p.unlockedCars.back(), p.garageState, Holdings(p)});
}

CallAnswer PurchaseFuel(CallContext& call) {
  std::string error;
  auto request = call.Read<request::FuelPurchase>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->carId.empty()) return CallAnswer::BadRequest("fuel needs carId");
  auto& p = call.player;
  DataCarState* car = p.GetCarStateToRefresh(request->carId);
  if (!car) return CallAnswer::Refuse("not_allowed", 602, "car not owned");
  int32_t current = car->fuel.GetCurrentValue(call.now);
  int32_t missing = car->fuel.generatedMax - current;
  if (missing <= 0) return CallAnswer::Refuse("not_allowed", 602, "the tank is full");
  // The offer the out-of-fuel page shows: a full tank for its price, or its units for a watched advert.
  const DataAdData& offer = call.data.sharedConfig.adData;
  int32_t added = missing;
  if (request->watchAd) {
    added = std::min(missing, std::max(offer.fuelPerAd, 1));
  } else {
    auto currency = ParseEnum<ResourceType>(offer.priceType);
    if (currency == ResourceType::Undefined) return CallAnswer::Refuse("not_allowed", 602, "no fuel price");
    int64_t price = std::max(offer.cost, 0);
    if (p.GetResourceCount(currency) < price) return CallAnswer::Refuse("not_allowed", 602, "not enough currency");
    p.Refresh_AddResource(currency, -price);
  }
  car->fuel.value = current + added;
  car->fuel.epoch = call.now;
  return CallAnswer::Ok(answer::FuelPurchase{*car, Holdings(p), std::nullopt});
}

}  // namespace dravik::server
