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
  // A volume destroyed while the sensor was in it lays its surface no more.
  for (auto it = surfaceOverrides.rbegin(); it != surfaceOverrides.rend(); ++it)
    if (it->volume) return it->surface;
  return defaultSurfaceType;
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
  if (surface != MaterialType::Undefined) surfaceOverrides.push_back({other, surface});
}

void CarSensor::OnVolumeExit(Ref<Collider> other) {
  // The exit from a volume that is gone names none: every gone volume's entry goes.
  if (!other) {
    std::erase_if(surfaceOverrides, [](const SurfaceOverride& o) { return !o.volume; });
    return;
  }
  // That volume's entry goes: of two overlapping muds, leaving the first keeps the second.
  auto it = std::find_if(surfaceOverrides.begin(), surfaceOverrides.end(),
                         [&](const SurfaceOverride& o) { return o.volume == other; });
  if (it != surfaceOverrides.end()) surfaceOverrides.erase(it);
}

}  // namespace dravik
