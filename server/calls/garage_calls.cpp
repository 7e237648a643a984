// Cars: unlocking one with its blueprints (which selects it and fills its fuel), buying fuel at the
// out-of-fuel offer's price, and the garage's batch of stat upgrades, rank-ups, import parts and paint.
#include <algorithm>
#include <variant>

#include "data/api/answers/car.h"
#include "data/api/requests/car.h"
#include "data/api/requests/shop.h"
#include "data/enums/enum_text.h"
#include "server/calls/license_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {
namespace {

constexpr int NOT_ALLOWED = 602;

// Why an entry of a garage batch was refused.
struct Refusal {
  std::string why;
};

// The points table of the car's class; none when the static data has none.
const DataRarityGaragePoints* PointsOf(const StaticDataBlob& data, const DataCarConfig& config) {
  return data.garage.GetDataRarityGaragePoints(config.GetTier(), config.GetRarity());
}

// A step up (a stat level or a rank) that an entry asks of an owned car, once the shared checks pass.
struct Step {
  const DataCarConfig* config = nullptr;
  DataCarState* car = nullptr;
  const DataRarityGaragePoints* points = nullptr;
  bool reached = false;  // the level is there already: done, not bought twice
};

// The checks a stat upgrade and a rank-up share: the player owns the car, the entry asks for the next
// level after the one `levelOf` reads (or one already reached), and the car's class has garage points.
template <class LevelOf>
std::variant<Step, Refusal> NextStep(const StaticDataBlob& data, PlayerIdentity& p, const std::string& carId,
                                     int32_t toLevel, LevelOf levelOf) {
  Step step{data.GetDataWithID<DataCarConfig>(carId), p.GetCarStateToRefresh(carId)};
  if (!step.config || !step.car) return Refusal{"car not owned"};
  int32_t level = levelOf(*step.car);
  if (toLevel <= level) {
    step.reached = true;
    return step;
  }
  if (toLevel != level + 1) return Refusal{"one step at a time"};
  step.points = PointsOf(data, *step.config);
  if (!step.points) return Refusal{"no garage points for the car's class"};
  return step;
}

// A stat level bought with soft currency; the price comes from the static data, never the request.
std::optional<Refusal> ApplyUpgrade(const StaticDataBlob& data, PlayerIdentity& p, const request::UpgradePurchase& u,
                                    std::vector<std::string>& changed) {
  auto checked = NextStep(data, p, u.carId, u.toLevel,
                          [&](const DataCarState& car) { return car.GetStatLevel(u.stat); });
  if (auto* refused = std::get_if<Refusal>(&checked)) return *refused;
  auto& step = std::get<Step>(checked);
  const DataCarStat& stat = step.config->stats.GetCarStat(u.stat);
  if (stat.id == StatId::Undefined) return Refusal{"no such stat"};
  if (step.reached) return std::nullopt;
  auto& caps = step.config->stats.statUpgradeStepsAtRank;
  if (caps.empty() || step.car->rank < 0) return Refusal{"no rank caps"};
  int32_t cap = caps[std::min<size_t>(static_cast<size_t>(step.car->rank), caps.size() - 1)];
  if (u.toLevel > cap || u.toLevel >= static_cast<int32_t>(stat.steps.size())) return Refusal{"at the rank cap"};
  int64_t price = stat.steps[static_cast<size_t>(u.toLevel)].price;
  if (p.GetResourceCount(ResourceType::SoftCurrency) < price) return Refusal{"not enough currency"};
  p.Refresh_AddResource(ResourceType::SoftCurrency, -price);
  step.car->Refresh_StatLevel(u.stat, u.toLevel);
  p.garageState.UpdateState(data.garage, step.points->GetPointsGainAtLevel(u.toLevel));
  changed.push_back(u.carId);
  return std::nullopt;
}

// A rank bought with the car's blueprints; entry r of the list lifts rank r to r + 1.
std::optional<Refusal> ApplyStarUp(const StaticDataBlob& data, PlayerIdentity& p, const request::UpgradeRank& r,
                                   std::vector<std::string>& changed) {
  auto checked =
      NextStep(data, p, r.carId, r.toLevel, [](const DataCarState& car) { return car.rank; });
  if (auto* refused = std::get_if<Refusal>(&checked)) return *refused;
  auto& step = std::get<Step>(checked);
  if (step.reached) return std::nullopt;
  int32_t rank = step.car->rank;
  int32_t ranks = static_cast<int32_t>(step.config->stats.statUpgradeStepsAtRank.size());
  if (r.toLevel > ranks - 1 || rank < 0 || rank >= static_cast<int32_t>(step.config->blueprintTokensAtRank.size()))
    return Refusal{"at the top rank"};
  int32_t needed = step.config->blueprintTokensAtRank[static_cast<size_t>(rank)];
  int32_t held = p.GetCarBlueprints(r.carId);
  if (held < needed) return Refusal{"not enough blueprints"};
  p.Refresh_Blueprints(r.carId, held - needed);
  step.car->rank = r.toLevel;
  p.garageState.UpdateState(data.garage, step.points->GetPointsGainAtRank(r.toLevel));
  changed.push_back(r.carId);
  return std::nullopt;
}

// One import part from the inventory into a stat's slot of its rarity, for the slot's price.
std::optional<Refusal> ApplyInstall(const StaticDataBlob& data, PlayerIdentity& p, const request::TuningPurchase& t,
                                    std::vector<std::string>& changed) {
  auto* config = data.GetDataWithID<DataCarConfig>(t.carId);
  DataCarState* car = p.GetCarStateToRefresh(t.carId);
  if (!config || !car) return Refusal{"car not owned"};
  if (t.tier != config->GetTier()) return Refusal{"a part of another class"};
  const DataCarStat& stat = config->stats.GetCarStat(t.stat);
  int32_t capacity = stat.GetImportPartCapacity(t.rarity);
  auto* installed = car->GetInstalledImportParts(t.stat);
  int32_t count = installed ? installed->GetImportPartsCount(t.rarity) : 0;
  if (stat.id == StatId::Undefined || count >= capacity) return Refusal{"the slot is full"};
  int32_t available = p.GetAvailableImportPartsCount(t.rarity, t.tier, t.stat);
  if (available < 1) return Refusal{"no such part held"};
  auto* points = PointsOf(data, *config);
  auto* partPoints = points ? points->GetImportPartsForRarity(t.rarity) : nullptr;
  if (!partPoints) return Refusal{"no garage points for the part"};
  int64_t price = stat.GetImportPartPrice(t.rarity);
  if (p.GetResourceCount(ResourceType::SoftCurrency) < price) return Refusal{"not enough currency"};
  p.Refresh_AddResource(ResourceType::SoftCurrency, -price);
  car->Refresh_InstalledImportParts(DataImportPart::Refresh_Create(t.rarity, t.tier, t.stat, count + 1));
  p.Refresh_ImportPartsAvailable(DataImportPart::Refresh_Create(t.rarity, t.tier, t.stat, available - 1));
  p.garageState.UpdateState(data.garage, partPoints->points);
  changed.push_back(t.carId);
  return std::nullopt;
}

// A paint, decal or colour the car may wear: a default of its own or shared, or one it has unlocked.
// A shared colour may be worn as the paint's or the decal's colour.
std::optional<Refusal> ApplyCustomization(const StaticDataBlob& data, PlayerIdentity& p,
                                          const request::CustomizationSelection& c,
                                          std::vector<std::string>& changed) {
  DataCarState* car = p.GetCarStateToRefresh(c.carId);
  if (!car) return Refusal{"car not owned"};
  auto* item = data.carCustomizations.GetCustomizationItem(c.customizationId);
  if (!item) return Refusal{"unknown customisation"};
  if (item->carId && *item->carId != c.carId) return Refusal{"another car's customisation"};
  CustomizationType type = item->Type();
  bool colourSlot = c.typeId == CustomizationType::PaintColor || c.typeId == CustomizationType::DecalColor;
  if (c.typeId == CustomizationType::Color || c.typeId == CustomizationType::Undefined ||
      !(type == c.typeId || (type == CustomizationType::Color && colourSlot)))
    return Refusal{"the customisation does not fit"};
  if (!item->isDefault) {
    auto unlocked = car->AvailableCustomizationsMapped();
    auto it = unlocked.find(type);
    if (it == unlocked.end() || std::find(it->second.begin(), it->second.end(), c.customizationId) == it->second.end())
      return Refusal{"customisation locked"};
  }
  car->Refresh_SelectedCustomization(c.typeId, c.customizationId);
  changed.push_back(c.carId);
  return std::nullopt;
}

}  // namespace

