/*
 * Coroutine steps that a transition awaits in turn; both fades move the alpha once a frame on
 * unscaled time, so a paused game still fades.
 */
#include "toolbox/fade/fade_helper.h"

#include <algorithm>

#include "engine/core/time.h"

namespace dravik::FadeHelper {

Task WaitForPreDelay(float seconds) {
  if (seconds > 0) co_await RealSeconds{seconds};
}

Task WaitForActionDelay(std::function<bool()> delay) {
  if (delay) co_await Until{std::move(delay)};
}

Task FadeIn(Ref<ui::CanvasGroup> group, float duration) {
  if (duration <= 0) {
    group->alpha = 1;
    co_return;
  }
  while (true) {
    // The last hundredth is snapped to full black.
    if (group->alpha >= 0.99f) {
      group->alpha = 1;
      co_return;
    }
    group->alpha = std::clamp(group->alpha + Time::UnscaledDelta() / duration, 0.0f, 1.0f);
    co_await NextFrame{};
  }
}

Task FadeOut(Ref<ui::CanvasGroup> group, float duration) {
  while (true) {
    if (group->alpha <= 0 || duration <= 0) {
      group->alpha = 0;
      co_return;
    }
    // With a duration of 0.25 s a step is at most about 0.133, so a full fade takes at least 8
    // steps.
    group->alpha = std::clamp(group->alpha - std::min(Time::UnscaledDelta(), 1.0f / 30.0f) / duration, 0.0f, 1.0f);
    co_await NextFrame{};
  }
}

}  // namespace dravik::FadeHelper
