// Volumes on the track that act on the cars whose sensors pass through them: nitro pickups, boost
// markers, kill zones, scenery switches, surface and drag overrides, mud and the tutorial's pauses.
// TriggerBase filters by sensor type, remembers single-use pickups per car and lap, and resets per
// lap. A trigger listens to the trigger collider on its own object; the kinds say what they do.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "data/enums/surface_material.h"
#include "engine/core/object.h"
#include "simulation/triggers/car_sensor.h"

namespace dravik {

class Animator;
class Collider;
class RenderComponent;

class TriggerBase : public Component {
 public:
  // Each car may use it once per lap.
  bool singleUse = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The animator trigger fired when the local player's car collects it.
  static constexpr std::string_view ANIM_COLLECT = "collect";
  // Drawn or hidden: every renderer under the trigger (gathered on first use); shared by every car.
  bool Visible() const { return visible; }
  void SetVisible(bool value);
  // Times the local player's car collected it.
  int CollectCount() const { return collectCount; }

  // A car starts a new lap: it may collect again, and the trigger shows again.
  void ResetFeature(const TriggerCar& car) { ResetFeature(car.LogicId(), car.RelativeSplinePosition()); }
  // The same by the car's logic id; a level of detail on the trigger's object is reset for the car's
  // relative spline position.
  void ResetFeature(int logicId, float relativeSplinePosition);
  // The sensor kinds this trigger acts on.
  virtual bool Targets(CarSensor::Type type) const { return type == CarSensor::Type::PhysicsSphere; }

  // Entering and leaving, as the physics reports them (public for the car's own respawn clean-up).
  void OnEnter(Ref<Collider> other);
  void OnExit(Ref<Collider> other);

  // Every active trigger of kind T under the track's trigger root.
  template <class T>
  static std::vector<Ref<T>> FindTriggersOfType();

 protected:
  virtual void ApplyEffect(CarSensor& sensor) = 0;
  virtual void RemoveEffect(CarSensor&) {}

 private:
  static Ref<Object> RootObject();
  std::vector<int> collectedIds;
  Ref<Animator> animator;  // on the trigger's object, fetched at the start; plays "collect"
  std::vector<Ref<RenderComponent>> renderers;
  bool visible = true;
  int collectCount = 0;
};

// Vanishes for good when any car drives through.
class TriggerBoost : public TriggerBase {
 protected:
  void ApplyEffect(CarSensor& sensor) override;
};

// Switches scenery: objects on and off while cars are inside.
class TriggerEnabler : public TriggerBase {
 public:
  std::vector<Ref<Object>> enabledObjects, disabledObjects;
  bool revertOnExit = false;
  bool playerOnly = true;
  int ActiveLogics() const { return activeLogics; }
  void Awake() override;

 protected:
  void ApplyEffect(CarSensor& sensor) override;
  void RemoveEffect(CarSensor& sensor) override;

 private:
  void Toggle(bool on);
  int activeLogics = 0;
};

// Puts the car back on the track.
class TriggerKill : public TriggerBase {
 public:
  bool overrideRespawn = false;
  float overrideRespawnLocationOnSpline = 0;
  bool applyFullNitroOnOverrideRespawn = false;

 protected:
  void ApplyEffect(CarSensor& sensor) override;
};

// Sensors read the override surface themselves; entering applies nothing.
class TriggerMatOverride : public TriggerBase {
 public:
  MaterialType materialOverride = MaterialType::Undefined;
  bool Targets(CarSensor::Type) const override { return false; }

 protected:
  void ApplyEffect(CarSensor&) override {}
};

// A nitro pickup, hidden until the countdown.
class TriggerNitroGain : public TriggerBase {
 public:
  float nitroAmount = 1;
  void Start() override;
  void Update() override;

 protected:
  void ApplyEffect(CarSensor& sensor) override;

 private:
  bool waitLaunch = false;
};

// Extra drag while inside: water or a custom amount.
class TriggerSlowdown : public TriggerBase {
 public:
  enum class SlowdownType : int { Undefined = 0, Water = 1, Custom = 2 };
  MaterialType materialOverride = MaterialType::Undefined;
  SlowdownType type = SlowdownType::Undefined;
  float modifier = 0;
  bool useSingleTarget = false;
  int singleTargetStartPosition = 0;

  float Modifier() const { return type == SlowdownType::Water ? modifier + 1 : modifier; }

 protected:
  void ApplyEffect(CarSensor& sensor) override;
  void RemoveEffect(CarSensor& sensor) override;

 private:
  bool IsTarget(const TriggerCar& car) const;
};

}  // namespace dravik

#include "simulation/track/track_root.h"

namespace dravik {
template <class T>
std::vector<Ref<T>> TriggerBase::FindTriggersOfType() {
  if (auto root = RootObject()) return root->GetAllInChildren<T>();
  return {};
}
}  // namespace dravik