CallAnswer UnlockCar(CallContext& call) {
  std::string error;
  auto request = call.Read<request::UnlockCar>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  const std::string& carId = request->carId;
  auto* config = call.data.GetDataWithID<DataCarConfig>(carId);
  if (!config) return CallAnswer::BadRequest("unknown car");
  auto& p = call.player;
  if (p.IsCarUnlocked(carId)) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "already owned");
  // Entry 0 of the blueprint list is the unlock's price; a car without one cannot be unlocked.
  if (config->blueprintTokensAtRank.empty()) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "no unlock price");
  int32_t needed = config->blueprintTokensAtRank.front();
  int32_t held = p.GetCarBlueprints(carId);
  if (held < needed) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "not enough blueprints");
  p.Refresh_Blueprints(carId, held - needed);
  p.unlockedCars.push_back(NewCarState(*config, call.now));
  p.unlockedCars.back().rank = 1;
  p.selectedCarID = carId;
  return CallAnswer::Ok(answer::UnlockCar{carId, p.unlockedCars.back(), p.garageState, Holdings(p)});
}

// The garage's waiting changes, applied in order in the call's one transaction. Only what was bought
// travels: the prices, counts and garage points are the static data's, each entry earning its points
// as the client's prediction did. One refused entry refuses the whole batch, and nothing changes.
CallAnswer ModifyCars(CallContext& call) {
  auto* items = call.body.Items();
  if (!items) return CallAnswer::BadRequest("expected an array of garage changes");
  auto& p = call.player;
  std::vector<std::string> changed;
  LicenceActivity bought;
  for (size_t i = 0; i < items->size(); ++i) {
    std::string error;
    auto entry = json::FromTree<request::CarModificationEntry>((*items)[i], false, &error);
    if (!entry) return CallAnswer::BadRequest(fmt::format("entry {}: {}", i, error));
    int members = (entry->upgrade ? 1 : 0) + (entry->starUp ? 1 : 0) + (entry->installImportPart ? 1 : 0) +
                  (entry->customization ? 1 : 0);
    if (members != 1) return CallAnswer::BadRequest(fmt::format("entry {}: exactly one change expected", i));
    std::optional<Refusal> refused;
    size_t before = changed.size();
    if (entry->upgrade) refused = ApplyUpgrade(call.data, p, *entry->upgrade, changed);
    if (entry->starUp) refused = ApplyStarUp(call.data, p, *entry->starUp, changed);
    // A level already reached is no purchase, and counts for no licence mission.
    if (changed.size() > before) {
      if (entry->upgrade) ++bought.statUpgrades;
      if (entry->starUp) ++bought.rankUps;
    }
    if (entry->installImportPart) refused = ApplyInstall(call.data, p, *entry->installImportPart, changed);
    if (entry->customization) refused = ApplyCustomization(call.data, p, *entry->customization, changed);
    if (refused) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, fmt::format("entry {}: {}", i, refused->why));
  }
  answer::CarModifications result;
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (auto& id : changed)
    if (auto* car = p.FindCarState(id)) result.carStates.push_back(*car);
  result.inventory = Holdings(p);
  result.garageState = p.garageState;
  auto answer = CallAnswer::Ok(result);
  // The batch's answer has no licence field of its own: a moved mission travels beside it.
  if (AdvanceLicence(p, call.data, bought))
    answer.body.Set(std::string(DataLicenseState::ENDPOINTLESS_KEY), json::ToTree(p.licenseState));
  return answer;
}

