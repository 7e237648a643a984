// Requests about cars and mentors: unlocking, ranking rewards, the batched garage changes and mentor levels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/wire.h"
#include "data/common/import_part.h"
#include "data/common/resource_value.h"
#include "data/enums/car_enums.h"
#include "data/enums/customization_type.h"
#include "data/enums/resource_type.h"
#include "data/player/player_identity.h"

namespace dravik::request {

struct UnlockCar {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string carId;

  void Describe(json::Fields& f) { f("carId", carId); }
};

struct ClaimCarRankingReward {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::string carId;
  std::string rewardId;

  void Describe(json::Fields& f) { f("carId", carId)("rewardId", rewardId); }
};

struct UpgradePurchase {
  std::string carId;
  StatId stat = StatId::Undefined;
  int32_t toLevel = 0;

  void Describe(json::Fields& f) { f("carId", carId)("stat", stat)("toLevel", toLevel); }
};

struct CustomizationSelection {
  std::string carId;
  std::string customizationId;
  CustomizationType typeId = CustomizationType::Undefined;

  void Describe(json::Fields& f) { f("carId", carId)("customizationId", customizationId)("typeId", typeId); }
};

// An import part installed on a car.
struct TuningPurchase {
  std::string carId;
  Rarity rarity = Rarity::Undefined;
  StatId stat = StatId::Undefined;
  CarTier tier = CarTier::Undefined;

  static TuningPurchase Create(std::string carId, const DataImportPart& installed);
  void Describe(json::Fields& f) { f("carId", carId)("rarity", rarity)("stat", stat)("tier", tier); }
};

struct UpgradeRank {
  std::string carId;
  int32_t toLevel = 0;

  void Describe(json::Fields& f) { f("carId", carId)("toLevel", toLevel); }
};

// One garage change; exactly one member is set.
struct CarModificationEntry {
  std::optional<UpgradePurchase> upgrade;
  std::optional<CustomizationSelection> customization;
  std::optional<TuningPurchase> installImportPart;
  std::optional<UpgradeRank> starUp;

  void Describe(json::Fields& f) {
    f("upgrade", upgrade)("customization", customization)("installImportPart", installImportPart)("starUp", starUp);
  }
};

// Garage changes, applied to the cached identity at once and sent later in one array. Only the
// entries travel; cost, counts and garage state serve the local patch.
struct CarModifications {
  static constexpr auto FORM = api::RequestForm::Custom;
  EnumValue<ResourceType, int32_t> cost;
  int32_t installedCount = 0;
  int32_t availableCount = 0;
  int32_t blueprintCount = 0;
  std::optional<DataGarageState> garageState;
  std::vector<CarModificationEntry> serialized;

  static CarModifications Upgrade(UpgradePurchase upgrade, ResourceType currency, int32_t cost,
                                  std::optional<DataGarageState> garageState);
  static CarModifications Install(TuningPurchase install, ResourceType currency, int32_t cost, int32_t availableCount,
                                  int32_t installedCount, std::optional<DataGarageState> garageState);
  static CarModifications Customize(CustomizationSelection customization);
  static CarModifications StarUp(UpgradeRank starUp, int32_t blueprintCount,
                                 std::optional<DataGarageState> garageState);

  // This (newer) change appended to an older pending one. A lone customisation first drops the older
  // entries of the same car and type. The older record keeps its cost, counts and garage state.
  CarModifications CombinedWith(const CarModifications& older) const;
  // Applies the first entry to the cached identity.
  void RefreshCachedData(PlayerIdentity& identity) const;
  // The body: a JSON array of the entries.
  api::WireRequest Wire() const;

  void Describe(json::Fields& f) { f("serialized", serialized); }
};

// Body: an array of one {mentorId}.
struct LevelUpMentor {
  static constexpr auto FORM = api::RequestForm::JsonArray;
  std::string mentorId;

  void Describe(json::Fields& f) { f("mentorId", mentorId); }
};

}  // namespace dravik::request
