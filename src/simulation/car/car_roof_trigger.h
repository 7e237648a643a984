// A small contact sensor under the chassis roof, for car templates that carry one: on while it
// overlaps any trigger volume, with the side to which that volume's x axis turns from the roof.
// Nothing in the race reads it; the component and its readings are there for templates and tools.
#pragma once

#include "engine/core/object.h"

namespace dravik {

class BoxCollider;
class Collider;

class CarRoofTrigger : public Component {
 public:
  // Sizes the roof box to the chassis box less 0.1 m in width and length and 0.2 m high, puts it at
  // the chassis box's centre lowered by half the box's height, and switches it on.
  void Initialize(Ref<BoxCollider> body);
  // +1 when axis · (from × to) ≥ 0, else −1.
  static float SignedDirection(Vec3 from, Vec3 to, Vec3 axis);

  bool OnRoof() const { return onRoof; }
  float Direction() const { return direction; }
  Ref<BoxCollider> RoofCollider() const { return roofCollider; }

  void OnDestroy() override;

 private:
  void OnEnter(Ref<Collider> other);
  Ref<BoxCollider> roofCollider;
  Ref<BoxCollider> body;
  bool onRoof = false;
  float direction = 1;
};

}  // namespace dravik
