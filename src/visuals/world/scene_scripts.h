// Small components that authors put on objects of track and menu scenes to animate or arrange them:
// turning, swinging, bobbing, following, copying and aligning, facing the camera (one at a time or
// batched over frames), a camera path, a hovering vehicle, a wobbling liquid, a scrolling texture, a
// sprite loop, procedural-texture material values, a mixer snapshot for as long as an object is shown,
// and a few switches that animation or interface events call.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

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

// Turns about the world's vertical at 100 degrees a second from its start pose. (The maths helper of
// the same name hides it: write `class Rotate` where a type is meant.)
class Rotate : public Component {
 public:
  Vec3 angle{0};  // world Euler angles, degrees
  void Start() override;
  void Update() override;
};

// Copies another object's world position, world rotation and local scale each frame.
class CopyTransform : public Component {
 public:
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  bool runInEditor = false;
  Ref<Object> copyFromTransform;
  bool pos = true, rot = true, scale = false;
  void Update() override;
};

// The quad of a billboard: its object turns to face the billboard target (the main camera, found on
// first use), each frame after updates while `update` is set, or when a batcher tells it.
class Billboard : public Component {
 public:
  bool update = true;
  bool upright = true;  // turns only about the world's vertical
  void TurnToTarget();
  void LateUpdate() override;
  // The camera billboards face; none without a main camera.
  static Ref<Camera> Target();
};

// On a camera: turns its billboards a few at a time, so each turns once every
// ceil(count / updatesPerBatch) frames.
class BillboardRendererBatcher : public Component {
 public:
  int updatesPerBatch = 4;
  std::vector<Ref<Billboard>> billboards;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  int _start = 0;
  void Start() override;
  void LateUpdate() override;
  void Add(Ref<Billboard> b);
  void Remove(const Ref<Billboard>& b);
};

// Holds a billboard that is shown, and turned by the target camera's batcher, only while the holder's
// own renderer is in view.
class BillboardContainer : public Component {
 public:
  Ref<Billboard> billboard;
  Ref<Camera> targetCamera;
  Ref<BillboardRendererBatcher> batcher;
  bool cameraFound = false, batcherFound = false, visible = false;
  void Awake() override;
  void Start() override;
  void Update() override;
};

// Sloshes the liquid of its renderer's material ("_WobbleX", "_WobbleZ") as the container moves and
// turns, settling again by the unscaled clock.
class LiquidWobble : public Component {
 public:
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  float MaxWobble = 0.03f, WobbleSpeed = 1, Recovery = 1;
  // NOLINTEND(readability-identifier-naming)
  void Start() override;
  void Update() override;
  float WobbleX() const { return wobbleAmountX; }
  float WobbleZ() const { return wobbleAmountZ; }

 private:
  Ref<MeshRenderer> rend;
  Vec3 lastPos{0}, velocity{0}, lastRot{0}, angularVelocity{0};
  float wobbleAmountX = 0, wobbleAmountZ = 0, wobbleAmountToAddX = 0, wobbleAmountToAddZ = 0, pulse = 0;
  float time = 0.5f;
  bool started = false;
};

// Plays a sprite sheet on an interface image, two frames a sprite (the last one frame).
class LoopSprites : public Component {
 public:
  std::vector<ui::Sprite> sprites;
  Ref<ui::Image> image;
  int counter = 1;
  bool everyOther = false;
  void Update() override;
};

// A tiling texture prepared so that it repeats without visible seams: its transformed input, the
// inverse lookup, and the colour space they were made in.
struct ProceduralTexture2D {
  enum class TextureType { Color = 0, Normal = 1, Other = 2 };
  enum class CompressionLevel { None = -1, LowQuality = 0, NormalQuality = 50, HighQuality = 100 };
  std::shared_ptr<Texture> input;
  TextureType type = TextureType::Color;
  bool includeAlpha = false, generateMipMaps = true;
  int anisoLevel = 1;
  CompressionLevel compressionQuality = CompressionLevel::None;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::shared_ptr<Texture> Tinput, invT;
  Vec3 colorSpaceOrigin{0}, colorSpaceVector1{1, 0, 0}, colorSpaceVector2{0, 1, 0}, colorSpaceVector3{0, 0, 1};
  Vec4 compressionScalers{1, 1, 1, 1};
};

// Hands a material the values of up to three procedural textures (albedo, normal, mask).
class ApplyProceduralTextureProperties : public Component {
 public:
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::shared_ptr<Material> m_Material;
  std::shared_ptr<const ProceduralTexture2D> proceduralTexAssetAlbedo, proceduralTexAssetNormal, proceduralTexAssetMask;
  void Start() override { SyncMatWithProceduralTextureAsset(); }
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  void SyncMatWithProceduralTextureAsset();
};

// Moves the mixer to one snapshot while its object is shown and back to another (by default the one
// it found) when hidden.
class SnapshotSwitcher : public Component {
 public:
  std::string mixerToTransitionToOnEnable, mixerToTransitionToOnDisable;
  float delay = 0.3f;  // seconds
  void OnEnable() override;
  void OnDisable() override;
};

// Shows and hides two effect objects from animation events: on an animator's object, the clip events
// named after its four operations call them.
class LootboxParticleActivator : public Component, public AnimationEventReceiver {
 public:
  void OnAnimationEvent(std::string_view name) override;
  Ref<Object> activatedObject, activatedObject2;
  void ActivateParticleEffect() { Show(activatedObject, true); }
  void DeactivateParticleEffect() { Show(activatedObject, false); }
  void ActivateParticleEffect2() { Show(activatedObject2, true); }
  void DeactivateParticleEffect2() { Show(activatedObject2, false); }

 private:
  static void Show(const Ref<Object>& o, bool on) {
    if (o) o->SetActive(on);
  }
};

// Drops a copy of a template at a random spot of its area when an event calls it.
// The career map's outline: inflated while a mission is chosen, deflated when the choice goes.
class MapOutlineController : public Component {
 public:
  Ref<Animator> animator;
  // True sets the trigger "Inflate", false "Deflate".
  void Explode(bool inflate);
  // The outline's states: hidden, inflating over its frame (child "Frame"), deflating away.
  static std::shared_ptr<const AnimatorController> MakeController();
};

class MoreBalls : public Component {
 public:
  std::function<Ref<Object>(Ref<Object> parent)> ball;  // builds one inactive copy under the parent
  float xPos = 1, yPos = 1;                               // the area's size along x and z, metres
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  Ref<Object> createBall();
};

}  // namespace dravik
