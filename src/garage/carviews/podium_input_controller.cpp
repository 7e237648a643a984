/*
 * Turns the podium each frame by a speed that the first touch sets while it lies inside the input
 * area and rotation is allowed, and that is otherwise damped towards zero.
 */
#include "garage/carviews/podium_input_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace dravik {

void PodiumInputController::Awake() { CaptureDefault(); }

void PodiumInputController::CaptureDefault() {
  if (captured) return;
  captured = true;
  defaultRotation = Podium()->LocalRotation();
}

void PodiumInputController::ResetRotation(bool lerp) {
  (void)lerp;
  CaptureDefault();
  speed = 0;
  acceleration = 0;
  Podium()->SetLocalRotation(defaultRotation);
}

void PodiumInputController::SetRotation(Quat rotation) { Podium()->SetLocalRotation(rotation); }

void PodiumInputController::Update() {
  const Touch* touch = nullptr;
  if (Input::Exists() && Input::Get().TouchCount() > 0) touch = &Input::Get().Touches().front();
  bool inside = touch && (!inputArea || inputArea->ContainsScreenPoint(touch->position));
  if (touch && inside && rotateEnabled) {
    // Moving 40 pixels in one frame gives 40 * 0.25 = 10, a turn of -10 degrees about the axis.
    speed = touch->delta.x * INPUT_HORIZONTAL_SPEED;
  } else if (std::abs(speed) > REST_SPEED) {
    // Locking only shuts out touches: a speed left over keeps running down here unless
    // ResetRotation has cleared it.
    speed = SmoothDamp(speed, 0, acceleration, SPEED_SMOOTH_TIME, Time::UnscaledDelta());
  } else {
    return;
  }
  auto object = Podium();
  object->SetLocalRotation(object->LocalRotation() * glm::angleAxis(glm::radians(-speed), glm::normalize(axis)));
}

}  // namespace dravik
