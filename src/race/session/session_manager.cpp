/*
 * Carries one race session from its request back to the menu. The Initialize methods build a
 * SessionParams for their mode; Activate stores it and posts the race start, and only a successful
 * answer fades to the track's scene. FinishSession posts the result and drops the parameters,
 * after which ExitSession can return to the start menu; AbortSession drops them without a result
 * and exits at once. A set sessionParams means a session is being started or raced, and much of
 * the code branches on it. Outside races a refresh handler brings identity updates, from which the
 * player state for the next race is locked.
 */
#include "race/session/session_manager.h"

#include "race/session/race_analytics.h"

#include <cmath>

#include "data/enums/enum_text.h"
#include "data/player/ab_tests.h"
#include "data/player/player_identity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/crypto/encoding.h"
#include "engine/io/bytes.h"
#include "data/api/answers/progress.h"
#include "data/leagues/league_leaderboard.h"
#include "frontend/pages/menu_redirect.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "frontend/widgets/overlay_messages.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "race/ghosts/ghosts_manager.h"
#include "race/ghosts/player_result.h"
#include "race/hud/pause_hud.h"
#include "race/session/career_progress_helper.h"
#include "race/session/game_session.h"
#include "race/session/race_seams.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/scenes.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {

namespace {

FadeArgs SessionFade(std::string description, FadeVisual visual = FadeVisual::Image) {
  FadeArgs args(SessionManager::FADE_SPEED);
  args.Visual = visual;
  args.DebugDescription = std::move(description);
  return args;
}

}  // namespace

void SessionManager::HandleUnrecoverableError(const std::string& message) {
  Log::Error(Logs::RACE, "reloading the game: {}", message);
  // The session state is reset before the reload callback runs. Without an instance, only the
  // callback is called, if one is set.
  if (HasInstance()) Instance()->Reset();
  if (reloadGame) reloadGame();
}

void SessionManager::Start() {
  // The manager is passed as a parameter, not captured: a coroutine keeps its parameters in its
  // own frame, while the captures of this temporary lambda would be gone after the first
  // suspension.
  StartTask([](SessionManager* self) -> Task {
    co_await Until([] {
      return ConnectionManager::HasInstance() && ConnectionManager::Instance()->IsModeSelected() &&
             LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized();
    });
    self->CreateRefreshHandler();
  }(this));
}

void SessionManager::CreateRefreshHandler() {
  // Start and ExitSession both come here, so an existing handler is kept and identity updates are
  // not delivered twice.
  if (refreshHandler) return;
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(
      OwnerRef(), Bind([this](const PlayerIdentity* identity) { OnIdentity(identity); }));
}

void SessionManager::OnIdentity(const PlayerIdentity* identity) {
  // Updates are ignored while a session is set, so the locked player state does not change between
  // the race start and its result.
  if (!identity || !LoginManager::HasInstance() || sessionParams) return;
  const auto& data = LoginManager::Instance()->StaticData();
  if (!data.Initialized()) return;
  auto state = LockedPlayerState::Create_FromIdentity(data.Blob(), *identity, LocalizationHelper::Find("YOU"));
  if (state) {
    lockedPlayerState = std::make_shared<LockedPlayerState>(std::move(*state));
    auto car = identity->GetActiveCarState();
    // The car record is kept only if the active car is the one that was locked. If car A was
    // locked but the identity's active car is B, lockedCarOf becomes null and the record is
    // emptied, so FinishSession sends no record of the wrong car.
    lockedCarOf = car.id == lockedPlayerState->CarState().CarId() ? lockedPlayerState : nullptr;
    lockedCarRecord = lockedCarOf ? std::move(car) : DataCarState{};
  }
  useShortTracks = ABTests::IsTypeActive(identity->Groups(), "TrackLength", "Short");
}

std::optional<std::string> SessionManager::PreviousTrack() const {
  const auto& track = previousTrack.Value();
  // An empty stored value means that no race has ended yet, and is returned as no track.
  return track.empty() ? std::nullopt : std::optional(track);
}

GameMode SessionManager::CurrentGameMode() {
  if (!HasInstance() || !Instance()->sessionParams) return GameMode::Undefined;
  return Instance()->sessionParams->gameMode;
}

// True means the request was turned down and the caller has already been told false through
// onResult, so an Initialize method just returns.
bool SessionManager::Refuse(const Result& onResult) const {
  if (VerifyState()) return false;
  if (onResult) onResult(false);
  return true;
}

void SessionManager::Activate(std::shared_ptr<SessionParams> params, FadeArgs args, Result onResult) {
  // Stored before the start request goes out, because StartSession reads it and because it blocks
  // identity updates while the answer is pending.
  sessionParams = std::move(params);
  FinishInitialization(std::move(args), std::move(onResult));
}

