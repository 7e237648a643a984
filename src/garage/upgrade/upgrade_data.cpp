/*
 * Looks up static game data and the cached identity, answering null or false while either is not
 * there yet. FindCar and Mentors start from Blob, and GaragePoints starts from FindCar, so the
 * login check is made in one place. Callers must test the pointer they get.
 */
#include "garage/upgrade/upgrade_data.h"

#include "online/connection_manager.h"
#include "online/login_manager.h"

namespace dravik::upgrade {

const StaticDataBlob* Blob() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

const DataCarConfig* FindCar(std::string_view carId) {
  auto* blob = Blob();
  return blob ? blob->GetDataWithID<DataCarConfig>(carId) : nullptr;
}

const DataRarityGaragePoints* GaragePoints(std::string_view carId) {
  auto* car = FindCar(carId);
  // A car can only have come out of a blob, so Blob() is used here without a second check.
  return car ? Blob()->garage.GetDataRarityGaragePoints(car->GetTier(), car->GetRarity()) : nullptr;
}

const std::vector<DataMentor>* Mentors() {
  auto* blob = Blob();
  return blob ? &blob->mentorData : nullptr;
}

const PlayerIdentity* Identity() { return TryGetCache<PlayerIdentity>(); }

bool Owns(std::string_view carId) {
  auto* identity = Identity();
  return identity && identity->IsCarUnlocked(carId);
}

}  // namespace dravik::upgrade
