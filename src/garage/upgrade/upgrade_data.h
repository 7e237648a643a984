// What the car upgrade page reads besides the player's identity: the static game data once it is in,
// a car's definition and its class's garage points, and whether the player owns a car (nothing is
// bought, ranked, installed or painted on a car that is only being looked at).
#pragma once

#include <string>
#include <string_view>

#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"

namespace dravik::upgrade {

// The accepted static data; none before the login has brought it.
const StaticDataBlob* Blob();
// The car looked up again in the static data; none when absent.
const DataCarConfig* FindCar(std::string_view carId);
// The garage points of the car's tier and rarity; none when the car or its table is missing.
const DataRarityGaragePoints* GaragePoints(std::string_view carId);
// The mentor definitions when the static data is in, for full stat values.
const std::vector<DataMentor>* Mentors();
// The cached identity; none before it is fetched.
const PlayerIdentity* Identity();
// True only when the identity is cached and holds the car.
bool Owns(std::string_view carId);

}  // namespace dravik::upgrade