CallAnswer PurchaseFuel(CallContext& call) {
  std::string error;
  auto request = call.Read<request::FuelPurchase>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->carId.empty()) return CallAnswer::BadRequest("fuel needs carId");
  auto& p = call.player;
  DataCarState* car = p.GetCarStateToRefresh(request->carId);
  if (!car) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "car not owned");
  int32_t current = car->fuel.GetCurrentValue(call.now);
  int32_t missing = car->fuel.generatedMax - current;
  if (missing <= 0) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "the tank is full");
  // The offer the out-of-fuel page shows: a full tank for its price, or its units for a watched advert.
  const DataAdData& offer = call.data.sharedConfig.adData;
  int32_t added = missing;
  if (request->watchAd) {
    added = std::min(missing, std::max(offer.fuelPerAd, 1));
  } else {
    auto currency = ParseEnum<ResourceType>(offer.priceType);
    if (currency == ResourceType::Undefined) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "no fuel price");
    int64_t price = std::max(offer.cost, 0);
    if (p.GetResourceCount(currency) < price) return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, "not enough currency");
    p.Refresh_AddResource(currency, -price);
  }
  car->fuel.value = current + added;
  car->fuel.epoch = call.now;
  return CallAnswer::Ok(answer::FuelPurchase{*car, Holdings(p), std::nullopt});
}

}  // namespace dravik::server
