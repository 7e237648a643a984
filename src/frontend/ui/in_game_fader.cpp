/*
 * Runs a transition as two chained tasks: the fade-in waits, darkens the overlay, runs the action,
 * then starts the fade-out as its last act. The pending action waits in a member shared with
 * ClearState, so resetting is enough to drop it. Each task empties its own handle when it ends.
 */
#include "frontend/ui/in_game_fader.h"

#include "toolbox/core/screen.h"
#include "toolbox/fade/fade_helper.h"

namespace dravik {

void InGameFader::Awake() {
  fadeCanvasGroup = Owner().GetOrAdd<ui::CanvasGroup>();
  fadeCanvasGroup->blocksRaycasts = false;
  ClearState();
}

void InGameFader::ClearState() {
  transitionAction = {};
  if (fadeCanvasGroup) fadeCanvasGroup->alpha = 0;
}

void InGameFader::ResetOngoingTransitions() {
  fadeInRoutine.Stop();
  fadeOutRoutine.Stop();
  fadeInRoutine = {};
  fadeOutRoutine = {};
  ClearState();
}

void InGameFader::TransitionWithAction(std::function<void()> action, FadeArgs args) {
  // Must come before the action is stored, because the reset empties transitionAction as well.
  ResetOngoingTransitions();
  transitionAction = std::move(action);
  fadeInRoutine = StartTask(task_FadeIn(std::move(args)));
}

Task InGameFader::task_FadeIn(FadeArgs args) {
  co_await FadeHelper::WaitForPreDelay(args.PreDelay);
  co_await FadeHelper::FadeIn(fadeCanvasGroup, args.FadeInDuration);
  if (args.OnFadeToBlack) args.OnFadeToBlack();
  if (args.ScreenOrientation) Screen::SetOrientation(*args.ScreenOrientation);
  // The member is emptied before the call, so the action runs at most once per transition.
  if (auto action = std::exchange(transitionAction, {})) action();
  co_await NextFrame{};
  fadeOutRoutine = StartTask(task_FadeOut(std::move(args)));
  fadeInRoutine = {};
}

Task InGameFader::task_FadeOut(FadeArgs args) {
  co_await FadeHelper::WaitForActionDelay(args.CustomFadeOutDelay);
  if (args.OnFadeFromBlack) args.OnFadeFromBlack();
  co_await FadeHelper::FadeOut(fadeCanvasGroup, args.FadeOutDuration);
  fadeCanvasGroup->blocksRaycasts = false;
  fadeOutRoutine = {};
  ClearState();
}

}  // namespace dravik
