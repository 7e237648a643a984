// The showcase's 3D part: the hilly ground (drawn, and solid to physics), the ball that rolls down it
// and comes back, the driver figure, the sun and the camera that frames them beside the dialog.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace dravik::devtools {

// Ground height in metres at a point of the showcase's ground.
float GroundHeight(float x, float z);

// Keeps the ball rolling: sends it back uphill when it has rolled off the stage.
class RollingBall : public Component {
 public:
  Vec3 start{0};
  float resetBelowX = -15;
  // A push along the ground, in m/s, from the dialog's button.
  void Kick();
  void FixedUpdate() override;
};

// Waves the figure's arm and rocks its body, from its joints' names.
class FigureMotion : public Component {
 public:
  void Update() override;

 private:
  float phase = 0;
};

// Aims the camera at the stage so that it shows in the part of the screen the dialog leaves free:
// above it in portrait, left of it in landscape.
class StageCamera : public Component {
 public:
  Vec3 target{0};
  float distance = 13;
  void LateUpdate() override;
};

struct ShowcaseWorld {
  Ref<RollingBall> ball;
  Ref<Object> figure;
};

ShowcaseWorld BuildShowcaseWorld();

}  // namespace dravik::devtools
