// One racer's scene object: it ties the racer's details to its car simulation, its visuals (car and
// driver) and the car data it drives with. The game session makes one per racer; screens that show a
// car with its driver make one for display only. Remote racers may turn into local bots mid-race.
#pragma once

#include <optional>
#include <string>

#include "data/identity/player_details.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "simulation/car/car_data.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/shared_car_logic.h"
#include "visuals/car/player_visualization.h"

namespace dravik {

struct StaticDataBlob;

class PlayerDataRoot final : public Component {
 public:
  // Binds the details and names the object after them ("PLAYER-{start}_{name}[{type}]").
  void Create(PlayerDetails details);
  // Builds the car for the racer's kind and starts its simulation, without visuals; ends at once
  // when there are no details or the racer is already initialised.
  void InitializeSimulation(CarLogic::Setup setup);
  // Streams the car and driver of the racer's assembly and, unless the setup is empty (display only),
  // builds and starts its simulation once the visuals stand. A car without an assembly in the data
  // fails ("Missing config for ..."); the error is kept and the racer never initialises.
  Task task_Initialize(const StaticDataBlob* blob, std::optional<CarLogic::Setup> setup);
  Task task_InitializeVisualOnly(const StaticDataBlob* blob) { return task_Initialize(blob, std::nullopt); }
  // Not initialised, the car and its visuals gone: ready to be bound again.
  void Reset();
  // A remote racer's car, simulated on this device from where it is; nothing for local racers.
  void ChangeRemoteIntoLocalBot();
  // The results diorama shows the car in result slot `resultIndex`.
  void PrepareForStaticDisplay(int resultIndex);

  const std::optional<PlayerDetails>& Details() const { return details; }
  Ref<CarLogic> Logic() const { return shared ? shared->Logic() : Ref<CarLogic>(); }
  Ref<SharedCarLogic> Shared() const { return shared; }
  Ref<PlayerVisualization> Visualization() const { return visualization; }
  bool Initialized() const { return initialized; }
  const std::optional<CarData>& Data() const { return carData; }
  const std::optional<DataCarAssembly>& CarAssembly() const { return carAssembly; }
  // Why the racer cannot be shown: no assembly, or its visuals failed to stream.
  std::optional<std::string> Error() const;

 private:
  void BuildLogic();

  std::optional<PlayerDetails> details;
  Ref<SharedCarLogic> shared;
  Ref<PlayerVisualization> visualization;
  std::optional<CarData> carData;
  std::optional<DataCarAssembly> carAssembly;
  std::optional<std::string> error;
  bool initialized = false;
  bool initializing = false;
};

}  // namespace dravik