void SessionManager::InitializeCareerSession(const DataCareerMission& mission, std::function<void()> onFadeDone,
                                             SessionGhosts ghosts, Result onResult) {
  if (!CareerProgressHelper::Initialized()) {
    if (onResult) onResult(false);
    return;
  }
  if (Refuse(onResult)) return;
  auto info = CareerProgressHelper::GetTrackInfo(mission);
  // Read before `info` is moved into the parameters below; afterwards its fields can no longer be
  // relied on.
  bool firstEpisode = info.episodeNumber == 1;
  auto params = std::make_shared<SessionParams>(GameMode::Career, std::vector<int32_t>{1, 2}, 1, std::move(info),
                                                lockedPlayerState, std::move(ghosts), std::nullopt, false);
  if (firstEpisode) params->FeatureFlags().SetBits(true, {Feature::CrashDialog});
  auto args = SessionFade("InitCareer");
  args.OnFadeToBlack = std::move(onFadeDone);
  Activate(std::move(params), std::move(args), std::move(onResult));
}

void SessionManager::InitializeEventSession(const std::vector<int32_t>& startPositions, std::string trackId,
                                            EventInfo eventInfo, LockedCarState carState,
                                            std::function<void()> onFadeDone, SessionGhosts ghosts, Result onResult) {
  if (Refuse(onResult)) return;
  // The event's car goes into a copy of the locked state, so the manager's own state keeps the
  // player's car for later sessions.
  auto state = std::make_shared<LockedPlayerState>(
      LockedPlayerState::Create_CopyWithCustomCar(*lockedPlayerState, std::move(carState)));
  auto params = std::make_shared<SessionParams>(GameMode::Event, startPositions, 1, TrackInfo(std::move(trackId)),
                                                std::move(state), std::move(ghosts), std::move(eventInfo), false);
  auto args = SessionFade("InitEvent");
  args.OnFadeToBlack = std::move(onFadeDone);
  Activate(std::move(params), std::move(args), std::move(onResult));
}

void SessionManager::InitializeLeagueSession(const std::vector<int32_t>& startPositions, const RoomMatch& match,
                                             std::function<void()> onFadeDone, float preDelay,
                                             const std::vector<Feature>& features, SessionGhosts ghosts,
                                             Result onResult) {
  if (Refuse(onResult)) return;
  // The track comes with the room match here, while the other modes pass a TrackInfo.
  auto params =
      std::make_shared<SessionParams>(GameMode::PvP, startPositions, 1, match, lockedPlayerState, std::move(ghosts));
  ActivatePvP(std::move(params), features, std::move(onFadeDone), preDelay, std::move(onResult));
}

void SessionManager::InitializeQualifierSession(const std::vector<int32_t>& startPositions, TrackInfo info,
                                                std::function<void()> onFadeDone, float preDelay,
                                                const std::vector<Feature>& features, SessionGhosts ghosts,
                                                Result onResult) {
  if (Refuse(onResult)) return;
  // Also a PvP session, told apart from a league race by the last argument, true here and false in
  // the career, event and tutorial sessions.
  auto params = std::make_shared<SessionParams>(GameMode::PvP, startPositions, 1, std::move(info), lockedPlayerState,
                                                std::move(ghosts), std::nullopt, true);
  ActivatePvP(std::move(params), features, std::move(onFadeDone), preDelay, std::move(onResult));
}

void SessionManager::ActivatePvP(std::shared_ptr<SessionParams> params, const std::vector<Feature>& features,
                                 std::function<void()> onFadeDone, float preDelay, Result onResult) {
  for (Feature f : features) params->FeatureFlags().SetBits(true, {f});
  // The short track can be asked for by the caller or by the player's test group. Either one is
  // enough, and setting the flag twice changes nothing.
  if (useShortTracks) params->FeatureFlags().SetBits(true, {Feature::ShortTrack});
  auto args = SessionFade("InitLeague");
  args.OnFadeToBlack = std::move(onFadeDone);
  args.PreDelay = preDelay;
  Activate(std::move(params), std::move(args), std::move(onResult));
}

