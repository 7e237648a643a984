// The parts of a car object common to all drivers: the physics sphere, the body, the camera target and
// the tuning curves. It adds the driver for the racer's kind, and everyone else (body, sensors, other
// cars, the HUD, the camera) reaches the car's logic through it, so a driver swapped mid-race (a
// leaver turned into a bot) is seen by all of them at once.
#pragma once

#include "data/identity/player_details.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"

namespace dravik {

class CarColliderBody;
class CarColliderSphere;
class CarLogic;

class SharedCarLogic final : public Component {
 public:
  // The car template's shapes.
  struct Template {
    float sphereRadius = 0.6f;
    float sphereDrag = 0.3f;
    Vec3 hullSize{1.9f, 1.4f, 4.0f};  // width, height, length
  };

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

 private:
  Ref<CarColliderSphere> physicsSphere;
  Ref<CarColliderBody> colliderBody;
  Ref<Object> cameraTarget;
  Ref<CarLogic> carLogic;
  Curve visualDriftCurve = Curve::Linear(-1000, -1000, 1000, 1000);  // slope 1
  Curve mudDampingCurve = Curve::Constant(1);
};

}  // namespace dravik
