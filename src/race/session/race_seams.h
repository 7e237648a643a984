// The parts of the race around the game session, each as the session drives it: the HUD's loading
// panel and music, the start game, the race intro, the skill feedback, pausing, the result screen and
// the recording of the player's ghost. Each part plugs itself in while it exists (SetCurrent) and
// unplugs when it goes; the session skips a part that is not plugged.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "race/session/session_ghost.h"
#include "race/session/session_score.h"

namespace dravik {

class PlayerDataRoot;
class SessionParams;
struct DataCarConfig;
struct DataTrack;
struct PlayerIdentity;
namespace answer {
struct RaceResult;
}

// A slot for the one live part of each kind.
template <class T>
class RaceSeam {
 public:
  virtual ~RaceSeam() {
    if (current == this) current = nullptr;
  }
  static T* Current() { return static_cast<T*>(current); }
  static void SetCurrent(T* part) { current = part; }

 private:
  friend T;
  RaceSeam() = default;
  static inline RaceSeam* current = nullptr;
};

// The HUD root and its loading panel.
class RaceHud : public RaceSeam<RaceHud> {
 public:
  virtual void PlayMusic(bool paused) = 0;
  virtual void SetLoadingStart(int32_t maxPlayers, bool multiplayer) = 0;
  // Racers whose data has loaded.
  virtual void SetLoadingPlayers(int32_t ready) = 0;
  virtual void SetLoadingWaiting() = 0;
  // Seats of a room that are ready: players whose level has loaded, and the seats of those who left.
  virtual void SetReadyPlayers(int32_t ready) = 0;
  // Ready: "tap to start" when allowed.
  virtual void SetWaiting(bool allowTapToStart) = 0;
  virtual void SetHidden() = 0;
};

// The tutorial's finger hint and the HUD's visibility, as the track's lessons drive them.
class RaceHints : public RaceSeam<RaceHints> {
 public:
  // hint: the gesture shown (down, up, tap, hold, swipes, double tap), as the simulation numbers it.
  virtual void ShowFingerHint(int hint) = 0;
  virtual void MarkFingerHintCorrect() = 0;
  virtual void HideFingerHint() = 0;
  virtual void SetFastFade(bool fast) = 0;
  virtual void RefreshHudVisibility() = 0;
  virtual void HideFeedbackMessages() = 0;
};

// The rev-timing game of the countdown.
class RaceStartGame : public RaceSeam<RaceStartGame> {
 public:
  // timeToLaunch: seconds left of the countdown; duration: how long the game is played.
  virtual void BeginMinigame(float timeToLaunch, float duration, const SessionParams& params) = 0;
  virtual void EndMinigame() = 0;
  // The launch value, 0 .. 1.
  virtual float FinalResult() const = 0;
};

// The camera paths shown while loading.
class RaceIntro : public RaceSeam<RaceIntro> {
 public:
  virtual void ShowEnvironment() = 0;
  virtual void ShowCars() = 0;
  virtual void StopIntro() = 0;
};

// Stars, sounds and messages for the local player's driving.
class RaceFeedback : public RaceSeam<RaceFeedback> {
 public:
  virtual void Initialize(Ref<PlayerDataRoot> localPlayer) = 0;
  virtual void OnLaunch(float minigameResult) = 0;
  // Clears the skill messages off the screen (the tutorial's slow-motion lessons want it clear).
  virtual void HideMessages() = 0;
};

// The one way to pause a race: sources pause and release on their own; time stops at the first.
class RacePause : public RaceSeam<RacePause> {
 public:
  virtual void PauseGame(bool pause, const std::string& source) = 0;
  virtual bool GamePaused() const = 0;
};

// The result screen of the race, made at load and shown after the result is answered.
class RaceResultScreen : public RaceSeam<RaceResultScreen> {
 public:
  virtual void Initialize(Ref<Object> diorama, const DataTrack& track) = 0;
  virtual void UpdateScores(const std::vector<SessionScore::ScoreData>& scores,
                            const std::vector<Ref<PlayerDataRoot>>& racersInOrder) = 0;
  virtual void Show() = 0;
  virtual void InitializeRewardLayout(const PlayerIdentity& identity, const answer::RaceResult& response,
                                      const DataCarConfig& carConfig, int32_t collectedStars, std::shared_ptr<const SessionParams> params,
                                      std::optional<std::pair<int32_t, SessionScore::ScoreData>> playerResult) = 0;
};

// The local player's run as a ghost file, once the player has crossed the line.
class RaceGhostRecorder : public RaceSeam<RaceGhostRecorder> {
 public:
  // The file's bytes for the race result.
  virtual std::string BuildPlayerGhost(float raceTime, int32_t raceStars, Ref<PlayerDataRoot> localPlayer) = 0;
};

// Opponent ghosts for a race: one per slot, dummies where none is recorded.
class RaceGhostSource : public RaceSeam<RaceGhostSource> {
 public:
  virtual SessionGhosts GetGhosts(const std::vector<int32_t>& slots, const std::vector<VisualOverride>& overrides) = 0;
};

}  // namespace dravik
