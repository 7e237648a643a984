// Tweens: a float, a local position, a scale or a registered property moved to a value over time with
// easing, for screens that need no state machine. A tween runs as a task of its object (it stops if
// the object is deactivated or destroyed), steps once a frame on scaled time unless told otherwise,
// ends exactly on its target and then calls onComplete.
#pragma once

#include <string_view>

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

namespace dravik {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InOutSine };
float Eased(Ease ease, float t);  // t in 0..1

struct TweenOptions {
  Ease ease = Ease::OutQuad;
  float delay = 0;  // seconds on the tween's clock
  bool unscaled = false;
  Callback<> onComplete;
};

namespace tween {
TaskHandle Float(Ref<Object> object, float from, float to, float seconds, Callback<float> apply,
                 TweenOptions options = {});
TaskHandle Move(Ref<Object> object, Vec3 toLocal, float seconds, TweenOptions options = {});
TaskHandle Scale(Ref<Object> object, Vec3 to, float seconds, TweenOptions options = {});
// A property registered with AnimatedProperties, e.g. Fade(panel, "CanvasGroup", "alpha", 0, 0.3f).
TaskHandle Fade(Ref<Object> object, std::string_view type, std::string_view property, float to, float seconds,
                TweenOptions options = {});
// Stops every tween on the object; each stays where it was.
void CancelAll(Ref<Object> object);
}  // namespace tween

}  // namespace dravik
