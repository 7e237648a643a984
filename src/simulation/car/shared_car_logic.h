// The parts of a car object common to all drivers: the physics sphere, the body, the camera target and
// the tuning curves. It adds the driver for the racer's kind, and everyone else (body, sensors, other
// cars, the HUD, the camera, track triggers) reaches the car's logic through it, so a driver swapped
// mid-race (a leaver turned into a bot) is seen by all of them at once. Its sensors, the sphere and four
// wheels, name it as their car: it answers the triggers for whichever driver is current.
#pragma once

#include <vector>

#include "data/identity/player_details.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "simulation/car/car_view.h"
#include "simulation/triggers/car_sensor.h"

namespace dravik {

class CarColliderBody;
class CarColliderSphere;
class CarLogic;

class SharedCarLogic final : public Component, public TriggerCar {
 public:
  // The car template's shapes.
  struct Template {
    float sphereRadius = 0.6f;
    float sphereDrag = 0.3f;
    Vec3 hullSize{1.9f, 1.4f, 4.0f};  // width, height, length
    float wheelSensorRadius = 0.35f;
  };
  static constexpr int WHEEL_COUNT = 4;

  // Builds the sphere and body under this object.
  void Build(const Template& shape);
  // Adds the driver for the racer's kind (player, bot, remote); the previous one, if any, is destroyed.
  // None for kinds that have no driver here.
  Ref<CarLogic> Initialize(PlayerDetails::Type playerType);

  Ref<CarLogic> Logic() const { return carLogic; }
  Ref<CarColliderSphere> PhysicsSphere() const { return physicsSphere; }
  Ref<CarColliderBody> ColliderBody() const { return colliderBody; }
  Ref<Object> VirtualCameraTarget() const { return cameraTarget; }
  const Curve& VisualDriftCurve() const { return visualDriftCurve; }
  const Curve& MudDampingCurve() const { return mudDampingCurve; }
  Ref<Object> WheelSensor(int index) const;

  // The car's visual, plugged in by the visuals once they are built; none in a headless race.
  void SetView(Ref<CarView> value) { view = value; }
  Ref<CarView> View() const { return view; }

  // Triggers, for the current driver; without one they do nothing.
  int LogicId() const override;
  bool IsLocalPlayer() const override;
  int StartPosition() const override;
  float RelativeSplinePosition() const override;
  void OnTrigger_Kill(std::optional<float> respawnAt, bool fullNitro) override;
  void OnTrigger_NitroGain(float amount) override;
  void OnTrigger_Slowdown(std::optional<float> drag) override;
  void OnTrigger_Mudpit(Ref<TriggerMudpit> pit) override;
  bool IsLocalGhost() const override;
  Vec3 Position() const override;
  bool IsBoosting() const override;
  bool IsOnFreshTrackBoost() const override;
  bool IsUsingNitro() const override;
  bool IsDrifting() const override;
  bool IsAirControlEngaged() const override;
  void FillTutorialNitro() override;

 private:
  Ref<CarColliderSphere> physicsSphere;
  Ref<CarColliderBody> colliderBody;
  Ref<Object> cameraTarget;
  Ref<CarLogic> carLogic;
  Ref<CarView> view;
  std::vector<Ref<Object>> wheelSensors;
  Curve visualDriftCurve = Curve::Linear(-1000, -1000, 1000, 1000);  // slope 1
  Curve mudDampingCurve = Curve::Constant(1);
};

// A hold on a racer's car that follows its current driver: whoever keeps one (the HUD, other cars)
// sees a remote car turned into a bot mid-race as the same car, driving on.
class CarRef {
 public:
  CarRef() = default;
  CarRef(const Ref<CarLogic>& logic);  // NOLINT: a car logic is held through its car
  Ref<CarLogic> Get() const;
  CarLogic* operator->() const;
  explicit operator bool() const { return static_cast<bool>(Get()); }

 private:
  Ref<SharedCarLogic> shared;
  Ref<CarLogic> direct;  // a logic without a car object of its own (tests)
};

}  // namespace dravik
