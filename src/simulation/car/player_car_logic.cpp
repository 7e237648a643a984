#include "simulation/car/player_car_logic.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "simulation/car/shared_car_logic.h"
#include "simulation/race_host.h"
#include "toolbox/debug/debug_values.h"

namespace dravik {

void PlayerCarLogic::InitializeSimulation(Setup setup) {
  CarLogic::InitializeSimulation(std::move(setup));
  if (dpi <= 0 && Input::Exists()) dpi = Input::Get().Dpi();
  // Tools and headless races run without preferences: they steer as a player's build does.
  const auto& switches = DebugValues::Get();
  joystickSensitivity = switches.joystickSensitivity.ValueOrDefault();
  dragSensitivity = switches.dragSensitivity.ValueOrDefault();
  recording = {};
  recording.inputs.minigameResult = launchResult;
  RaceControls::Register(this);
  roadGuidesMade = false;
}

RoadGuideReadings PlayerCarLogic::RoadGuides() const {
  RoadGuideReadings r;
  r.lineShown = IsFeatureOpen(RaceFeature::SteeringOff) && (state == State::Running || state == State::Launching);
  r.drifting = IsDrifting();
  r.inCorner = IsInCorner();
  r.nitro = IsNitroing();
  r.touching = touchHeld;
  float usable = v.readout.halfWidth + v.dravikRange;
  if (usable > 0) {
    r.lane = v.laneOffset / usable;
    r.lateral = -0.5f * r.lane;
  }
  r.splinePosition = v.relativeSplinePosition;
  return r;
}

void PlayerCarLogic::Update() {
  if (!initialized) return;
  auto shared = SharedLogic();
  auto view = shared ? shared->View() : Ref<CarView>();
  if (!view) return;
  // The view may be plugged in after the set-up (a car whose visual loads later).
  if (!roadGuidesMade) {
    view->InitializeRoadGuides(!DebugValues::Get().showDriveline.ValueOrDefault());
    roadGuidesMade = true;
  }
  view->RefreshRoadGuides(RoadGuides());
}

void PlayerCarLogic::OnLaunch() {
  recording.inputs.minigameResult = launchResult;
  ActivateLogic();
}

void PlayerCarLogic::OnFinishLineCrossed() {
  if (state == State::Finished) return;
  if (RaceHost* host = RaceHost::Current()) host->PlaySound(RaceSound::Finishline);
  CarLogic::OnFinishLineCrossed();
  if (race) race->OnPlayerFinished();
  // No touch up reaches the car after this: a finger still down would leave the joystick up.
  RaceControls::Unregister(this);
  if (joystickSensitivity > 0) RaceControls::HideJoystick();
}

void PlayerCarLogic::OnCheckpointReached() {
  if (RaceHost* host = RaceHost::Current()) host->PlaySound(RaceSound::Checkpoint);
}

void PlayerCarLogic::ActivateNitro() {
  CarLogic::ActivateNitro();
  if (race) race->RecordMissionParameter(MissionParameter::NitroUsages);
}

void PlayerCarLogic::OnTrigger_NitroGain(float amount) {
  CarLogic::OnTrigger_NitroGain(amount);
  if (race) race->RecordMissionParameter(MissionParameter::NitroGains);
}

void PlayerCarLogic::OnBoostFailed() {
  if (race) race->OnBoostFailed();
}

void PlayerCarLogic::OnDriftWrongDirection() {
  if (race) race->OnWrongDriftSwipe();
  const auto* corner = FeatureAt(v.activeCorner);
  if (!corner) return;
  // The corner flashes red and takes one failure a second; only a swipe begun inside it is shown as a
  // wrong drift, with the swipe it asks for.
  if (!track->OnCornerWrongDirection(v.activeCorner) || touchStartSplinePos <= corner->splineStart) return;
  if (race) race->OnDriftFailed(DriftDirection(*corner));
}

void PlayerCarLogic::OnDriftSuccess() {
  if (v.activeCorner >= 0) track->OnCornerDriftSuccess(v.activeCorner);
}

void PlayerCarLogic::OnTrigger_Kill(std::optional<float> locationOnSpline, bool tutorialGiveMaxNitro) {
  CarLogic::OnTrigger_Kill(locationOnSpline, tutorialGiveMaxNitro);
  if (race) race->OnPlayerKilled();
}

void PlayerCarLogic::OnDestroy() {
  RaceControls::Unregister(this);
  if (joystickSensitivity > 0) RaceControls::HideJoystick();
  CarLogic::OnDestroy();
}

void PlayerCarLogic::OnTouchDown(Vec2 point) {
  if (!Running()) return;
  touchStartSplinePos = v.readout.t;
  touchStart = point;
  if (v.activeBoost >= 0 && IsFeatureOpen(RaceFeature::BoostOff)) TriggerTrackBoost();
  double now = Time::Realtime();
  if (IsFeatureOpen(RaceFeature::NitroOff) && now - lastTouchDown < DOUBLE_TAP_SENSITIVITY &&
      now - lastSwipe > TAP_SENSITIVITY)
    RequestNitroStart();
  lastTouchDown = now;
  if (joystickSensitivity > 0) RaceControls::ShowJoystick(point);
}

float PlayerCarLogic::JoystickDeflection(float fingerOffsetX, float sensitivity, float padPixels) {
  float d = -fingerOffsetX;  // from the finger back to where it touched down
  // The dead zone takes its share off the distance, never more: a finger inside it does not steer the
  // other way.
  float beyond = std::max(sensitivity * std::abs(d) - JOYSTICK_DEAD_ZONE / padPixels, 0.0f);
  float x = beyond * (d >= 0 ? -1.0f : 1.0f) / padPixels;
  return 2 * Clamp(x, -JOYSTICK_MAX_DELTA, JOYSTICK_MAX_DELTA);
}

void PlayerCarLogic::OnTouchHeld(Vec2 point, Vec2 delta) {
  if (!Running()) return;
  touchHeld = true;
  if (!touchStart) {
    // A finger put down before the start steers from where it is held first.
    touchStart = point;
    if (joystickSensitivity > 0) RaceControls::ShowJoystick(point);
  }
  if (Airborne() && IsFeatureOpen(RaceFeature::AirControlOff) && !wasPressingOnJump) v.airControlEngaged = true;
  if (!IsFeatureOpen(RaceFeature::SteeringOff)) return;
  float limit = v.readout.halfWidth + v.dravikRange;
  if (joystickSensitivity > 0) {
    float x = JoystickDeflection(point.x - touchStart->x, joystickSensitivity, std::trunc(ScreenDpi() * 1.25f));
    RaceControls::SetJoystickFill(x);
    float response = RaceControls::GetJoystickResponse(x);
    if (!v.lockTargetLane)
      v.targetLane = Clamp(v.targetLane + response * 0.5f * (IsDrifting() ? 0.5f : 1.0f), -limit, limit);
    return;
  }
  if (v.lockTargetLane) return;
  float inch = std::trunc(ScreenDpi() * 1.25f);
  float k = IsDrifting() && IsInCorner() ? 8.0f : dragSensitivity * 8.0f;
  v.targetLane = Clamp(v.targetLane + delta.x / inch * k, -limit, limit);
}

void PlayerCarLogic::OnTouchUp(Vec2 /*point*/) {
  // Whatever the state, the next touch steers from its own start.
  touchStart.reset();
  if (joystickSensitivity > 0) RaceControls::HideJoystick();
  if (!Running()) return;
  touchHeld = false;
  wasPressingOnJump = false;
  v.airControlEngaged = false;
  touchStartSplinePos = -1;
}

void PlayerCarLogic::OnSwipe(Vec2 /*point*/, int direction) {
  if (!Running()) return;
  double now = Time::Realtime();
  lastSwipe = now;
  if (IsDrifting() || direction == 0) return;
  if (IsInCorner() || now - lastTouchDown < TAP_SENSITIVITY)
    StartDrifting(direction < 0 ? CornerDirection::Left : CornerDirection::Right);
}

void PlayerCarLogic::FixedUpdate() {
  SimulationStep();
  // A finger down when the car takes off from a pad does not steer in the air until it is put down again.
  if (v.activeBoost >= 0)
    wasPressingOnJump = touchHeld;
  else if (wasPressingOnJump && !Airborne())
    wasPressingOnJump = false;
  if (!touchHeld && (state == State::Running || state == State::Finished) && !v.lockTargetLane)
    v.targetLane += (v.laneOffset - v.targetLane) * 0.125f;
  UpdateVisualization();
  if (state == State::Running) {
    if (const CarTrack* shape = Track(); shape && details)
      shape->UpdateFeatures({.splinePosition = v.readout.t,
                             .relativeHorizontalPosition = v.relativeHorizontalPosition,
                             .airborne = Airborne(),
                             .drifting = IsDrifting(),
                             .playerId = details->PlayerId().value_or("")});
    if (race) recording.Sample(*this, race->RaceTime());
  }
}

}  // namespace dravik
