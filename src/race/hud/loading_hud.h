// The race's loading panel and its "tap to start" prompt. The session moves it from loading the track
// and racers (in multiplayer: waiting for the other players, with counts) to the prompt, or straight
// to hidden when something else starts the race, and hides it at the countdown.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/callback.h"
#include "engine/ui/node.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class LoadingHUD : public Component {
 public:
  enum class LoadingState { Hidden = 0, LoadingPlayers = 1, WaitingPlayers = 2, Tap = 3 };

  static Ref<LoadingHUD> Create(ui::Node parent);

  LoadingState State() const { return state; }
  void SetState(LoadingState value);
  void SetLoadingStart(int32_t maxPlayers, bool isMultiplayer);
  void SetLoadingPlayers(int32_t readyDatas);
  void SetLoadingWaiting();
  void SetReadyPlayers(int32_t readyPlayers);
  void SetWaiting(bool allowTapToStart);
  void SetHidden() { SetState(LoadingState::Hidden); }
  void UpdateLoadingState();

  // Called when the player taps the prompt; the race decides what a tap starts.
  std::function<void()> onTapToStart;
  void OnClick_Tap();

  const TextLocalized* Text() const { return textLoading.Get(); }

  void Start() override { SetState(state); }

 private:
  Ref<Object> rootLoading, rootTap;
  Ref<TextLocalized> textLoading;
  LoadingState state = LoadingState::Hidden;
  bool isMultiplayerSession = false;
  int32_t playersMax = 0, playersReady = 0, datasReady = 0;
};

}  // namespace dravik
