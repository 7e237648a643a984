// A mud pit: slows the cars whose wheels are in it, less so where another car has already cut a
// trail. Each car's trail through the pit is kept as the line from where it entered to where it was
// last seen; painting the ruts is the visuals' job (they read the trails).
#pragma once

#include <limits>
#include <map>

#include "simulation/triggers/trigger_base.h"

namespace dravik {

class TriggerMudpit : public TriggerBase {
 public:
  static constexpr float MAX_EFFECT_REDUCTION = 0.9f;
  static constexpr float MIN_DISTANCE = 0.5f;  // metres from another car's trail
  static constexpr float MAX_DISTANCE = 3.0f;

  struct Trail {
    int activeWheels = 0;
    Vec2 enterPosition{0};  // ground plane x, z
    Vec2 exitPosition{0};
  };

  MaterialType particleOverrideType = MaterialType::Mud;

  bool Targets(CarSensor::Type type) const override { return type == CarSensor::Type::Wheel; }
  MaterialType GetOverrideMaterialType() const { return particleOverrideType; }

  // The share of full mud drag for this car: its wheels in the pit, reduced near others' trails.
  float GetDragMultiplier(int logicId, int wheelSensorCount, Vec3 position) const;
  // Once per pit: the local player was slowed here (a mission counter).
  bool RecordMudpit();
  bool Recorded() const { return recorded; }
  const std::map<int, Trail>& Trails() const { return trails; }

  void Start() override {}
  void LateUpdate() override;

 protected:
  void ApplyEffect(CarSensor& sensor) override;
  void RemoveEffect(CarSensor& sensor) override;

 private:
  std::map<int, Trail> trails;
  std::map<int, Ref<CarSensor>> carSensors;  // one sensor per car inside, to follow its car
  bool recorded = false;
};

}  // namespace dravik
