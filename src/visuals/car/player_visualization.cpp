/*
 * Creates one racer's car and driver and presents them as a single unit for loading, errors,
 * updates and cleanup. The car starts streaming at once, while the driver's task waits for the
 * car, because the seat is a joint on the car's rig. State packets go to the car, and the driver
 * is fed from the car's chassis in LateUpdate.
 */
#include "visuals/car/player_visualization.h"

namespace dravik {

void PlayerVisualization::Initialize(const DataCarAssembly& assembly, const CarVisualization::Racer& racer,
                                     Gender gender, AvatarSet::Items clothing) {
  if (car) return;
  car = Object::Create("Car", OwnerRef())->Add<CarVisualization>();
  car->StartTask(car->task_Initialize(assembly, racer));
  // Ghosts race driverless.
  StartTask(task_InitializeDriver(racer.ghost ? Gender::Undefined : gender, std::move(clothing), racer.name));
}

// The clothes and the name are taken by value because they are used after the wait, when
// references to the caller's objects could dangle.
Task PlayerVisualization::task_InitializeDriver(Gender gender, AvatarSet::Items clothing, std::string playerName) {
  if (gender == Gender::Undefined) co_return;
  // Created before the wait, so that Initialized() goes on waiting for the driver once the car is
  // ready.
  driver = Object::Create("Driver", OwnerRef())->Add<DriverVisualization>();
  co_await Until([this] { return !car || car->Initialized(); });
  // A car without a rig has no seat: drop the driver so the racer reports the car's error.
  if (!car || !car->Combiner() || !car->Combiner()->DriverJoint()) {
    if (driver) Object::Destroy(driver->OwnerRef());
    // With the reference cleared, Initialized() depends on the car alone.
    driver = {};
    co_return;
  }
  DriverVisualization::Options options;
  options.animateDriving = car->IsLocalPlayer();
  options.skinColor = skinColor;
  options.playerName = std::move(playerName);
  driver->InitializeDriver(car->Combiner()->DriverJoint(), gender, clothing, options);
}

bool PlayerVisualization::Initialized() const {
  return car && car->Initialized() && (!driver || driver->Initialized());
}

std::optional<std::string> PlayerVisualization::StreamingError() const {
  // An empty error text counts as no error, so it doesn't hide one from the driver.
  if (car)
    if (auto e = car->StreamingError(); e && !e->empty()) return e;
  if (driver)
    if (auto e = driver->StreamingError(); e && !e->empty()) return e;
  return std::nullopt;
}

void PlayerVisualization::LateUpdate() {
  if (driver && car && car->GetChassis()) driver->SetUpdateData(car->GetChassis()->LatestData());
}

void PlayerVisualization::SetUpdateData(const VisualizationPacket& packet) {
  // Kept even while the car is loading. Such an early packet isn't passed on later; the car gets
  // the next one that arrives after it is ready.
  lastUpdateData = packet;
  if (car && car->Initialized()) car->SetUpdateData(packet);
}

void PlayerVisualization::PrepareForStaticDisplay(int resultIndex) {
  if (car) car->PrepareForStaticDisplay();
  if (driver) driver->PrepareForStaticDisplay(resultIndex);
}

void PlayerVisualization::OnDestroy() {
  if (car) Object::Destroy(car->OwnerRef());
  if (driver) Object::Destroy(driver->OwnerRef());
}

}  // namespace dravik
