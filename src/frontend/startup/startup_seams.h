// What the start-up sequence and the menus need from the parts of the game that stand above them: the
// consent steps, the tracking-permission step, the tutorial race, and what a reload of the game clears
// beyond the menus. app/ plugs each one in; a seam left empty is skipped (a step that needs it goes on
// at once), so the game starts without the parts that are not built yet.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/game_mode.h"
#include "data/enums/login_source.h"
#include "engine/core/ref.h"

namespace dravik {

// The consent dialog of the start: asked once the data is in, and again before the tutorial race.
class IConsentSteps {
 public:
  virtual ~IConsentSteps() = default;
  // The consent dialog's controller exists in the scene.
  virtual bool ControllerReady() const = 0;
  virtual void Initialize() = 0;
  virtual bool Ready() const = 0;
  // Shows the banner when the consent platform asks for it, else marks consent ready.
  virtual void OnGameStart() = 0;
  // The banner was closed or was not needed.
  virtual bool ConsentReady() const = 0;
  virtual bool ShouldShowBanner() const = 0;
  virtual void ShowBanner() = 0;
};

// The operating system's tracking-permission question.
class ITrackingPermission {
 public:
  virtual ~ITrackingPermission() = default;
  // Asks when it must; onFinish runs once the answer is known (at once when nothing is asked).
  virtual void VerifyATTState(std::function<void()> onFinish) = 0;
};

// The race session's side of the menus: the tutorial race, the race's state for the session queries,
// and what a reload clears there.
class IRaceSession {
 public:
  virtual ~IRaceSession() = default;
  // The session's feature switches, by their numbers (MinigameOff 0 .. ShortTrack 7).
  enum class Feature { MinigameOff = 0, BoostOff = 1, NitroOff = 2, AirControlOff = 3, SteeringOff = 4,
                       CrashDialog = 5, MinigameTutorial = 6, ShortTrack = 7 };
  // The game session's state number (WaitToStart 3, Countdown 4, ...), none without a session.
  virtual std::optional<int> GameState() const = 0;
  virtual std::optional<GameMode> ActiveGameMode() const = 0;
  // Starts the tutorial race behind a fade held until customDelay is true; onResult tells whether it began.
  virtual void InitializeFTUESession(std::function<bool()> customDelay, std::function<void()> onFadeFromBlack,
                                     std::vector<Feature> features, std::string trackId,
                                     std::function<void(bool)> onResult) = 0;
  // The race's own clock and countdown start (engine seconds).
  virtual float CurrentRaceTime() const = 0;
  virtual void StartCountdown(double timestamp) = 0;
  // For a reload: leaves a multiplayer room, drops the active session and every pause of its race.
  virtual void DisconnectRoom() = 0;
  virtual void ClearActiveSession() = 0;
};

// The first-time flow's manager, as the start-up sequence and a reload use it.
class IFirstTimeFlow {
 public:
  virtual ~IFirstTimeFlow() = default;
  // Drops the flow's steps, locks and highlight; the next identity replays the server's state.
  virtual void Clear() = 0;
  // The current and the last qualifier index of the flow.
  virtual void GetQualifierProgress(int& currentQualifier, int& lastQualifier) const = 0;
};

// The identity service's sign-in page ("Idrun_LOGIN"), as the start screen opens it.
class ISignInPage {
 public:
  virtual ~ISignInPage() = default;
  virtual void Initialize(LoginSource source) = 0;
};

// The seams, plugged by app/ (and by the race and first-time flow when they start).
namespace StartUpSeams {
void PlugConsent(Ref<IConsentSteps> value);
void PlugTrackingPermission(Ref<ITrackingPermission> value);
void PlugRaceSession(Ref<IRaceSession> value);
void PlugFirstTimeFlow(Ref<IFirstTimeFlow> value);
IConsentSteps* Consent();
ITrackingPermission* TrackingPermission();
IRaceSession* RaceSession();
IFirstTimeFlow* FirstTimeFlow();
}  // namespace StartUpSeams

}  // namespace dravik
