/*
 * Moves values over time by running one coroutine per tween on a helper component of the object.
 * Each public function reads its start value at the call, wraps the write in a function of a
 * progress factor, and hands that to Start. The task then waits out the delay, feeds eased
 * progress to the function once a frame and finishes with a factor of exactly 1.
 */
#include "engine/animation/tween.h"

#include <cmath>

#include "engine/animation/animated_property.h"
#include "engine/core/errors.h"
#include "engine/core/time.h"

namespace dravik {
namespace {

// Holds an object's tweens as its tasks, so that cancelling them all is stopping its tasks.
class Tweens final : public Component {};

// Parameters are taken by value because the coroutine frame has to own them: a reference to a
// caller's temporary would dangle after the first co_await.
Task task_Tween(float seconds, TweenOptions options, std::function<void(float)> apply) {
  float waited = 0;
  while (waited < options.delay) {
    co_await NextFrame{};
    waited += options.unscaled ? Time::UnscaledDelta() : Time::Delta();
  }
  float elapsed = 0;
  apply(0);
  // With seconds 0 this loop is skipped, so nothing divides by zero and apply(0) and apply(1) run
  // in the same step. With seconds 1 and frames of 0.4, elapsed goes 0.4, 0.8, 1.2 and the last is
  // capped to 1.
  while (elapsed < seconds) {
    co_await NextFrame{};
    elapsed += options.unscaled ? Time::UnscaledDelta() : Time::Delta();
    apply(Eased(options.ease, std::min(1.0f, elapsed / seconds)));
  }
  apply(1);
  options.onComplete();
}

TaskHandle Start(Ref<Object> object, float seconds, TweenOptions options, std::function<void(float)> apply) {
  // Nothing here stops an earlier tween, so two on the same value both write it while they
  // overlap.
  return object->GetOrAdd<Tweens>()->StartTask(
      task_Tween(std::max(0.0f, seconds), std::move(options), std::move(apply)));
}

}  // namespace

float Eased(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::OutBack: {
      constexpr float S = 1.70158f;
      float u = t - 1;
      // Runs past the target and comes back: at t = 0.5, u is -0.5 and the result is about 1.088.
      // Code that applies the factor must therefore not clamp it to 1.
      return 1 + u * u * ((S + 1) * u + S);
    }
    case Ease::InOutSine: return 0.5f * (1 - std::cos(PI * t));
  }
  return t;
}

namespace tween {

TaskHandle Float(Ref<Object> object, float from, float to, float seconds, Callback<float> apply, TweenOptions options) {
  return Start(object, seconds, std::move(options),
               [from, to, apply = std::move(apply)](float k) { apply(LerpUnclamped(from, to, k)); });
}

TaskHandle Move(Ref<Object> object, Vec3 toLocal, float seconds, TweenOptions options) {
  // Read now, not after the delay, so a change made during the delay is overwritten when the tween
  // starts.
  Vec3 from = object->LocalPosition();
  return Start(object, seconds, std::move(options), [object, from, toLocal](float k) {
    if (object) object->SetLocalPosition(from + (toLocal - from) * k);
  });
}

TaskHandle Scale(Ref<Object> object, Vec3 to, float seconds, TweenOptions options) {
  Vec3 from = object->LocalScale();
  return Start(object, seconds, std::move(options), [object, from, to](float k) {
    if (object) object->SetLocalScale(from + (to - from) * k);
  });
}

TaskHandle Fade(Ref<Object> object, std::string_view type, std::string_view property, float to, float seconds,
                TweenOptions options) {
  const PropertyAccess* access = AnimatedProperties::Find(type, property);
  if (!access) throw EngineError(fmt::format("tween: no animated property {}.{}", type, property));
  // If the object gives no current value, start and target are equal and the tween simply holds
  // the target.
  float from = access->get(*object).value_or(to);
  return Start(object, seconds, std::move(options), [object, access, from, to](float k) {
    if (object) access->set(*object, LerpUnclamped(from, to, k));
  });
}

void CancelAll(Ref<Object> object) {
  if (!object) return;
  for (auto& t : object->GetAll<Tweens>()) t->StopAllTasks();
}

}  // namespace tween
}  // namespace dravik
