// Small components that authors put on objects of track and menu scenes to animate or arrange them:
// turning, swinging, bobbing, following, facing the camera, a camera path, a hovering vehicle, a
// wobbling liquid and a scrolling texture.
#pragma once

#include <array>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"

namespace dravik {

// Turns at a constant speed, or swings about its rest pose by sin(speed x game time).
class ObjectRotator : public Component {
 public:
  Vec3 axis{1, 0, 0};
  float speed = 1;
  bool sine = false;
  float amplitude = 10;  // degrees
  Vec3 defaultLocalRotation{0};
  void Start() override;
  void Update() override;
};

namespace AnimationHelpers {
// Bobs about its rest position on three axes.
class SineMovement : public Component {
 public:
  std::array<Vec3, 3> axis{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
  std::array<float, 3> speed{1, 1, 1};
  std::array<float, 3> magnitude{0.02f, 0.02f, 0.02f};
  std::array<float, 3> phase{1, 2, 3};
  void Activate();
  void DeActivate() { activated = false; }
  bool Activated() const { return activated; }
  void Start() override { Activate(); }
  void LateUpdate() override;

 private:
  Vec3 defaultPos{0};
  bool activated = false;
};
}  // namespace AnimationHelpers

class RotateConstantSpeed : public Component {
 public:
  Vec3 rotationAxis{0, 1, 0};
  float speed = 30;  // degrees a second
  void Update() override;
};

class RotateAround : public Component {
 public:
  Vec3 pos{0};
  void Update() override;
};

class LookAtCamera : public Component {
 public:
  Ref<Camera> lookAtCamera;
  bool lookOnlyOnAwake = false;
  void Start() override;
  void Update() override;

 private:
  void Face();
};

class FollowObject : public Component {
 public:
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  Ref<Object> ObjectToFollow;
  Vec3 WorldOffset{0}, LocalOffset{0};
  bool MatchRotation = false;
  // NOLINTEND(readability-identifier-naming)
  void LateUpdate() override;
};

class AlignObjectBetweenTwoPoints : public Component {
 public:
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  Ref<Object> StartNode, EndNode;
  void Update() override;
};

class CameraPathFollow;

// Its direct children, in order, are the points of a camera path; they are hidden at start.
class CameraPathContainer : public Component {
 public:
  std::vector<Ref<Object>> objects;
  void Start() override;
};

// On the main camera: flies the points of a path, looking one point ahead.
class CameraPathFollow : public Component {
 public:
  Ref<CameraPathContainer> pathContainer;
  bool move = false;
  float speed = 5, damping = 5, distance = 5;
  Ref<Object> target, lookat;
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  int MovePos = 0;
  void onReadyToMove(Ref<CameraPathContainer> container);
  // NOLINTEND(readability-identifier-naming)
  void Update() override;
};

// Hovers about its start, drifting to a new random point every 1 / frequency seconds.
class AirVehicleFloat : public Component {
 public:
  float frequency = 0.5f, movementRange = 1, rotateIntoMovement = 1, dipIntoMovement = 0;
  Curve dipCurve = Curve::Constant(0);
  void Start() override;
  void Update() override;

 private:
  Task SetTarget();
  Vec3 startPos{0}, currentPos{0}, currentTargetPos{0};
  Quat currentRotation{IDENTITY}, currentTargetRotation{IDENTITY};
  float moveTimer = 0;
};

// Sways the ground's detail ("_MediumDetailUV") about its rest value on the terrain's own copy of its
// material, by the unscaled clock: drifting sand or snow.
class TerrainMaterialOffset : public Component {
 public:
  std::shared_ptr<Material> terrainMaterial;  // the renderer's own copy once started
  float defaultOffset = 0.234f;
  float offset = 0;
  float speed = 0.0001f;
  void Start() override;
  void Update() override;
};

// Scrolls "_MainTex" of one of its renderer's materials.
// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
class Velmora_UVScroller : public Component {
 public:
  int targetMaterialSlot = 0;
  float speedX = 0, speedY = 0;
  void Update() override;

 private:
  float timeWentX = 0, timeWentY = 0;
};

}  // namespace dravik
