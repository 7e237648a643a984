// The local player's side of the gameplay scene: once the player's racer stands, the race camera
// follows its car, the sky and the sound listener follow the camera, the feedback takes its visuals
// and the scripted driver its car; the player's first tap starts the countdown of a single-player
// race that is waiting for it.
#pragma once

#include "engine/core/object.h"
#include "race/session/player_data_root.h"
#include "simulation/input/race_controls.h"

namespace dravik {

class PlayerSession final : public Component, public ControlListener {
 public:
  Ref<PlayerDataRoot> LocalPlayerDataRoot() const { return local; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnTouchDown(Vec2 point) override;
  // A single-player race waiting for its start tap starts its countdown (the HUD's tap area calls it too).
  static void StartOnTap();
  void OnTouchHeld(Vec2, Vec2) override {}
  void OnTouchUp(Vec2) override {}
  void OnSwipe(Vec2, int) override {}

 private:
  void Bind(Ref<PlayerDataRoot> root);
  Ref<PlayerDataRoot> local;
};

}  // namespace dravik
