/*
 * Runs the pause as a state machine stepped in LateUpdate: ApplyEffect arms it, then it slows
 * time, waits for the asked control and speeds up again until Restore makes it Inactive. Its
 * timers count unscaled time, since the scaled clock nearly stands still. Touch callbacks and the
 * car's state feed Holds, which decides both whether a pause may start and when it may end.
 */
#include "simulation/triggers/trigger_slowmo.h"

#include <functional>

#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_component.h"

namespace dravik {

namespace {
// The sky dome's material: the first mesh under the object tagged "Sky".
std::shared_ptr<Material> SkyMaterial() {
  // The flag passes down, so a mesh on a descendant of the tagged object counts too; an inactive
  // object takes its whole subtree out of the search.
  std::function<std::shared_ptr<Material>(Object&, bool)> walk = [&](Object& o, bool underSky) -> std::shared_ptr<Material> {
    if (!o.ActiveInHierarchy()) return nullptr;
    underSky = underSky || o.Tag() == "Sky";
    if (underSky)
      if (auto mesh = o.Get<MeshRenderer>(); mesh && mesh->SharedMaterial()) return mesh->SharedMaterial();
    for (auto& child : o.Children())
      if (auto m = walk(*child, underSky)) return m;
    return nullptr;
  };
  for (Scene* scene : World::Get().Scenes().Loaded())
    for (auto& root : scene->RootObjects())
      if (auto m = walk(*root, false)) return m;
  return nullptr;
}
}  // namespace

void TriggerSlowmo::Awake() {
  TriggerBase::Awake();
  defaultFixedStep = Time::FixedDelta();
  // With no sun in the scene this pitch, or else the field's 50, stays the base of the ramp.
  if (auto props = TrackProperties::Instance()) defaultSunPitch = props->sunPitch;
  sunPitch = defaultSunPitch;
  TakeLight();
  for (auto& o : enableOnActivate)
    if (o) o->SetActive(false);
}

void TriggerSlowmo::OnDestroy() {
  // Destroyed in mid-pause, the trigger gets no further LateUpdate to bring time and light back.
  if (state != State::Inactive) Restore();
  // The kept pointer may be stale, so it is compared with the current host before it is called.
  if (listeningTo && RaceHost::Current() == listeningTo) listeningTo->RemoveTouchListener(this);
  listeningTo = nullptr;
  TriggerBase::OnDestroy();
}

void TriggerSlowmo::OnTouchDown(Vec2) {
  isTouching = true;
  // A finger already down when the pause begins does not count as the tap; the press must come
  // from Activating on.
  if (state == State::Activating || state == State::Activated) touchStartedAfterActive = true;
}

void TriggerSlowmo::OnTouchHeld(Vec2, Vec2) { isTouching = true; }

void TriggerSlowmo::OnTouchUp(Vec2) { isTouching = false; }

void TriggerSlowmo::SetSlowdown(float amount) {
  Time::SetScale(amount);
  // The step shrinks with the clock, so physics runs as many steps per real second as before: at
  // 0.01 each step covers a hundredth of the time.
  Time::SetFixedDelta(defaultFixedStep * amount);
}

// The weather may pose the sun after the track is built, so the light is taken again as each pause
// begins (the previous one has put it back by then).
void TriggerSlowmo::TakeLight() {
  sun = RenderSettings::Sun();
  if (sun) {
    defaultSunPitch = sun->Owner().LocalEulerAngles().x;
    originalSunIntensity = sun->intensity;
  }
  sunPitch = defaultSunPitch;
  sky = SkyMaterial();
  if (sky) sky->SetFloat("_Exposure", 1);
}

void TriggerSlowmo::ShiftLight(float pitch, float dimming) {
  sunPitch = pitch;
  dim = dimming;
  if (sun) {
    Vec3 angles = sun->Owner().LocalEulerAngles();
    angles.x = pitch;
    sun->Owner().SetLocalEulerAngles(angles);
    // The cube makes the sun fade faster than the sky: at a dimming of 0.5 the sky keeps half its
    // exposure, the sun an eighth of its intensity.
    sun->intensity = dimming * dimming * dimming * originalSunIntensity;
  }
  if (sky) sky->SetFloat("_Exposure", dimming);
}

void TriggerSlowmo::Restore() {
  Time::SetScale(1);
  Time::SetFixedDelta(defaultFixedStep);
  if (state != State::Inactive) ShiftLight(defaultSunPitch, 1);
  sunPitch = defaultSunPitch;
  dim = 1;
  state = State::Inactive;
  triggeredTimer = deactivatedTimer = 0;
  boostTaken = padSeen = padMissed = false;
}

void TriggerSlowmo::WatchPad() {
  auto* car = target ? dynamic_cast<TriggerCar*>(target.Get()) : nullptr;
  if (finishCondition != Condition::Boost || !car) return;
  // The boost is noted before the pad is looked at, so a car that leaves its pad boosting is not
  // taken for one that missed it. A miss also needs the pad to have been seen, which spares a car
  // still on its way there.
  if (car->IsBoosting()) boostTaken = true;
  if (car->IsOnFreshTrackBoost())
    padSeen = true;
  else if (padSeen && !boostTaken)
    padMissed = true;
}

bool TriggerSlowmo::Holds(Condition c, bool finishing) const {
  auto* car = target ? dynamic_cast<TriggerCar*>(target.Get()) : nullptr;
  switch (c) {
    case Condition::IsTouching:
      return isTouching;
    case Condition::Boost:
      if (!car) return false;
      // For the finish, a boost caught on an earlier frame or a missed pad is enough; nitro counts
      // only with a finger down.
      return car->IsBoosting() || (finishing && (boostTaken || padMissed || (car->IsUsingNitro() && isTouching)));
    case Condition::Nitro:
      return car && car->IsUsingNitro();
    case Condition::Drift:
      return car && car->IsDrifting();
    case Condition::AirControl:
      return car && car->IsAirControlEngaged();
    case Condition::NotTouching:
      return !isTouching;
    case Condition::Tap:
      // As a start condition Tap holds at once; as a finish it needs a press made during the pause
      // and already lifted.
      return !finishing || (touchStartedAfterActive && !isTouching);
    case Condition::None:
      return !finishing;
  }
  return false;
}

void TriggerSlowmo::ApplyEffect(CarSensor& sensor) {
  if (!sensor.Car()->IsLocalPlayer()) return;
  // Holds reads target, so the entering car is set before the test; if the test fails, a pause
  // under way gets its own car back.
  Ref<Component> previous = target;
  target = sensor.Logic();
  if (!Holds(triggerCondition, false)) {
    target = previous;
    return;
  }
  state = State::Activate;
}

void TriggerSlowmo::Unlock(RaceHost& host, RaceFeature feature) {
  if (!host.HasFeature(feature)) return;
  host.ClearFeature(feature);
  host.ReportFeatureUnlocked(feature);
  if (feature == RaceFeature::NitroOff) {
    host.RefreshHudVisibility();
    if (auto* car = target ? dynamic_cast<TriggerCar*>(target.Get()) : nullptr) car->FillTutorialNitro();
  }
}

void TriggerSlowmo::CheckFeatureLocks(RaceHost& host) {
  switch (finishCondition) {
    case Condition::IsTouching:
      Unlock(host, RaceFeature::SteeringOff);
      break;
    case Condition::Boost:
      Unlock(host, RaceFeature::BoostOff);
      break;
    case Condition::AirControl:
      Unlock(host, RaceFeature::AirControlOff);
      break;
    case Condition::Nitro:
      Unlock(host, RaceFeature::NitroOff);
      break;
    default:
      break;
  }
  // Apart from the finish condition, an upward hint frees air control as well.
  if (fingerMode == FingerHint::Up) Unlock(host, RaceFeature::AirControlOff);
}

void TriggerSlowmo::LateUpdate() {
  RaceHost* host = RaceHost::Current();
  // Done before the Inactive return, so touches are already followed when a pause starts and a new
  // host gets the listener too.
  if (host != listeningTo) {
    if (host) host->AddTouchListener(this);
    listeningTo = host;
  }
  if (state == State::Inactive) return;
  // A race that stops running (finish, abort, reload) never keeps the slowed clock.
  if (!host || host->Phase() != RacePhase::Race) {
    Restore();
    return;
  }
  if (host->IsPaused()) return;
  float dt = Time::UnscaledDelta();
  switch (state) {
    case State::Activate: {
      // Armed again in mid-pause, the sun is already dimmed, and taking it now would make that the
      // light to return to.
      if (dim == 1) TakeLight();
      host->SetSlowMotionMix(true, 0.2f);
      host->PlaySound(RaceSound::TutorialSlowdown);
      triggeredTimer = 0;
      // Shown posed at once: each animator takes its first pose this frame, not the next.
      for (auto& o : enableOnActivate)
        if (o) {
          o->SetActive(true);
          if (auto animator = o->Get<Animator>()) animator->Advance(0);
        }
      for (auto& o : disableOnActivate)
        if (o) o->SetActive(false);
      if (finishCondition == Condition::Nitro)
        if (auto* car = target ? dynamic_cast<TriggerCar*>(target.Get()) : nullptr) car->FillTutorialNitro();
      host->ShowFingerHint(fingerMode);
      boostTaken = padSeen = padMissed = false;
      // Read right after the reset, so a boost or pad the car is already on in this frame counts.
      WatchPad();
      state = State::Activating;
      break;
    }
    case State::Activating: {
      host->HideFeedbackMessages();
      WatchPad();
      triggeredTimer += dt;
      float t = Clamp01(triggeredTimer / SLOWMO_START_LERP_TIME);
      SetSlowdown(1 - (1 - SLOWMO_TARGET) * t);
      // With a pitch of 50, half way gives pitch 0 and dimming 0.75, the end -50 and 0.5;
      // Deactivating runs the same path backwards.
      ShiftLight(defaultSunPitch - 2 * t * defaultSunPitch, 1 - 0.5f * t);
      if (triggeredTimer >= SLOWMO_START_LERP_TIME) state = State::Activated;
      break;
    }
    case State::Activated:
      // The lock goes before the finish test, which may wait for that very control.
      CheckFeatureLocks(*host);
      WatchPad();
      triggeredTimer += dt;
      // The timer still includes the second spent slowing, so this comes about nine seconds into
      // the wait.
      if (triggeredTimer > FULL_STOP_TIME) Time::SetScale(0.001f);
      if (Holds(finishCondition, true)) state = State::Deactivate;
      break;
    case State::Deactivate:
      host->SetSlowMotionMix(false, 0.2f);
      host->PlaySound(RaceSound::TutorialContinue);
      deactivatedTimer = 0;
      if (checkFeedback && !padMissed)
        host->MarkFingerHintCorrect();
      else
        host->HideFingerHint();
      host->SetFastFade(false);
      touchStartedAfterActive = false;
      state = State::Deactivating;
      break;
    case State::Deactivating: {
      triggeredTimer += dt;
      // Counted from the start of the pause: with a minimum of 2 s, a player who finishes after
      // 1.2 s waits about 0.8 s more at the slow speed.
      if (triggeredTimer < minimumDisplayTime) break;
      deactivatedTimer += dt;
      float t = Clamp01(deactivatedTimer / SLOWMO_END_LERP_TIME);
      SetSlowdown(SLOWMO_TARGET + (1 - SLOWMO_TARGET) * t);
      ShiftLight(2 * t * defaultSunPitch - defaultSunPitch, 0.5f + 0.5f * t);
      if (deactivatedTimer >= SLOWMO_END_LERP_TIME) {
        host->HideFingerHint();
        host->SetFastFade(true);
        Restore();
      }
      break;
    }
    case State::Inactive:
      break;
  }
}

}  // namespace dravik
