// The showcase's 3D part: the hilly ground (drawn, and solid to physics), the ball that rolls down it
// and comes back with dust, sparkles and a trail, the skinned, waving driver, the sun and the camera
// that frames them beside the dialog.
#pragma once

#include "engine/core/object.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "visuals/world/scene_scripts.h"

namespace dravik::devtools {

// Ground height in metres at a point of the showcase's ground.
float GroundHeight(float x, float z);

// Keeps the ball rolling: sends it back uphill when it has rolled off the stage. Raises dust where it
// touches the ground and sparkles when kicked.
class RollingBall : public Component {
 public:
  Vec3 start{0};
  float resetBelowX = -15;
  Ref<ParticleSystem> dust;
  Ref<ParticleSystem> sparkle;
  // A push along the ground, in m/s, from the dialog's button.
  void Kick();
  void FixedUpdate() override;
  void Update() override;

 private:
  float dustDebt = 0;  // puffs owed by the speed
};

// The skinned driver at a point of the ground, waving (its animator runs a looping clip).
Ref<Object> BuildFigure(Vec3 at);

// Aims the camera at the stage so that it shows in the part of the screen the dialog leaves free:
// above it in portrait, left of it in landscape.
class StageCamera : public Component {
 public:
  Vec3 target{0};
  float distance = 13;
  void LateUpdate() override;
};

// A ball dropped on the stage by MoreBalls: it starts just above the ground where it appears, rolls
// off downhill and is gone once it leaves the stage.
class DroppedBall : public Component {
 public:
  float radius = 0.25f;
  float removeBelowX = -15;
  void Start() override;
  void FixedUpdate() override;
};

struct ShowcaseWorld {
  Ref<RollingBall> ball;
  Ref<Object> figure;
  Ref<MoreBalls> moreBalls;  // the kick drops one more
};

ShowcaseWorld BuildShowcaseWorld();

}  // namespace dravik::devtools
