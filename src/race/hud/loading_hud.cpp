/*
 * Holds the loading panel's state and counts and derives from them which root is active and what
 * the text says; the two roots are never switched on together.
 */
#include "race/hud/loading_hud.h"

#include <string>

namespace dravik {

void LoadingHUD::SetState(LoadingState value) {
  state = value;
  if (rootLoading) rootLoading->SetActive(state == LoadingState::LoadingPlayers || state == LoadingState::WaitingPlayers);
  if (rootTap) rootTap->SetActive(state == LoadingState::Tap);
}

void LoadingHUD::SetLoadingStart(int32_t maxPlayers, bool isMultiplayer) {
  playersMax = maxPlayers;
  isMultiplayerSession = isMultiplayer;
  SetState(LoadingState::LoadingPlayers);
  if (textLoading) textLoading->SetTag("LOADING_INFO_LOADING_LEVEL");
}

void LoadingHUD::SetLoadingPlayers(int32_t readyDatas) {
  datasReady = readyDatas;
  UpdateLoadingState();
}

void LoadingHUD::SetLoadingWaiting() {
  SetState(LoadingState::WaitingPlayers);
  // The state has to change first, since the text is picked by it; with 2 of 4 players ready the
  // line gets "2" and "4".
  UpdateLoadingState();
}

void LoadingHUD::SetReadyPlayers(int32_t readyPlayers) {
  // The count is kept whatever the state, so one that comes early shows as soon as waiting begins.
  playersReady = readyPlayers;
  UpdateLoadingState();
}

void LoadingHUD::SetWaiting(bool allowTapToStart) { SetState(allowTapToStart ? LoadingState::Tap : LoadingState::Hidden); }

void LoadingHUD::UpdateLoadingState() {
  // Outside multiplayer the level-loading text from SetLoadingStart stays.
  if (!isMultiplayerSession || !textLoading) return;
  if (state == LoadingState::WaitingPlayers)
    textLoading->SetFormat("LOADING_INFO_WAITING_PLAYERS", {std::to_string(playersReady), std::to_string(playersMax)});
  else if (state == LoadingState::LoadingPlayers)
    textLoading->SetFormat("LOADING_INFO_LOADING_PLAYERS", {std::to_string(datasReady), std::to_string(playersMax)});
}

void LoadingHUD::OnClick_Tap() {
  if (state != LoadingState::Tap) return;
  if (onTapToStart) onTapToStart();
}

}  // namespace dravik
