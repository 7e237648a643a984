// A steering-wheel mark that fades in where a finger holds the screen and turns with the steering,
// fading out when the finger lifts. Alpha and turn follow their targets smoothly.
#pragma once

#include <optional>

#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "frontend/ui/canvas_behavior.h"

namespace dravik {

class VirtualDpad : public CanvasBehavior {
 public:
  static constexpr float SMOOTHING_TIME = 0.1f;  // s
  static constexpr float SHOWN_ALPHA = 0.2f;
  static constexpr float MAX_TURN = 65;  // degrees at full drift

  Ref<ui::Rect> transformRoot;
  Ref<ui::Image> steeringWheel;
  Ref<ui::Graphic> steeringWheelBase;  // its alpha is the pad's

  // The wheel and its base, centred on the finger (screen pixels) once placed.
  static Ref<VirtualDpad> Create(ui::Node parent);

  // A screen point shows the pad there; none fades it out and straightens the wheel.
  void SetPosition(std::optional<Vec2> pos);
  void SetDirection(float sign, float driftAmount);

  float Alpha() const { return alpha; }
  float Rotation() const { return rotation; }
  float AlphaTarget() const { return alphaTarget; }
  float RotationTarget() const { return rotationTarget; }

  void Awake() override;
  void Update() override;

 private:
  Ref<ui::Rect> rectTransform;
  float alpha = 0, alphaVel = 0, alphaTarget = 0;
  float rotationTarget = 0, rotationVel = 0, rotation = 0;
};

}  // namespace dravik
