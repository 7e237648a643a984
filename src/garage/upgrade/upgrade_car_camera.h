// Puts the menu camera onto the podium car while the car upgrade page is up: when it is enabled (the page
// shows) the camera takes the pose of the scene object registered under `startPositionObjectId`, and
// when it is disabled (the page hides) the camera goes back to the menu's own view. The picture is slid
// so that what the pose looks at stands in the middle of `frame`, the part of the page the car shows
// through (between the header and the panels in portrait, beside the column in landscape).
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace dravik {

class UpgradeCarCamera : public Component {
 public:
  // The menu scene's pose for the upgrade page's camera.
  static constexpr const char* POSE_ID = "UpgradeCarCamera";

  std::string startPositionObjectId;
  Ref<ui::Rect> frame;

  // The lens shift (view widths and heights) that puts the middle of the view at the frame's middle.
  Vec2 LensShift() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool focused = false;
};

}  // namespace dravik