void SessionManager::InitializeFTUESession(std::function<bool()> customDelay, std::function<void()> onFadeFromBlack,
                                           const std::vector<Feature>& features, std::string trackId, Result onResult) {
  if (Refuse(onResult)) return;
  // The three tutorial opponents, dressed as the text table says: bot 2, bot 1, bot 3.
  std::vector<VisualOverride> overrides;
  for (int bot : {2, 1, 3}) {
    VisualOverride o;
    o.carId = LocalizationHelper::Find(fmt::format("FTUE_BOT_ID_{}", bot));
    o.playerName = LocalizationHelper::Find(fmt::format("FTUE_BOT_NAME_{}", bot));
    overrides.push_back(std::move(o));
  }
  SessionGhosts ghosts;
  // One override for each of the three slots. With no ghost source plugged in, the session starts
  // with an empty ghost list.
  if (auto* source = RaceGhostSource::Current()) ghosts = source->GetGhosts({2, 3, 4}, overrides);
  auto params = std::make_shared<SessionParams>(GameMode::FTUE, std::vector<int32_t>{1, 2, 3, 4}, 1,
                                                TrackInfo(std::move(trackId)), lockedPlayerState, std::move(ghosts),
                                                std::nullopt, false);
  // The tutorial does not go through ActivatePvP, so the test group's short track setting is not
  // applied; only the features passed in count.
  for (Feature f : features) params->FeatureFlags().SetBits(true, {f});
  auto args = SessionFade("InitFTUE");
  args.CustomFadeOutDelay = std::move(customDelay);
  args.OnFadeFromBlack = std::move(onFadeFromBlack);
  Activate(std::move(params), std::move(args), std::move(onResult));
}

void SessionManager::FinishInitialization(FadeArgs args, Result onResult) {
  if (!sessionParams) {
    if (onResult) onResult(false);
    return;
  }
  // The rest waits for the server's answer. The manager may be gone by then, so the lambda checks
  // its own reference before touching any member.
  StartSession(
      [this, self = Ref<SessionManager>(this), args = std::move(args), onResult = std::move(onResult)](bool ok) {
        if (!self) return;
        if (!ok) {
          // Cleared before the caller is told, so inside the callback no session is set any more
          // and identity updates are accepted again.
          sessionParams.reset();
          if (onResult) onResult(false);
          return;
        }
        if (onResult) onResult(true);
        // The callback just above may have ended the session, and the next line reads the track
        // from it.
        if (!sessionParams) return;
        FullScreenFader::TransitionToScene(sessionParams->trackInfo.trackId, args);
        // No identity updates are needed during the race. Emptying the reference as well lets
        // CreateRefreshHandler make a new handler when the session exits.
        if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
        refreshHandler = {};
      });
}

void SessionManager::StartSession(const Result& onResult) {
  if (!sessionParams) {
    if (onResult) onResult(false);
    return;
  }
  request::RaceStart start;
  // Without a locked player state the request still goes out, with an empty car id.
  start.carId = sessionParams->lockedPlayerState ? sessionParams->lockedPlayerState->CarState().CarId() : "";
  start.trackId = sessionParams->trackInfo.trackId;
  start.gameMode = sessionParams->gameMode;
  start.gameModeParameter = sessionParams->GetGameModeParameter();
  // Both handlers hold their own copy of onResult, since the answer comes after this method has
  // returned. The perk id is copied for the same reason: the message may be shown long after the
  // answer object is gone.
  ServerAPI::API_PostRaceStart(
      start, Bind([onResult](const answer::RaceStart& answer) {
        // A fuel perk that fired is told back in the main menu, once no fade runs.
        if (const auto* perk = answer.GetTriggeredPerk(ResourceType::Fuel); perk && OverlayMessages::HasInstance())
          OverlayMessages::Instance()->BufferAction(
              [] { return SessionHelpers::IsInMainMenu() && SessionHelpers::HasFaded(); },
              [perkId = perk->perkId] {
                // Checked again because this runs only once the menu is up, possibly much later
                // than the check made when it was buffered.
                if (OverlayMessages::HasInstance()) OverlayMessages::Instance()->DisplayPerkActivation(perkId);
              });
        if (onResult) onResult(true);
      }),
      Bind([onResult](int, const std::string&) {
        if (onResult) onResult(false);
      }));
}

// Must run while sessionParams is still set, so FinishSession and AbortSession call it before
// their reset. It remembers the track for PreviousTrack and, for event and career races, where the
// menu should open; PvP and tutorial races set no redirect.
void SessionManager::OnSessionEnd() {
  if (!sessionParams) return;
  previousTrack.SetValue(sessionParams->trackInfo.trackId);
  if (sessionParams->gameMode == GameMode::Event) {
    const auto& eventInfo = sessionParams->eventInfo;
    MenuRedirect::SetRedirect("EVENTS", eventInfo ? eventInfo->eventData.id : "");
  } else if (sessionParams->gameMode == GameMode::Career) {
    const auto& mission = sessionParams->trackInfo.careerData;
    MenuRedirect::SetRedirect("OVERLAY_CAREER", mission ? mission->missionId : "");
  }
}

