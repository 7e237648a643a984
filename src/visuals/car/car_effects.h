// The effect parts every car carries: the feedback drivers with their colour tables, the boost flame,
// the light-trail style, the skid-mark materials per surface and the glow and flow meshes of the rig.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/render/line_renderer.h"
#include "visuals/car/effects/boost_vfx.h"
#include "visuals/car/effects/color_feedback.h"
#include "visuals/car/surface_particles.h"
#include "visuals/car/tyre_trails.h"

namespace dravik {

class Chassis;
class Material;
class ParticleSystem;

struct CarEffects {
  Ref<TrailFeedbackDriver> tireFeedback, downforceFeedback;
  Ref<VfxFeedbackDriver> boostFeedback;
  Ref<DoubleBoostFeedbackDriver> doubleBoostFeedback;
  Ref<NitroCollectFeedbackDriver> nitroCollectFeedback;
  Ref<DriftFeedbackDriver> driftFeedback;
  Ref<TyreTrailController> tyreTrailController;
  Ref<TyreTrailMaterialConfig> trailMaterials;
  Ref<SurfaceParticleDriver> surfaceParticles;
  std::shared_ptr<Material> skidMaterial;
  StripStyle driftTrail, downforceTrail;  // the trails' templates
  float driftTrailTime = 0.45f, downforceTrailTime = 0.6f;
};

// Adds the drivers and configs under the car's object.
CarEffects AddCarEffects(Ref<Object> car);

// The sparks of a scrape against another car: a stopped, world-space shower of hot streaks.
Ref<ParticleSystem> BuildCollisionSparks(Ref<Object> parent);

// Adds to a rig's chassis joint the drift glow under the car, the nitro flow beside it and the flame
// anchors at the exhausts (rig frame: +z to the nose, y up, wheel centres at `wheelRadius`).
void AddRigEffects(Chassis& chassis, Ref<Object> joint, Vec3 halfSize, float wheelRadius,
                   const std::vector<Vec3>& exhausts);

}  // namespace dravik
