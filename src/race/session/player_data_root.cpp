/*
 * Builds, runs and tears down one racer's car around the details bound to it; without details
 * neither way of initialising does anything. The direct way builds the car logic and starts it in
 * one call. The task builds the logic, streams the visuals, waits for them and only then starts
 * the simulation. A reset clears the state both ways check, so the same object can be built again.
 */
#include "race/session/player_data_root.h"

#include "data/static/static_data_blob.h"
#include "engine/animation/animator.h"
#include "race/ghosts/ghost_recorder.h"
#include "simulation/car/car_colliders.h"
#include "visuals/driver/avatar_clothing.h"

namespace dravik {

void PlayerDataRoot::Create(PlayerDetails value) {
  // The name is taken first, because the move on the next line empties the value.
  Owner().SetName(value.ToString());
  details = std::move(value);
}

void PlayerDataRoot::BuildLogic() {
  if (!details) return;
  auto object = Object::Create("CarLogic", OwnerRef());
  shared = object->Add<SharedCarLogic>();
  shared->Build({});
  shared->Initialize(details->PlayerType());
}

void PlayerDataRoot::InitializeSimulation(CarLogic::Setup setup) {
  if (!details || initialized) return;
  BuildLogic();
  // Copied before the setup is moved into the logic below.
  carData = setup.data;
  setup.details = *details;
  LoadRecordedRun(*details, Logic());
  if (auto logic = Logic()) logic->InitializeSimulation(std::move(setup));
  initialized = true;
}

Task PlayerDataRoot::task_Initialize(const StaticDataBlob* blob, std::optional<CarLogic::Setup> setup) {
  // A null blob ends the task without an error, so Error() stays empty.
  if (!details || initialized || initializing || !blob) co_return;
  initializing = true;
  std::string carId = details->CarID();
  const auto* assembly = blob->GetDataWithID<DataCarAssembly>(carId);
  if (!assembly) {
    error = "Missing config for " + carId + ", no assembly";
    initializing = false;
    co_return;
  }
  carAssembly = *assembly;
  visualization = Object::Create("Visualization", OwnerRef())->Add<PlayerVisualization>();
  // Display only builds no logic: `shared` stays empty and the sensor wiring below is skipped.
  if (setup) BuildLogic();
  CarVisualization::Racer racer;
  racer.localPlayer = details->IsLocalPlayer();
  racer.remote = details->IsRemote();
  racer.ghost = details->IsLocalGhost();
  racer.visualOnly = !setup;
  racer.carId = carId;
  racer.customizations = details->Customizations();
  racer.customizationItems = &blob->carCustomizations;
  racer.name = details->PlayerName();
  const auto& avatar = details->AvatarState();
  // An empty skin tone leaves the colour the visualization already has.
  if (!avatar.skinTone.empty()) visualization->skinColor = avatar.SkinTone();
  visualization->Initialize(*carAssembly, racer, avatar.GetGender(),
                            AvatarClothing(blob->clothing, avatar, blob->sharedConfig.initialClothingSets));
  if (shared) {
    shared->SetView(visualization->Visualization());
    // The spray, the dirt and the ground sounds follow the surface under the simulated wheels.
    std::vector<Ref<CarSensor>> wheels;
    for (int w = 0; w < SharedCarLogic::WHEEL_COUNT; ++w)
      if (auto sensor = shared->WheelSensor(w)) wheels.push_back(sensor->Get<CarSensor>());
    auto sphere = shared->PhysicsSphere() ? shared->PhysicsSphere()->Owner().Get<CarSensor>() : Ref<CarSensor>();
    if (auto car = visualization->Visualization()) car->SetWheelSensors(std::move(wheels), sphere);
  }
  // Its error means something only once it reports itself initialised, which it does on failure too.
  co_await Until([this] { return !visualization || visualization->Initialized(); });
  // The visuals may have been destroyed during the wait.
  if (!visualization) co_return;
  if (visualization->Driver() && !details->IsLocalPlayer()) {
    // Only the player's own driver moves; the others sit still, which is much cheaper.
    co_await NextFrame{};
    // Checked again, as a frame has passed since the last look.
    if (visualization && visualization->Driver())
      if (auto animator = visualization->Driver()->Owner().GetInChildren<Animator>()) animator->SetEnabled(false);
  }
  // Failed streaming does not stop this: the racer still starts and counts as initialised, and
  // Error() tells of the failure.
  if (setup) {
    carData = setup->data;
    setup->details = *details;
    LoadRecordedRun(*details, Logic());
    if (auto logic = Logic()) logic->InitializeSimulation(std::move(*setup));
  }
  initializing = false;
  initialized = true;
}

std::optional<std::string> PlayerDataRoot::Error() const {
  // The racer's own error comes first. While the visuals still stream the answer is empty, which
  // means no failure is known yet, not success.
  if (error) return error;
  if (visualization && visualization->Initialized()) return visualization->StreamingError();
  return std::nullopt;
}

// The details and the assembly stay, so initialising again without a new Create builds the same
// racer.
void PlayerDataRoot::Reset() {
  initialized = false;
  initializing = false;
  carData.reset();
  error.reset();
  StopAllTasks();
  if (shared) Object::Destroy(shared->OwnerRef());
  if (visualization) Object::Destroy(visualization->OwnerRef());
  shared = {};
  visualization = {};
}

void PlayerDataRoot::PrepareForStaticDisplay(int resultIndex) {
  if (auto logic = Logic()) logic->OnMadeStaticDisplay();
  if (visualization) visualization->PrepareForStaticDisplay(resultIndex);
}

void PlayerDataRoot::ChangeRemoteIntoLocalBot() {
  if (!details || !details->IsRemote() || !shared) return;
  // From here the racer is no longer remote, so a second call returns early and the name gets its
  // suffix once.
  details->ChangeType(PlayerDetails::Type::LocalBot);
  // The new driver copies the running car's state and replaces the old one.
  shared->Initialize(PlayerDetails::Type::LocalBot);
  Owner().SetName(Owner().Name() + " (--> BOT)");
}

}  // namespace dravik
