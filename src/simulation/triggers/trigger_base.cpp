/*
 * Filters collider events down to cars and hands them to each trigger kind's effect. TriggerBase
 * finds the sensor on the collider, checks its type and its car, and then calls ApplyEffect on
 * entry or RemoveEffect on exit, so the overrides can use sensor.Car() without a null check.
 * Single-use triggers remember the cars that collected them until ResetFeature forgets one.
 * Overrides of Awake and Start call the base versions, which subscribe the handlers and show the
 * renderers.
 */
#include "simulation/triggers/trigger_base.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/render_component.h"
#include "simulation/race_host.h"
#include "simulation/track/track_lod.h"

namespace dravik {

// Found through the live track root each time, so no cached object outlives its scene.
Ref<Object> TriggerBase::RootObject() {
  auto root = TrackRoot::Instance();
  return root ? root->TriggerRoot() : Ref<Object>();
}

void TriggerBase::Awake() {
  if (auto collider = Owner().Get<Collider>()) {
    collider->onTriggerEnter += Bind([this](Ref<Collider> other) { OnEnter(other); });
    collider->onTriggerExit += Bind([this](Ref<Collider> other) { OnExit(other); });
  }
}

void TriggerBase::Start() {
  animator = Owner().Get<Animator>();
  SetVisible(true);
}

void TriggerBase::SetVisible(bool value) {
  visible = value;
  // The dressing may hang the look under the trigger after it started: gathered until found.
  if (renderers.empty()) renderers = Owner().GetAllInChildren<RenderComponent>(true);
  for (auto& r : renderers)
    if (r) r->SetEnabled(value);
}

void TriggerBase::OnDestroy() {
  if (auto collider = Owner().Get<Collider>()) {
    collider->onTriggerEnter.RemoveOwner(this);
    collider->onTriggerExit.RemoveOwner(this);
  }
}

namespace {
CarSensor* SensorOf(const Ref<Collider>& other) {
  if (!other) return nullptr;
  auto sensor = other->Owner().Get<CarSensor>();
  return sensor ? sensor.Get() : nullptr;
}
}  // namespace

void TriggerBase::OnEnter(Ref<Collider> other) {
  CarSensor* sensor = SensorOf(other);
  if (!sensor || !Targets(sensor->SensorType())) return;
  TriggerCar* car = sensor->Car();
  if (!car) return;
  int id = car->LogicId();
  // Spent per car: one car collecting it leaves it open to the others, though the local player's
  // collection also hides it.
  if (singleUse && std::find(collectedIds.begin(), collectedIds.end(), id) != collectedIds.end()) return;
  bool local = car->IsLocalPlayer();
  ApplyEffect(*sensor);
  if (singleUse) collectedIds.push_back(id);
  if (local) {
    ++collectCount;
    if (animator) animator->SetTrigger(ANIM_COLLECT);
    // Hidden half a second of real time later (once "collect" has played), also while time is slowed.
    if (singleUse) Invoke(0.5f, [this] { SetVisible(false); }, true);
  }
}

void TriggerBase::OnExit(Ref<Collider> other) {
  CarSensor* sensor = SensorOf(other);
  if (!sensor || !Targets(sensor->SensorType()) || !sensor->Car()) return;
  RemoveEffect(*sensor);
}

void TriggerBase::ResetFeature(int logicId, float relativeSplinePosition) {
  // Only this car's id is forgotten, so for other cars a single-use trigger stays spent.
  std::erase(collectedIds, logicId);
  SetVisible(true);
  if (animator) {
    animator->Rebind();
    animator->ResetTrigger(ANIM_COLLECT);
  }
  // The LOD component disables itself once its last window is passed, so it has to be woken here.
  if (auto lod = Owner().Get<TrackLOD>()) lod->ResetLOD(relativeSplinePosition);
}

void TriggerBoost::ApplyEffect(CarSensor&) { Owner().SetActive(false); }

void TriggerEnabler::Awake() {
  TriggerBase::Awake();
  for (auto& o : enabledObjects)
    if (o) o->SetActive(false);
  for (auto& o : disabledObjects)
    if (o) o->SetActive(false);
}

void TriggerEnabler::Toggle(bool on) {
  for (auto& o : enabledObjects)
    if (o) o->SetActive(on);
  for (auto& o : disabledObjects)
    if (o) o->SetActive(!on);
}

void TriggerEnabler::ApplyEffect(CarSensor& sensor) {
  if (playerOnly && !sensor.Car()->IsLocalPlayer()) return;
  // Counts sensors inside, not cars: with two wheels in, the first to leave takes it from 2 to 1
  // and the objects stay on; the second brings it to 0 and, with revertOnExit, switches them back.
  ++activeLogics;
  Toggle(true);
}

void TriggerEnabler::RemoveEffect(CarSensor& sensor) {
  // The same filter as on entry, or cars that were never counted would lower the count.
  if (playerOnly && !sensor.Car()->IsLocalPlayer()) return;
  --activeLogics;
  if (activeLogics <= 0 && revertOnExit) Toggle(false);
}

void TriggerKill::ApplyEffect(CarSensor& sensor) {
  if (overrideRespawn)
    sensor.Car()->OnTrigger_Kill(overrideRespawnLocationOnSpline, applyFullNitroOnOverrideRespawn);
  else
    sensor.Car()->OnTrigger_Kill(std::nullopt, false);
}

void TriggerNitroGain::Start() {
  TriggerBase::Start();
  // The base Start has just shown the renderers. Only the look is hidden here; the collider is
  // untouched.
  SetVisible(false);
  waitLaunch = true;
}

void TriggerNitroGain::Update() {
  RaceHost* host = RaceHost::Current();
  if (waitLaunch && host && host->Phase() > RacePhase::WaitToStart) {
    SetVisible(true);
    // Cleared so that this happens once; otherwise the next frame would show an already collected
    // pickup again.
    waitLaunch = false;
  }
}

void TriggerNitroGain::ApplyEffect(CarSensor& sensor) {
  sensor.Car()->OnTrigger_NitroGain(nitroAmount);
  if (sensor.Car()->IsLocalPlayer())
    if (RaceHost* host = RaceHost::Current()) host->PlaySound(RaceSound::CollectNitro);
}

bool TriggerSlowdown::IsTarget(const TriggerCar& car) const {
  return !useSingleTarget || car.StartPosition() == singleTargetStartPosition;
}

void TriggerSlowdown::ApplyEffect(CarSensor& sensor) {
  if (IsTarget(*sensor.Car())) sensor.Car()->OnTrigger_Slowdown(Modifier());
}

void TriggerSlowdown::RemoveEffect(CarSensor& sensor) {
  // The same test as on entry, so a car that was not slowed here does not have its modifier
  // cleared.
  if (IsTarget(*sensor.Car())) sensor.Car()->OnTrigger_Slowdown(std::nullopt);
}

}  // namespace dravik
