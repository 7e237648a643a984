/*
 * Counts each car's wheels in the pit, keeps one straight trail per car and turns both into a
 * share of drag. Wheels entering and leaving change the count, and LateUpdate moves the trail's
 * end while a wheel is inside. A trail outlives the car's stay, so it goes on easing the mud for
 * the others.
 */
#include "simulation/triggers/trigger_mudpit.h"

#include <algorithm>

namespace dravik {

namespace {
Vec2 Ground(Vec3 p) { return {p.x, p.z}; }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len = glm::dot(ab, ab);
  if (len <= 0) return glm::length(p - a);
  float t = Clamp01(glm::dot(p - a, ab) / len);
  return glm::length(p - (a + ab * t));
}
}  // namespace

void TriggerMudpit::ApplyEffect(CarSensor& sensor) {
  TriggerCar& car = *sensor.Car();
  if (car.IsLocalGhost()) return;
  car.OnTrigger_Mudpit(Ref<TriggerMudpit>(this));
  auto [it, fresh] = trails.try_emplace(car.LogicId());
  // Only a car's first entry sets the start; when it comes back, LateUpdate stretches the same
  // line further.
  if (fresh) it->second.enterPosition = it->second.exitPosition = Ground(car.Position());
  ++it->second.activeWheels;
  carSensors[car.LogicId()] = Ref<CarSensor>(&sensor);
}

void TriggerMudpit::RemoveEffect(CarSensor& sensor) {
  TriggerCar& car = *sensor.Car();
  if (car.IsLocalGhost()) return;
  auto it = trails.find(car.LogicId());
  if (it == trails.end()) return;
  if (--it->second.activeWheels <= 0) {
    it->second.activeWheels = 0;
    carSensors.erase(car.LogicId());
    car.OnTrigger_Mudpit({});
  }
}

void TriggerMudpit::LateUpdate() {
  for (auto& [id, trail] : trails) {
    if (trail.activeWheels <= 0) continue;
    auto s = carSensors.find(id);
    if (s == carSensors.end() || !s->second) continue;
    if (TriggerCar* car = s->second->Car()) trail.exitPosition = Ground(car->Position());
  }
}

float TriggerMudpit::GetDragMultiplier(int logicId, int wheelSensorCount, Vec3 position) const {
  auto it = trails.find(logicId);
  if (it == trails.end()) return 0;
  float d = std::numeric_limits<float>::max();
  for (auto& [id, trail] : trails)
    if (id != logicId) d = std::min(d, DistanceToSegment(Ground(position), trail.enterPosition, trail.exitPosition));
  // Up to 0.5 m from another trail the share is 0.1, at 1.75 m it is 0.55, from 3 m on it is 1;
  // two wheels of four halve it. With no other trail d stays huge and t is 1.
  float t = Clamp01((d - MIN_DISTANCE) / (MAX_DISTANCE - MIN_DISTANCE));
  return (1 - MAX_EFFECT_REDUCTION * (1 - t)) * static_cast<float>(it->second.activeWheels) /
         static_cast<float>(std::max(1, wheelSensorCount));
}

bool TriggerMudpit::RecordMudpit() {
  if (recorded) return false;
  recorded = true;
  return true;
}

}  // namespace dravik
