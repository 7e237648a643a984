// The race's black overlay: fades to black, runs an action there (a camera cut, a respawn, the switch
// to the results) and fades back. One transition at a time; a new one drops the running one and its
// action. The overlay never takes touches.
//
//   InGameFader::Require().TransitionWithAction([this] { Respawn(); }, FadeArgs(0.2f));
#pragma once

#include <functional>

#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "toolbox/core/singleton.h"
#include "toolbox/fade/fade_args.h"

namespace dravik {

class InGameFader : public Singleton<InGameFader> {
 public:
  // A full-screen black overlay canvas at the fader's draw order, with the fader on it.
  static Ref<InGameFader> Create();

  bool IsFadingIn() const { return fadeInRoutine.IsRunning(); }
  bool IsFadingOut() const { return fadeOutRoutine.IsRunning(); }
  bool IsTransitioning() const { return IsFadingIn() || IsFadingOut(); }
  void TransitionWithAction(std::function<void()> action, FadeArgs args);
  // Stops both fades and clears the overlay and the action.
  void ResetOngoingTransitions();
  Ref<ui::CanvasGroup> Overlay() const { return fadeCanvasGroup; }

  void Awake() override;

 private:
  void ClearState();
  Task task_FadeIn(FadeArgs args);
  Task task_FadeOut(FadeArgs args);

  Ref<ui::CanvasGroup> fadeCanvasGroup;
  std::function<void()> transitionAction;
  TaskHandle fadeInRoutine;
  TaskHandle fadeOutRoutine;
};

}  // namespace dravik
