#include "simulation/triggers/car_sensor.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "simulation/track/track_root.h"
#include "simulation/triggers/trigger_base.h"

namespace dravik {
namespace {

// The surface a volume lays over the ground, or Undefined for one that lays none.
MaterialType SurfaceOf(const Ref<Collider>& volume) {
  if (!volume) return MaterialType::Undefined;
  if (auto over = volume->Owner().Get<TriggerMatOverride>()) return over->materialOverride;
  if (auto slow = volume->Owner().Get<TriggerSlowdown>()) return slow->materialOverride;
  return MaterialType::Undefined;
}

}  // namespace

void CarSensor::Initialize(Ref<Component> logic) {
  car = logic;
  if (auto collider = Owner().Get<Collider>()) collider->SetEnabled(static_cast<bool>(car));
  surfaceOverrides.clear();
  auto properties = TrackProperties::Instance();
  defaultSurfaceType = properties ? properties->defaultSurfaceMaterial : MaterialType::Undefined;
}

MaterialType CarSensor::SurfaceType() const {
  return surfaceOverrides.empty() ? defaultSurfaceType : surfaceOverrides.back();
}

void CarSensor::Awake() {
  if (auto collider = Owner().Get<Collider>()) {
    collider->onTriggerEnter += Bind([this](Ref<Collider> other) { OnVolumeEnter(other); });
    collider->onTriggerExit += Bind([this](Ref<Collider> other) { OnVolumeExit(other); });
  }
}

void CarSensor::OnDestroy() {
  if (auto collider = Owner().Get<Collider>()) {
    collider->onTriggerEnter.RemoveOwner(this);
    collider->onTriggerExit.RemoveOwner(this);
  }
}

void CarSensor::OnVolumeEnter(Ref<Collider> other) {
  MaterialType surface = SurfaceOf(other);
  if (surface != MaterialType::Undefined) surfaceOverrides.push_back(surface);
}

void CarSensor::OnVolumeExit(Ref<Collider> other) {
  MaterialType surface = SurfaceOf(other);
  if (surface == MaterialType::Undefined) return;
  // One occurrence goes: of two overlapping muds, leaving the first keeps the second.
  if (auto it = std::find(surfaceOverrides.begin(), surfaceOverrides.end(), surface); it != surfaceOverrides.end())
    surfaceOverrides.erase(it);
}

}  // namespace dravik