// Returns false if no session is set, so a second call for the same race posts nothing. True means
// the result was handed to the server API, not that it was accepted; onSuccess reports the answer
// later.
bool SessionManager::FinishSession(const SessionScore& score, const std::vector<Ref<PlayerDataRoot>>& racers,
                                   std::string ghostBytes,
                                   const std::function<void(const answer::RaceResult&)>& onSuccess) {
  if (!sessionParams) return false;
  OnSessionEnd();
  request::RaceResult result;
  result.trackId = sessionParams->trackInfo.trackId;
  result.gameMode = sessionParams->gameMode;
  result.gameModeParameter = sessionParams->GetGameModeParameter();
  // The ghost's raw bytes are sent as Base64 text. The view does not copy them, so ghostBytes has
  // to live until the encoding is done.
  result.ghostBinaryData = Base64Encode(ByteView(reinterpret_cast<const uint8_t*>(ghostBytes.data()), ghostBytes.size()));
  for (const auto& [parameter, count] : score.MissionData()) result.missionData[EnumText(parameter)] = count;
  for (const auto& root : racers) {
    // Racers without a root or without details are left out of the result instead of ending the
    // loop.
    if (!root) continue;
    const auto& found = root->Details();
    if (!found) continue;
    const auto& details = *found;
    // Shared empty lists for a racer without car logic. Being static, they outlive the references
    // bound to them below.
    static const std::vector<CarLogic::SpeedBoost> noBoosts;
    static const std::vector<ExtraData> noSamples;
    auto logic = root->Logic();
    const auto& boosts = logic ? logic->AllBoosts() : noBoosts;
    const auto& samples = logic ? logic->GetExtraData() : noSamples;
    if (details.IsLocalPlayer()) {
      // The car's record only for the car the identity was locked from; a lent or replaced car has none here.
      bool ownCar = lockedCarOf && details.OriginalPlayerState() == lockedCarOf;
      // The check compares the state objects themselves, not car ids: another state holding a car
      // with the same id still gets no record.
      result.playerData =
          MakePlayerResult(details, score.GetPlayerResult(), boosts, samples, ownCar ? &lockedCarRecord : nullptr);
    } else {
      const auto& id = details.PlayerId();
      // An opponent without an id, or without a score, is still listed, only with no result.
      auto opponent = id ? score.GetOpponentResult(*id) : std::nullopt;
      result.opponentData.push_back(MakePlayerResult(details, opponent, boosts, samples));
    }
  }
  ServerAPI::API_PostRaceResults(result, Bind([onSuccess](const answer::RaceResult& answer) {
                                   if (onSuccess) onSuccess(answer);
                                 }));
  // The kept league standings take the player's row in its place; a board of one row or none is
  // fetched again instead.
  if (ConnectionManager::HasInstance())
    if (const auto* board = TryGetCache<answer::LeagueLeaderboard>()) {
      // The cached board is read-only here, so the row is updated in a copy that then replaces it.
      answer::LeagueLeaderboard updated = *board;
      UpdateAndGetRows(updated.rows, updated.playerRow);
      if (updated.rows.size() <= 1)
        ConnectionManager::Instance()->ClearCache(typeid(answer::LeagueLeaderboard));
      else
        ConnectionManager::Instance()->SetCache(std::move(updated));
    }
  // Comes after everything that reads the parameters. ExitSession refuses to run until this is
  // done.
  sessionParams.reset();
  return true;
}

void SessionManager::ExitSession() {
  // Leaves only when the session is already finished or aborted; with parameters still set, the
  // call does nothing.
  if (sessionParams) return;
  if (GameSession::HasInstance()) {
    // A race still loading must not go on without its session.
    GameSession::Instance()->StopInitialize();
    GameSession::Instance()->OnSessionExit();
  }
  if (GhostsManager::HasInstance()) GhostsManager::Instance()->ClearData();
  if (RaceRoom::Current()) RaceRoom::Current()->Disconnect();
  auto args = SessionFade("ExitSession", FadeVisual::Logo);
  // Back in the menu, the logo stays until its camera and diorama stand.
  args.CustomFadeOutDelay = &MainTabs::ReadyToShow;
  FullScreenFader::TransitionToScene(std::string(Scenes::START_MENU), std::move(args));
  // The handler was destroyed when the race scene was entered, so identity updates start again
  // here.
  CreateRefreshHandler();
}

void SessionManager::AbortSession() {
  OnSessionEnd();
  // The abort report is built from the parameters, so it has to be sent before they are dropped.
  if (sessionParams) AnalyticsHit::RaceAbort(ForAnalytics(*sessionParams));
  sessionParams.reset();
  // A race left while paused (a dialog's own pause, the drift question) must not hold the next one.
  PauseHUD::ClearPauseSources();
  // Scale and fixed step are global and outlive the race scene. If a race is left in slow motion
  // or paused, the menu would otherwise inherit its timing.
  Time::SetScale(1);
  Time::SetFixedDelta(SessionHelpers::DEFAULT_FIXED_STEP);
  // Works only after the reset above, as ExitSession returns early while a session is set.
  ExitSession();
}

}  // namespace dravik
