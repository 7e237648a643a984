// One racer's scene object: it ties the racer's details to its car simulation and the car data it
// drives with. The game session makes one per racer; remote racers may turn into local bots mid-race.
#pragma once

#include <optional>

#include "data/identity/player_details.h"
#include "engine/core/object.h"
#include "simulation/car/car_data.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

class PlayerDataRoot final : public Component {
 public:
  // Binds the details and names the object after them ("PLAYER-{start}_{name}[{type}]").
  void Create(PlayerDetails details);
  // Builds the car for the racer's kind and starts its simulation; ends at once when there are no
  // details or the racer is already initialised.
  void InitializeSimulation(CarLogic::Setup setup);
  // Not initialised, the car gone: ready to be bound again.
  void Reset();
  // A remote racer's car, simulated on this device from where it is; nothing for local racers.
  void ChangeRemoteIntoLocalBot();

  const std::optional<PlayerDetails>& Details() const { return details; }
  Ref<CarLogic> Logic() const { return shared ? shared->Logic() : Ref<CarLogic>(); }
  Ref<SharedCarLogic> Shared() const { return shared; }
  bool Initialized() const { return initialized; }
  const std::optional<CarData>& Data() const { return carData; }

 private:
  std::optional<PlayerDetails> details;
  Ref<SharedCarLogic> shared;
  std::optional<CarData> carData;
  bool initialized = false;
};

}  // namespace dravik
