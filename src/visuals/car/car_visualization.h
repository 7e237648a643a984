// The visible car of one racer: it streams the car's rig and parts by the addresses of its assembly,
// binds the visual chassis to the racer's physics sphere, runs the engine, and then follows the
// simulation: each step's state goes to the chassis. It is the simulation's view of the car.
#pragma once

#include <optional>
#include <string>

#include "data/static/car_assembly.h"
#include "engine/core/object.h"
#include "engine/render/model.h"
#include "simulation/car/car_view.h"
#include "toolbox/assets/addressables_manager.h"
#include "visuals/car/chassis.h"
#include "visuals/car/combine_info.h"
#include "visuals/car/engine_simulation.h"

namespace dravik {

class CarVisualization : public Component, public CarView {
 public:
  struct Racer {
    bool localPlayer = false, remote = false, ghost = false, visualOnly = false;
    float sphereRadius = 0.6f;  // the physics sphere's radius: the car sits this far below its centre
  };

  // Streams the rig (whose parent is rigTransform) and its parts; Initialized turns true when it ends.
  Task task_Initialize(DataCarAssembly assembly, Racer racer);

  bool Initialized() const { return initialized; }
  // "Not initialized yet!" while streaming; none once the car stands complete.
  std::optional<std::string> StreamingError() const;
  Ref<CombineInfo> Combiner() const { return combiner; }
  Ref<Chassis> GetChassis() const { return chassis; }
  Ref<EngineSimulation> Engine() const { return engine; }
  Ref<Object> RotationTransform() const { return rigTransform; }
  float CurrentSpeed() const;
  void PrepareForStaticDisplay();

  // CarView
  void SetUpdateData(const VisualizationPacket& packet) override;
  void OnLand(float verticalSpeed) override;
  void ResetVisualization() override;
  int WheelCount() const override { return 4; }
  Ref<Object> RigTransform() const override { return rigTransform; }
  std::vector<Vec3> ColliderPoints() const override;

  void Awake() override;
  void OnDestroy() override;

 private:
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
  bool initialized = false;
  std::optional<std::string> streamingError;
};

// Builds a car rig from its combiner model: the chassis joint holding the body and the driver's seat,
// four pivots with axles and spin joints for the wheels, trail anchors, and the CombineInfo and Chassis
// that read them. The rig's root faces +z.
Ref<Object> BuildCarRig(const Model& combiner, Ref<Object> parent);

}  // namespace dravik
