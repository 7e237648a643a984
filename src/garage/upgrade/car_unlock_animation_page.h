// The reveal of a newly unlocked car ("CAR_UNLOCK"): the car alone on a turntable before a black
// background, with its name, manufacturer, rarity, tier and power range, an intro animation and a jingle.
// The player may speed the intro up, turn the car once it has finished, and continue. The garage's card
// opens it after an unlock with its own select action as the completion; the first-time flow opens it
// without one.
//
//   auto page = PageManager::Require().Push<CarUnlockAnimationPage>(PageIds::Overlay::CAR_UNLOCK);
//   if (page) page->Initialize(carId, Bind([this] { SelectCar(); }));
#pragma once

#include <memory>
#include <string>

#include "audio/ui_sounds.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/callback.h"
#include "engine/core/task.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frontend/pages/page.h"
#include "garage/carviews/display_racer.h"
#include "garage/carviews/podium_input_controller.h"
#include "race/session/player_data_root.h"

namespace dravik {

class CarUnlockAnimationPage : public Page, public AnimationEventReceiver {
 public:
  static constexpr const char* ANIM_INTRO = "car_unlock_intro";
  static constexpr const char* EVENT_NORMAL_SPEED = "Event_NormalSpeed";
  static constexpr const char* EVENT_CAM_BG_COLOR = "Event_CamBGColor";
  static constexpr const char* EVENT_FINISHED = "Event_Finished";
  static constexpr const char* LAYER = "CarUnlock";
  static constexpr const char* RENDER_TARGET = "CarUnlockReveal";
  static constexpr float SKIP_SPEED = 30;
  static constexpr float REVEAL_DELAY = 0.5f;  // real seconds between the car standing and the intro
  static constexpr float INTRO_SECONDS = 3.2f;
  static constexpr float NORMAL_SPEED_AT = 2.3f;  // the intro's last part always plays at its own pace
  static constexpr Vec3 STAGE_PLACE{80, 500, 0};

  // Idle (the car hidden), then the intro, which ends resting with everything shown.
  static std::shared_ptr<const AnimatorController> MakeController();

  // Right after the push: starts the reveal of the car; the callback runs on continue (may be empty).
  void Initialize(std::string carId, Callback<> unlockCompleteCallback);

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;

  void OnClick_Continue();
  void OnClick_Skip();
  void Event_NormalSpeed();
  void Event_CamBGColor() {}
  void Event_Finished();
  // Closes the reveal without its completion; the hide cleans up whatever was made.
  void Abort();

  void OnAnimationEvent(std::string_view name) override;

  bool IsInitialized() const { return initialized; }
  bool IsLoading() const { return loadTask.IsRunning() || (racer && racer->IsLoading()); }
  float AnimationSpeed() const { return animator ? animator->Speed() : 1; }
  Ref<PlayerDataRoot> PlayerRoot() const { return racer ? racer->Racer() : Ref<PlayerDataRoot>{}; }
  Ref<PodiumInputController> Turntable() const { return inputController; }
  Ref<Animator> PageAnimator() const { return animator; }
  Ref<Jingle> PageJingle() const { return jingle; }
  Ref<ui::Text> PowerText() const { return textPower; }
  Ref<ui::Text> PowerMaxText() const { return textPowerMax; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_Initialize(std::string carId);

  Ref<Object> carRoot;
  Ref<Object> stageRoot;
  Ref<PodiumInputController> inputController;
  Ref<ui::Text> textCarName, textCarManufacturer, textRarity, textPower, textPowerMax, textTier;
  Ref<ui::Image> splatterImage, rarityBadge;
  Ref<Jingle> jingle;
  Ref<Camera> cam;
  Ref<DisplayRacer> racer;  // on carRoot
  Ref<Animator> animator;
  Callback<> onUnlockComplete;
  TaskHandle loadTask;
  bool initialized = false;
};

}  // namespace dravik
