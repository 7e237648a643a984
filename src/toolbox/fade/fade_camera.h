// The race camera as the full-screen fader sees it: behind black, a fade may take the camera off the
// car and put it where the next shot begins, so the screen opens on that view. The race camera
// implements this and plugs itself into the fader.
#pragma once

#include "engine/core/math.h"

namespace dravik {

class IFadeCamera {
 public:
  virtual ~IFadeCamera() = default;
  // Follows and looks at nothing, so that a placed view stays put.
  virtual void EnterPathState() = 0;
  // Places the camera at the position (metres), looking along forward with world up.
  virtual void SetView(Vec3 position, Vec3 forward) = 0;
};

// Where a fade puts the camera.
struct FadeCameraView {
  Vec3 position{0};
  Vec3 forward{0, 0, 1};
};

}  // namespace dravik
