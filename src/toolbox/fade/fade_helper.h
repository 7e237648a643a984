// The small waits and fades that every screen-covering transition is made of. Each returns a task
// for the caller to run (co_await).
#pragma once

#include <functional>

#include "engine/core/task.h"
#include "engine/ui/canvas.h"

namespace dravik::FadeHelper {

// Waits that many real seconds; ends at once for none.
Task WaitForPreDelay(float seconds);
// Ends once the predicate is true, checked at once and then every frame; at once without one.
Task WaitForActionDelay(std::function<bool()> delay);
// Raises the group's alpha to 1 over the duration, from where it is (frame time per step).
Task FadeIn(Ref<ui::CanvasGroup> group, float duration);
// Lowers it to 0; a step moves at most 1/30 s worth, so one long frame does not skip the fade.
Task FadeOut(Ref<ui::CanvasGroup> group, float duration);

}  // namespace dravik::FadeHelper
