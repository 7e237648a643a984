/*
 * Keeps yaw, pitch and distance as plain numbers and rebuilds the rig's pose from them each frame.
 * A drag changes only two turning speeds; Clamp then adds these to the angles, enforces the limits
 * and damps the speeds, and Apply eases the distance and places the rig. A timed blend writes the
 * angles and distance itself and meanwhile holds off drags and Clamp, while Apply goes on.
 */
#include "frontend/menuscene/touch_orbit.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace dravik {
namespace {

// Removes whole turns but keeps the sign: 370 becomes 10 and -370 becomes -10.
float Wrap(float angle) {
  while (std::abs(angle) > 360) angle += angle < -360 ? 360 : -360;
  return angle;
}

}  // namespace

void TouchOrbit::SetLookTarget(Ref<Object> value) {
  lookTarget = value;
  Init();
}

void TouchOrbit::Init() {
  if (initialized) return;
  rotated = false;
  if (!lookTarget) return;
  if (target) target->SetPosition(Owner().Position());
  currentDistance = desiredDistance = distance;
  targetRotation = IDENTITY;
  initialized = true;
}

void TouchOrbit::SetNewValues(Vec2 newEulers, float newDistance, float duration) {
  StartTask(task_SetNewValues(newEulers, newDistance, duration));
}

void TouchOrbit::ResetMovement() { rotateSpeed_x = rotateSpeed_y = 0; }

void TouchOrbit::OnPointerDown() {
  rotateSpeed_x *= 0.1f;
  rotateSpeed_y *= 0.1f;
}

float TouchOrbit::ClampAngle(float angle, float min, float max) { return dravik::Clamp(Wrap(angle), min, max); }

void TouchOrbit::Move(Vec2 delta, float timeDelta) {
  float dt = timeDelta;
  if (std::abs(dt) < std::max(0.000001f * std::abs(dt), 8 * std::numeric_limits<float>::min())) return;
  float dx = delta.x, dy = delta.y;
  if (std::abs(dx) < 0.5f && std::abs(dy) < 0.5f) return;
  Vec2 screen(1080, 1920);
  if (Input::Exists()) screen = Vec2(Input::Get().ScreenSize());
  float length = std::sqrt(dx * dx + dy * dy);
  // The drag's length counts here and again in dx and dy, so the speed grows with its square. With
  // a shorter screen side of 1080 and the default sensitivity, 10.8 pixels sideways in 0.02
  // seconds make k 0.015 and add 0.162 degrees per frame; 21.6 pixels add 0.648.
  float k = (1 / dt) * (length / std::min(screen.x, screen.y)) * sensitivity * 0.1f;
  dx *= k;
  dy *= k;
  float scaled = std::sqrt(dx * dx + dy * dy);
  Vec2 direction = scaled > 0.00001f ? Vec2(dx, dy) / scaled : Vec2(0);
  // Weighs the axes by the drag's direction: for (3, 4) f is 0.8, so dy keeps 80 percent and dx
  // 20.
  float f = std::abs(direction.y);
  dy *= f;
  dx *= 1 - f;
  float pitch = eulers.y, yaw = eulers.x;
  // Past a soft limit, a drag that pushes further weakens towards the hard limit. With limits of
  // 40 and 60, a pitch of 50 gives |60 - 50| * 0.01 = 0.1, while a drag back keeps the full 1.
  float g = 1;
  if (pitch > pitchLimits.maxLimit && dy < 0)
    g = std::min(std::abs(pitchLimits.maxLimitHard - pitch) * 0.01f, 1.0f);
  else if (dy > 0 && pitch < pitchLimits.minLimit)
    g = std::min(std::abs(pitchLimits.minLimitHard - pitch) * 0.01f, 1.0f);
  float h = 1;
  if (yaw > yawLimits.maxLimit && dx > 0)
    h = std::min(std::abs(yawLimits.maxLimitHard - yaw) * 0.01f, 1.0f);
  else if (dx < 0 && yaw < yawLimits.minLimit)
    h = std::min(std::abs(yawLimits.minLimitHard - yaw) * 0.01f, 1.0f);
  rotateSpeed_x = dravik::Clamp(dx * h + h * rotateSpeed_x, -maxSpeed, maxSpeed);
  rotateSpeed_y = dravik::Clamp(g * rotateSpeed_y - 0.5f * dy * g, -maxSpeed, maxSpeed);
}

