// Plugs the race HUD into the game session: the HUD reads the session's state, clock, game mode,
// switches and racers through it, and the session drives the HUD's loading panel and music, the start
// game, the race intro and pausing through its seams. The gameplay scene adds one beside the HUD root;
// it plugs itself in while it exists.
#pragma once

#include "race/hud/hud_race.h"
#include "race/session/race_seams.h"

namespace dravik {

class SessionHud final : public Component,
                         public HudRace,
                         public RaceHud,
                         public RaceStartGame,
                         public RaceIntro,
                         public RacePause,
                         public RaceHints {
 public:
  // Every race scene builds the HUD, the start game and this link.
  static void AddToRaceScenes();

  // HudRace
  State SessionState() const override;
  float RaceTime() const override;
  std::optional<GameMode> ActiveMode() const override;
  bool HasFeature(RaceFeature feature) const override;
  std::vector<Ref<CarLogic>> Racers() const override;
  Ref<CarLogic> LocalCar() const override;
  int32_t PlayerCount() const override;
  std::string TrackId() const override;
  int32_t CheckpointCount() const override;
  void AddMinigameResult(float result) override;
  void AbortSession() override;

  // RaceHud
  void PlayMusic(bool paused) override;
  void SetLoadingStart(int32_t maxPlayers, bool multiplayer) override;
  void SetLoadingPlayers(int32_t ready) override;
  void SetLoadingWaiting() override;
  void SetReadyPlayers(int32_t ready) override;
  void SetWaiting(bool allowTapToStart) override;
  void SetHidden() override;

  // RaceStartGame
  void BeginMinigame(float timeToLaunch, float duration, const SessionParams& params) override;
  void EndMinigame() override;
  float FinalResult() const override;

  // RaceIntro
  void ShowEnvironment() override;
  void ShowCars() override;
  void StopIntro() override;

  // RacePause
  void PauseGame(bool pause, const std::string& source) override;
  bool GamePaused() const override;

  // RaceHints
  void ShowFingerHint(int hint) override;
  void MarkFingerHintCorrect() override;
  void HideFingerHint() override;
  void SetFastFade(bool fast) override;
  void RefreshHudVisibility() override;
  void HideFeedbackMessages() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool nitroBound = false;
};

}  // namespace dravik
