// The visible car of one racer: it streams the car's rig and parts by the addresses of its assembly,
// binds the visual chassis to the racer's physics sphere, runs the engine, and then follows the
// simulation: each step's state goes to the chassis. It is the simulation's view of the car.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "data/static/car_assembly.h"
#include "engine/core/object.h"
#include "engine/render/model.h"
#include "simulation/car/car_view.h"
#include "simulation/triggers/car_sensor.h"
#include "toolbox/assets/addressables_manager.h"
#include "audio/car_audio.h"
#include "engine/text/text_mesh.h"
#include "visuals/car/car_customizer.h"
#include "visuals/car/effects/car_effect_item.h"
#include "visuals/car/car_effects.h"
#include "visuals/car/chassis.h"
#include "visuals/car/combine_info.h"
#include "visuals/car/engine_simulation.h"

namespace dravik {

class SpriteRenderer;
class VisualDriveline;

class CarVisualization : public Component, public CarView {
 public:
  struct Racer {
    bool localPlayer = false, remote = false, ghost = false, visualOnly = false;
    float sphereRadius = 0.6f;  // the physics sphere's radius: the car sits this far below its centre
    std::string carId;
    CarCustomizer::Choices customizations;                    // the racer's paint, decal and colours
    const DataCarCustomization* customizationItems = nullptr;  // the static data's; none paints nothing
    std::string name;  // shown over opponents
  };
  static constexpr float EFFECT_MIN_DELAY = 1;  // seconds between two effect texts
  static constexpr float MUD_TEXTURE_FILLRATE_DEFAULT = 45, MUD_TEXTURE_FILLRATE_SOFT_MATERIAL = 10,
                         MUD_TEXTURE_FILLRATE_WATER = -5;

  // Streams the rig (whose parent is rigTransform) and its parts; Initialized turns true when it ends.
  Task task_Initialize(DataCarAssembly assembly, Racer racer);

  bool Initialized() const { return initialized; }
  bool IsLocalPlayer() const { return racer.localPlayer; }
  // "Not initialized yet!" while streaming; none once the car stands complete.
  std::optional<std::string> StreamingError() const;
  Ref<CombineInfo> Combiner() const { return combiner; }
  Ref<Chassis> GetChassis() const { return chassis; }
  Ref<EngineSimulation> Engine() const { return engine; }
  Ref<Object> RotationTransform() const { return rigTransform; }
  float CurrentSpeed() const;
  void PrepareForStaticDisplay();
  // The simulation's wheel sensors (front left, front right, rear left, rear right): they tell the
  // spray which ground each wheel is on.
  void SetWheelSensors(std::vector<Ref<CarSensor>> sensors, Ref<CarSensor> sphere = {});
  // The racer's name over the car; none hides it.
  void SetNameTag(std::optional<std::string> name);
  Ref<TextMesh> NameTag() const { return nameTag; }
  // A floating signed number over the car, at least a second after the one before.
  void ShowEffect(int value);
  float DirtValue() const { return shader_DirtValue; }
  std::shared_ptr<Material> GhostMaterial() const { return ghostMatInstance; }
  Ref<CarAudio> Audio() const { return carAudio; }
  // New paint, decal or colours, applied live to every customizer of the car; before its parts are in,
  // they are laid over the racer's own choices and applied once the car stands.
  void SetCustomizations(const CarCustomizer::Choices& choices);
  const std::vector<Ref<CarCustomizer>>& Customizers() const { return carCustomizers; }

  // CarView
  void SetUpdateData(const VisualizationPacket& packet) override;
  void OnLand(float verticalSpeed) override;
  void ResetVisualization() override;
  int WheelCount() const override { return 4; }
  Ref<Object> RigTransform() const override { return rigTransform; }
  std::vector<Vec3> ColliderPoints() const override;
  Ref<ParticleSystem> BuildSparks(Ref<Object> parent) override;
  // The point moved with the drawn car, which glides after the sphere: point − sphere + this object's
  // position, lifted by the chassis's offset below the sphere's centre.
  Vec3 VisualPoint(Vec3 point, Vec3 spherePosition) const override;
  void InitializeRoadGuides(bool hideLine) override;
  void RefreshRoadGuides(const RoadGuideReadings& readings) override;
  Ref<VisualDriveline> Driveline() const { return driveline; }

  static constexpr float TYRE_TRAIL_TOLERANCE = 0.25f;
  // Metres between the drawn car and its sphere beyond which the car is still gliding into place, and
  // the seconds of speed its smoothing adds to that.
  static constexpr float TYRE_TRAIL_GLIDE = 1.5f, TYRE_TRAIL_LAG = 0.15f;
  // Where an opponent's name stands over its car, before it is kept on screen.
  static constexpr Vec3 NAME_TAG_POSITION{0, 2.6f, 0};
  // The plate behind a name at a scale of one, in metres: the plate is scaled to (characters × 0.145,
  // 0.9), so that it spans the name's letters at the tag's size.
  static constexpr Vec2 NAME_TAG_PLATE{2.0f, 0.667f};
  // Metres from the eye beyond which an opponent's name is too small to read and is not shown.
  static constexpr float NAME_TAG_MAX_DISTANCE = 45;
  // A wheel's mark in the mud: the brush at a twelfth of its size, about a tread wide.
  static constexpr float MUD_BRUSH_SIZE = 12;
  const CarEffects& Effects() const { return effects; }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void InitializeEffects();
  void PostInitialize();
  void InitializeSurfaceParticles();
  void AddMudBrushes();
  void TickMuddyTexture(float dt);
  void UpdateGhostAlpha();
  void FaceCamera();
  Task task_ShowEffect(float delay, int value);
  void FixedUpdate() override;
  void DriveFeedback(const VisualizationPacket& packet);
  void FinalizeStreaming(std::optional<std::string> error);
  Task task_Stream();

  Ref<Object> rigTransform;
  Ref<CombineInfo> combiner;
  Ref<Chassis> chassis;
  Ref<EngineSimulation> engine;
  Ref<AvatarSet> avatarSet;
  std::optional<AssetInstance<Model>> loadedCombiner;
  std::vector<std::shared_ptr<const IAssembly>> parts;
  Racer racer;
  CarEffects effects;
  std::vector<Ref<CarCustomizer>> carCustomizers;
  std::vector<Ref<CarSensor>> wheelSensors;
  Ref<CarSensor> sphereSensor;
  Ref<TextMesh> nameTag;
  Ref<SpriteRenderer> nameTagBackground;
  Vec3 nameTagSize{1};
  uint64_t nameTagId = 0;  // this car's place among the name tags on screen
  Ref<Object> effectHolder;
  std::vector<Ref<CarEffectItem>> effectPool;
  double effectTimestamp = -1;
  std::vector<std::shared_ptr<Material>> muddyMaterials;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  float shader_DirtMax = 0, shader_DirtValue = 0;
  std::shared_ptr<Material> ghostMatInstance;
  Ref<CarAudio> carAudio;
  Ref<VisualDriveline> driveline;
  std::array<int, 4> tyreIndexes{-1, -1, -1, -1};
  bool initialized = false, customizersBound = false;
  std::optional<std::string> streamingError;
};

// Builds a car rig from its combiner model: the chassis joint holding the body and the driver's seat,
// four pivots with axles and spin joints for the wheels, trail anchors, and the CombineInfo and Chassis
// that read them. The rig's root faces +z.
Ref<Object> BuildCarRig(const Model& combiner, Ref<Object> parent);

}  // namespace dravik
