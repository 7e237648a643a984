// "GARAGE_LEVELUP": the celebration of a new garage level. It opens with a sound and an animation that a
// tap speeds up; the next tap closes it once the close animation has run. The garage level entry keeps
// a red dot until the garage level page is opened.
#pragma once

#include <memory>
#include <string_view>

#include "engine/animation/animator.h"
#include "frontend/pages/page.h"
#include "garage/garage/garage_level_widget.h"

namespace dravik {

class GarageLevelupPage : public Page {
 public:
  static constexpr std::string_view LEVEL_UP_ANIMATION = "garage_levelup_open";
  static constexpr std::string_view CLOSE_ANIMATION = "garage_levelup_close";
  static constexpr float SKIP_SPEED = 100;

  static std::shared_ptr<const AnimatorController> MakeController();

  void OnShow(const std::string& extraParam) override;
  void Skip();
  bool IsAnimationPlaying(std::string_view animation) const;
  void OnClick_Close();
  bool IsClosing() const { return closeRoutine.IsRunning(); }
  Ref<Animator> GetAnimator() const { return animator; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_Close();

  Ref<Animator> animator;
  Ref<GarageLevelWidget> levelWidget;
  TaskHandle closeRoutine;
};

}  // namespace dravik
