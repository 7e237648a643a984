// The long-lived owner of the race session: it keeps the local player's locked snapshot up to date
// between races, turns a menu's request into session parameters, asks the server to start the race,
// fades to the track, and at the end submits the result, remembers the track, sets the menu's
// redirect and returns to the main menu. A session is active from the request until the result is
// sent (or the race is abandoned).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/race.h"
#include "race/session/session_params.h"
#include "race/session/session_score.h"
#include "toolbox/core/singleton.h"
#include "toolbox/fade/fade_args.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik {

class PlayerDataRoot;
class RefreshHandler;
struct PlayerIdentity;

class SessionManager final : public Singleton<SessionManager> {
 public:
  using Result = std::function<void(bool)>;
  using Feature = RaceFeature;

  static constexpr float FADE_SPEED = 0.25f;  // seconds each way
  static constexpr std::string_view PREVIOUS_TRACK_KEY = "PREVIOUS_TRACK";

  // How the game restarts from its loading screen after an unrecoverable error; the start-up plugs it.
  static void PlugReload(std::function<void()> reload) { reloadGame = std::move(reload); }
  static void HandleUnrecoverableError(const std::string& message);

  void Start() override;

  // The local player's snapshot as the next race takes it; also set by the identity refresh.
  void SetLockedPlayerState(std::shared_ptr<const LockedPlayerState> state) { lockedPlayerState = std::move(state); }
  void SetUseShortTracks(bool value) { useShortTracks = value; }

  // The initialise family: each refuses (onResult false) while a session is active or without a
  // locked player state; otherwise it stores the session, asks the server and fades to the track.
  // A career mission: also refused while the career cache is empty (the career page fills it).
  void InitializeCareerSession(const DataCareerMission& mission, std::function<void()> onFadeDone, SessionGhosts ghosts,
                               Result onResult);
  void InitializeEventSession(const std::vector<int32_t>& startPositions, std::string trackId, EventInfo eventInfo,
                              LockedCarState carState, std::function<void()> onFadeDone, SessionGhosts ghosts,
                              Result onResult);
  void InitializeLeagueSession(const std::vector<int32_t>& startPositions, const RoomMatch& match,
                               std::function<void()> onFadeDone, float preDelay, const std::vector<Feature>& features,
                               SessionGhosts ghosts, Result onResult);
  void InitializeQualifierSession(const std::vector<int32_t>& startPositions, TrackInfo info,
                                  std::function<void()> onFadeDone, float preDelay,
                                  const std::vector<Feature>& features, SessionGhosts ghosts, Result onResult);
  void InitializeFTUESession(std::function<bool()> customDelay, std::function<void()> onFadeFromBlack,
                             const std::vector<Feature>& features, std::string trackId, Result onResult);

  void StartSession(const Result& onResult);
  void OnSessionEnd();
  // Sends the race result; false without an active session.
  bool FinishSession(const SessionScore& score, const std::vector<Ref<PlayerDataRoot>>& racers, std::string ghostBytes,
                     const std::function<void(const answer::RaceResult&)>& onSuccess);
  void ExitSession();
  void AbortSession();
  void Reset() { sessionParams.reset(); }

  const std::shared_ptr<SessionParams>& SessionParameters() const { return sessionParams; }
  bool HasActiveSession() const { return static_cast<bool>(sessionParams); }
  bool DisplayMinimap() const { return sessionParams && sessionParams->playerCount > 1; }
  bool ShortTracks() const { return sessionParams && sessionParams->HasFeature(Feature::ShortTrack); }
  bool VerifyState() const { return !sessionParams && lockedPlayerState; }
  std::optional<std::string> PreviousTrack() const;
  static GameMode CurrentGameMode();

 private:
  bool Refuse(const Result& onResult) const;
  void Activate(std::shared_ptr<SessionParams> params, FadeArgs args, Result onResult);
  // A league or qualifier race: its features switched on, faded in after `preDelay`.
  void ActivatePvP(std::shared_ptr<SessionParams> params, const std::vector<Feature>& features,
                   std::function<void()> onFadeDone, float preDelay, Result onResult);
  void FinishInitialization(FadeArgs args, Result onResult);
  void CreateRefreshHandler();
  void OnIdentity(const PlayerIdentity* identity);

  static inline std::function<void()> reloadGame;
  std::shared_ptr<const LockedPlayerState> lockedPlayerState;
  // The player's record of the car the identity's state was locked from (rank, levels, parts), as it
  // stood then, for that state only.
  std::shared_ptr<const LockedPlayerState> lockedCarOf;
  DataCarState lockedCarRecord;
  bool useShortTracks = false;
  PrefsString previousTrack{std::string(PREVIOUS_TRACK_KEY)};
  Ref<RefreshHandler> refreshHandler;
  std::shared_ptr<SessionParams> sessionParams;
};

}  // namespace dravik
