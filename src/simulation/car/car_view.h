// What the car simulation needs of a car's visual (the body the player sees): it hands over the state of
// each fixed step, reports landings and respawns, and takes the shape and turn of the visual chassis for
// the collision body. The visuals implement it and plug it into the car's SharedCarLogic; a car without a
// view (the headless race, most tests) simply has none.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "simulation/packets/data_packets.h"

namespace dravik {

class Object;
class ParticleSystem;

// What the local player's car shows on the road each frame: the steering guide line and the warning
// edges of the track.
struct RoadGuideReadings {
  bool lineShown = false;  // steering is open and the car is launching or running
  bool drifting = false, inCorner = false, nitro = false, touching = false;
  float lateral = 0;         // the guide line's offset: −0.5 × lane offset / usable half width
  float lane = 0;            // lane offset / usable half width: ±1 at the outer limit
  float splinePosition = 0;  // along the track, 0..1
};

class CarView {
 public:
  virtual ~CarView() = default;

  // The car's state after each of its fixed steps (player, bots, remote cars and ghosts alike).
  virtual void SetUpdateData(const VisualizationPacket& packet) = 0;
  // The local player's car landed with this vertical speed (m/s): landing impact and sound.
  virtual void OnLand(float verticalSpeed) = 0;
  // The car was put back on the track (respawn): the chassis forgets its tilt, spin and trails.
  virtual void ResetVisualization() = 0;

  // The number of wheel sensors of the car's assembly (the mud pit weighs them).
  virtual int WheelCount() const = 0;
  // The visual chassis, whose rotation the collision body copies each step; empty before it is built.
  virtual Ref<Object> RigTransform() const = 0;
  // The convex outline of the chassis, in the rig's frame (metres); empty: the template's box.
  virtual std::vector<Vec3> ColliderPoints() const = 0;

  // The sparks of a car-to-car contact, built stopped under parent; none for a car that shows none.
  virtual Ref<ParticleSystem> BuildSparks(Ref<Object> /*parent*/) { return {}; }
  // A point in the physics sphere's frame (the sphere at spherePosition) where the car is drawn.
  virtual Vec3 VisualPoint(Vec3 point, Vec3 /*spherePosition*/) const { return point; }

  // The local player's road overlays. Made once, the guide line hidden unless asked for; the other
  // cars have none.
  virtual void InitializeRoadGuides(bool /*hideLine*/) {}
  virtual void RefreshRoadGuides(const RoadGuideReadings& /*readings*/) {}
};

}  // namespace dravik
