// A small 3D stage for a page: objects on one render layer, far above the menu's world, seen by a camera
// of their own that draws into a named render texture, which a picture on the page shows. The first
// car, driver and reveal pages stand their cars and drivers on one. A page that stands figures on a
// stage switches the scene's sun off while it shows (SunSwitch); a stage with lights brings its own.
//
//   auto stage = MakeDisplayStage({.name = "RevealStage", .place = {80, 500, 0}, .layer = "CarUnlock",
//                                  .target = "CarReveal"});
//   StagePicture(content, "Picture", "CarReveal").Fill();
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/ui/node.h"

namespace dravik {

struct DisplayStageSetup {
  std::string name;
  Vec3 place{0, 500, 0};
  std::string layer;   // what the camera sees
  std::string target;  // the render texture's name
  Vec3 eye{0, 1.2f, -5};
  Vec3 eyeAngles{6, 0, 0};  // degrees
  float fieldOfView = 32;
  Color background = Color::Clear();
  bool podium = false;  // a low disc the figures stand on, at the stage's origin
  // When set: the camera keeps eyeAngles and moves along its view to keep a box of this width and
  // height (m) about `subjectCentre` in the picture, however wide or tall the picture is.
  Vec2 subject{0};
  Vec3 subjectCentre{0, 0.8f, 0};
  // A key, a fill and a rim light of the stage's own around the subject, for pages that switch the
  // scene's sun off.
  bool lights = false;
};

// Moves its camera along its view so that the subject fills the picture without being cut.
class StageFraming : public Component {
 public:
  Vec2 subject{4, 2};  // m
  Vec3 centre{0};      // in the stage's space (the camera's parent)
  void LateUpdate() override;
};

struct DisplayStage {
  Ref<Object> root;    // inactive until the page shows it
  Ref<Camera> camera;
  Ref<Object> podium;  // none without one
  Ref<Object> lights;  // none without them
};

// Switches the scene's sun (every directional light that shines) off, and back on. Switches nest:
// the sun comes back when the last one that holds it off lets go, or is destroyed.
class SunSwitch {
 public:
  SunSwitch() = default;
  SunSwitch(const SunSwitch&) = delete;
  SunSwitch& operator=(const SunSwitch&) = delete;
  ~SunSwitch() { On(); }

  void Off();
  void On();
  bool HoldsOff() const { return holding; }

 private:
  bool holding = false;
};

DisplayStage MakeDisplayStage(const DisplayStageSetup& setup);
// Puts an object and all its children on the named layer (nothing for an unknown name).
void SetLayerByName(Object& object, std::string_view layer);
// A picture showing the named render texture; it takes no touches.
ui::Node StagePicture(ui::Node parent, std::string name, const std::string& target);

}  // namespace dravik