void TouchOrbit::Clamp() {
  if (inRelocateTask) return;
  float pitch = Wrap(eulers.y + rotateSpeed_y);
  pitch = dravik::Clamp(pitch, std::max(pitchLimits.minLimitHard, -89.0f), std::min(pitchLimits.maxLimitHard, 89.0f));
  float yaw = Wrap(eulers.x + rotateSpeed_x);
  yaw = dravik::Clamp(yaw, std::max(yawLimits.minLimitHard, -360.0f), std::min(yawLimits.maxLimitHard, 360.0f));
  // The speed is cleared so that inertia does not work against the spring. From a pitch of 50,
  // with a soft limit of 40 and a share of 0.3, the next frames give 47 and 44.9.
  if (!rotated) {
    if (pitch < pitchLimits.minLimit || pitch > pitchLimits.maxLimit) {
      float limit = pitch < pitchLimits.minLimit ? pitchLimits.minLimit : pitchLimits.maxLimit;
      rotateSpeed_y = 0;
      pitch += (limit - pitch) * Clamp01(yDampening);
    }
    if (yaw < yawLimits.minLimit || yaw > yawLimits.maxLimit) {
      float limit = yaw < yawLimits.minLimit ? yawLimits.minLimit : yawLimits.maxLimit;
      rotateSpeed_x = 0;
      yaw += (limit - yaw) * Clamp01(xDampening);
    }
  }
  eulers = {yaw, pitch};
  rotateSpeed_x *= damping;
  rotateSpeed_y *= damping;
}

void TouchOrbit::LateUpdate() {
  if (!initialized) return;
  float dt = Time::Delta();
  if (allowZoom && Input::Exists()) {
    auto& input = Input::Get();
    if (input.TouchCount() >= 2) {
      auto& t0 = input.Touches()[0];
      auto& t1 = input.Touches()[1];
      float before = glm::length((t0.position - t0.delta) - (t1.position - t1.delta));
      float now = glm::length(t0.position - t1.position);
      desiredDistance += (before - now) * dt * zoomSpeed * 0.0025f * std::abs(desiredDistance);
    }
    float wheel = input.WheelDelta().y;
    if (wheel != 0) desiredDistance += wheel * dt * zoomSpeed * std::abs(desiredDistance) * -10;
  }
  rotated = false;
  if (!inRelocateTask && Input::Exists() && Input::Get().TouchCount() == 1) {
    auto& touch = Input::Get().Touches()[0];
    if (touch.phase == TouchPhase::Began) {
      // Decided at touch-down and kept, so a single finger that starts on the UI does not turn the
      // view after sliding off it.
      dragOverUI = ui::UiSystem::Exists() && ui::UiSystem::Get().IsOverUi(touch.finger);
      OnPointerDown();
    } else if (touch.phase == TouchPhase::Moved && !dragOverUI) {
      Move(touch.delta, touch.deltaTime);
      rotated = true;
    }
  }
  Clamp();
  Apply();
}

void TouchOrbit::Apply() {
  targetRotation = Euler(eulers.y, eulers.x, 0);
  desiredDistance = dravik::Clamp(desiredDistance, minDistance, maxDistance);
  // Closes a share of the gap: 0.02 seconds times the default 5 is a tenth, so 4 heading for 6
  // becomes 4.2. Clamp01 keeps a long frame from overshooting.
  currentDistance += (desiredDistance - currentDistance) * Clamp01(Time::Delta() * zoomDampening);
  currentDistance = dravik::Clamp(currentDistance, minDistance, maxDistance);
  if (!target || !lookTarget) return;
  target->SetRotation(targetRotation);
  target->SetPosition(lookTarget->Position() - (targetRotation * axis::FORWARD) * currentDistance);
}

Task TouchOrbit::task_SetNewValues(Vec2 newEulers, float newDistance, float duration) {
  inRelocateTask = true;
  Vec2 start = eulers;
  float startDistance = currentDistance;
  float t = 0;
  while (t < duration) {
    float w = Clamp01(animationCurve.Evaluate(Clamp01(t / duration)));
    // Angles blend as plain numbers, not the short way round: from 350 to 10 the yaw turns back
    // through 340 degrees.
    eulers = start + (newEulers - start) * w;
    currentDistance = desiredDistance = startDistance + w * (newDistance - startDistance);
    t += Time::Delta();
    co_await EndOfFrame{};
  }
  // The loop stops short of full weight, so the exact values are set here; a duration of 0 comes
  // straight to this point.
  eulers = newEulers;
  currentDistance = desiredDistance = newDistance;
  inRelocateTask = false;
}

}  // namespace dravik
