/*
 * Polls every frame until the game session offers an initialized local player, then binds the
 * camera, sky, sound listener, feedback and touch driver to that player. The bound player is kept
 * in `local`, which also ends the polling, so the binding happens once. Taps arrive through
 * RaceControls, where the component stays registered from Awake to OnDestroy.
 */
#include "race/session/player_session.h"

#include "audio/ambience.h"
#include "engine/core/time.h"
#include "race/session/game_session.h"
#include "race/session/race_room.h"
#include "race/session/race_seams.h"
#include "simulation/camera/game_camera.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/input/touch_driver.h"
#include "visuals/world/sky.h"

namespace dravik {

void PlayerSession::Awake() { RaceControls::Register(this); }

void PlayerSession::OnDestroy() {
  RaceControls::Unregister(this);
  if (GlobalAudioListener::HasInstance()) GlobalAudioListener::Instance()->SetFollowTarget({});
  Sky::FollowTarget({});
}

void PlayerSession::Update() {
  if (local || !GameSession::HasInstance()) return;
  auto root = GameSession::Instance()->LocalPlayer();
  if (root && root->Initialized()) Bind(root);
}

void PlayerSession::Bind(Ref<PlayerDataRoot> root) {
  local = root;
  if (auto* feedback = RaceFeedback::Current()) feedback->Initialize(root);
  Ref<Object> camera;
  if (GameCamera::HasInstance()) {
    auto game = GameCamera::Instance();
    game->AssignCarToFollow(root->Logic());
    if (game->SceneCamera()) camera = game->SceneCamera()->OwnerRef();
  }
  // Without a game camera or scene camera the reference is still empty here, so the sky and the
  // listener are given no target.
  Sky::FollowTarget(camera);
  if (GlobalAudioListener::HasInstance()) GlobalAudioListener::Instance()->SetFollowTarget(camera);
  // A scripted player drives the local car by touches, as a finger would.
  if (auto* car = dynamic_cast<PlayerCarLogic*>(root->Logic().Get()))
    root->Logic()->Owner().Add<TouchDriver>()->SetCar(Ref<PlayerCarLogic>(car));
}

void PlayerSession::OnTouchDown(Vec2) { StartOnTap(); }

void PlayerSession::StartOnTap() {
  if (!GameSession::HasInstance()) return;
  auto session = GameSession::Instance();
  const auto& params = session->Params();
  if (!params || params->gameMode == GameMode::FTUE || RaceRoom::InSession()) return;
  // Only the waiting state passes, so a second tap during the countdown does not restart it.
  if (session->SessionState() != GameSession::State::WaitToStart) return;
  session->StartCountdown(Time::Now());
}

}  // namespace dravik
