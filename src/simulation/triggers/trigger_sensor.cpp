/*
 * Keeps the list of surfaces that the volumes around a sensor lay over the ground. Awake hooks the
 * collider's enter and exit events, which add and remove a surface, and SurfaceType reads the
 * result.
 */
#include <algorithm>

#include "engine/physics/collider.h"
#include "simulation/track/track_root.h"
#include "simulation/triggers/trigger_base.h"
#include "simulation/triggers/trigger_car.h"

namespace dravik {
namespace {

// The surface a volume lays over the ground, or Undefined for one that lays none.
MaterialType SurfaceOf(const Ref<Collider>& volume) {
  if (!volume) return MaterialType::Undefined;
  // On an object with both kinds the override is the one read, even when its surface is Undefined.
  if (auto over = volume->Owner().Get<TriggerMatOverride>()) return over->materialOverride;
  if (auto slow = volume->Owner().Get<TriggerSlowdown>()) return slow->materialOverride;
  return MaterialType::Undefined;
}

}  // namespace

MaterialType TriggerSensor::SurfaceType() const {
  // The latest entry wins: after entering A and then B the answer is B, and leaving B brings A
  // back.
  if (!surfaceOverrides.empty()) return surfaceOverrides.back();
  auto properties = TrackProperties::Instance();
  return properties ? properties->defaultSurfaceMaterial : MaterialType::Undefined;
}

void TriggerSensor::Awake() {
  if (auto collider = Owner().Get<Collider>()) {
    collider->onTriggerEnter += Bind([this](Ref<Collider> other) { OnVolumeEnter(other); });
    collider->onTriggerExit += Bind([this](Ref<Collider> other) { OnVolumeExit(other); });
  }
}

void TriggerSensor::OnDestroy() {
  if (auto collider = Owner().Get<Collider>()) {
    collider->onTriggerEnter.RemoveOwner(this);
    collider->onTriggerExit.RemoveOwner(this);
  }
}

void TriggerSensor::OnVolumeEnter(Ref<Collider> other) {
  MaterialType surface = SurfaceOf(other);
  if (surface != MaterialType::Undefined) surfaceOverrides.push_back(surface);
}

void TriggerSensor::OnVolumeExit(Ref<Collider> other) {
  // The surface is read anew on leaving, so a volume's material must not change while a sensor is
  // inside, or its entry would not be found.
  MaterialType surface = SurfaceOf(other);
  if (surface == MaterialType::Undefined) return;
  // One occurrence goes: of two overlapping muds, leaving the first keeps the second.
  if (auto it = std::find(surfaceOverrides.begin(), surfaceOverrides.end(), surface); it != surfaceOverrides.end())
    surfaceOverrides.erase(it);
}

}  // namespace dravik
