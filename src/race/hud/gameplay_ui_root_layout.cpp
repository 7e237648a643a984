#include "race/hud/gameplay_ui_root.h"

namespace dravik {

Ref<GameplayUIRoot> GameplayUIRoot::Create(bool landscape) {
  auto canvas = ui::Node::Root("GameplayUI", SORTING_ORDER);
  auto root = canvas.With<GameplayUIRoot>();
  // Back to front: readings, banners, gauge, hint, joystick, nitro, loading, pause (its menu covers the
  // rest).
  root->statsHud = StatsHUD::Create(canvas, landscape);
  root->countdownRoot = CountdownRoot::Create(canvas, landscape);
  root->finishRoot = FinishRoot::Create(canvas);
  root->rpmGauge = RpmGauge::Create(canvas, landscape);
  root->fingerUI = FtueFingerUI::Create(canvas);
  auto joystick = CreateJoystick(canvas);
  if (auto controls = RaceControls::Instance()) controls->SetJoystick(joystick);
  root->nitroMeter = NitroMeterSimple::Create(canvas, landscape);
  root->loadingHUD = LoadingHUD::Create(canvas);
  root->pauseHud = PauseHUD::Create(canvas, landscape);
  root->RefreshVisibility();
  return root;
}

}  // namespace dravik
