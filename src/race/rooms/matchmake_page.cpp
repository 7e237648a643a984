/*
 * Runs one matchmaking attempt as a chain of callbacks: identity, parameters, room (or none),
 * opponents, race. StartMatchmaking begins a run, and OnIdentitySuccess, OnParamsSuccess and
 * OnConnected each launch the next step. Two tasks work beside the chain: one waits and fetches
 * recorded opponents, the other adds their rows over time. Answers carry the run's number and are
 * dropped once Current() says the run has ended, which StopMatching brings about by resetting the
 * start time. levelStartAsked keeps the two ways of asking the room for its start from both
 * firing, and roomLocked freezes the player list once the race is settled.
 */
#include "race/rooms/matchmake_page.h"

#include <algorithm>

#include "analytics/catalogue/analytics_hit.h"
#include "data/player/player_identity.h"
#include "data/static/car_config.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "data/identity/npc_visuals.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "race/ghosts/ghosts_manager.h"
#include "race/session/session_manager.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

SessionGhosts ToSession(const GhostsManager::Ghosts& ghosts) { return {ghosts.begin(), ghosts.end()}; }

// Both ends are included: Positions(2, 4) gives 2, 3, 4. A first position above the last gives an
// empty list.
std::vector<int32_t> Positions(int32_t from, int32_t to) {
  std::vector<int32_t> list;
  for (int32_t p = from; p <= to; ++p) list.push_back(p);
  return list;
}

}  // namespace

// --- Run ---

void MatchmakePage::StartMatchmaking(bool ftue, int qualifier) {
  // Set before anything else, because LaunchMatchingProcess and the steps after it branch on
  // isFtue.
  isFtue = ftue;
  qualifierProgress = qualifier;
  Clear();
  for (auto& [key, row] : playerInfos) DestroyRow(row);
  playerInfos.clear();
  ClearGhosts();
  LaunchMatchingProcess();
  FramerateManager::ForceFramerateLevel(FramerateManager::Source::MatchMake, FramerateManager::Level::Default);
  if (fuelFloater) fuelFloater->SetActive(!isFtue);
  if (fuelText) fuelText->SetText("-");
  // An earlier run may have hidden the button in OnLevelStart or in the roomless start, so its
  // state is set anew for each run. The qualifier offers no cancel, which also disables the back
  // button.
  if (cancelButton) cancelButton->SetActive(!isFtue);
  if (driverView) driverView->ClearDrivers();
  ShowStage(true);
}

void MatchmakePage::Clear() {
  SetStatus("");
  SetProgress(0, RoomManager::MAX_PLAYERS_PER_ROOM);
  matchmakingParams.reset();
}

void MatchmakePage::LaunchMatchingProcess() {
  // A new number makes Current() false for whatever still carries an older one. The start time
  // must be set in the same step, since IsMatching() is nothing more than that time being above
  // zero.
  uint32_t run = ++runId;
  matchingStartTime = Time::Realtime();
  roomLocked = false;
  levelStartAsked = false;
  roomless = false;
  if (!isFtue) AnalyticsHit::MatchmakingStarted();
  if (matchingRoot) matchingRoot->SetActive(true);
  if (errorRoot) errorRoot->SetActive(false);
  // Opponents fetched by an earlier run must not count here: GhostCount() feeds the progress
  // figure, and GhostsReady() ends the ghost task's wait.
  if (GhostsManager::HasInstance()) GhostsManager::Instance()->ClearData();
  SetStatus("MENU_MATCHMAKE_GET_PARAMS");
  Ref<MatchmakePage> self(this);
  TrackCall(ServerAPI::API_GetIdentity(
      Priority::Major,
      [self, run](const PlayerIdentity& identity) {
        // Cleared before the handler runs. The handler sends the next request, whose id TrackCall
        // stores in the same field, and clearing afterwards would lose that id.
        if (self) self->activeCall = -1;
        if (self && self->Current(run)) self->OnIdentitySuccess(identity);
      },
      [self, run](int, const std::string&) {
        if (self) self->activeCall = -1;
        if (self && self->Current(run)) self->OnMatchmakingError("IdentityFetchError");
      }));
}

// When the answer comes at once, its callback has already run by the time the id gets here, and
// may itself have stored the id of the following request. The queue check keeps the finished id
// from overwriting that one, so StopMatching cancels the request that is really waiting.
void MatchmakePage::TrackCall(int32_t requestId) {
  // A request answered at once (from the cache) is no longer pending.
  if (ConnectionManager::HasInstance() && ConnectionManager::Instance()->IsQueued(requestId)) activeCall = requestId;
}

void MatchmakePage::OnIdentitySuccess(const PlayerIdentity& identity) {
  playerInfo = RoomData_PlayerInfo(identity);
  ShowFuel(identity);
  const auto* car = identity.FindCarState(identity.selectedCarID);
  // Empty when the selected car is not among the player's cars. The run goes on: the ghost query
  // and the analytics then carry an empty car id.
  playerCarState = car ? std::optional<DataCarState>(*car) : std::nullopt;
  request::MatchmakingParams ask{identity.selectedCarID, GameMode::PvP};
  Ref<MatchmakePage> self(this);
  uint32_t run = runId;
  TrackCall(ServerAPI::API_GetMatchmakingParams(
      ask,
      [self, run](const answer::MatchmakingParams& params) {
        if (self) self->activeCall = -1;
        if (self && self->Current(run)) self->OnParamsSuccess(params);
      },
      [self, run](int, const std::string&) {
        if (self) self->activeCall = -1;
        if (self && self->Current(run)) self->OnMatchmakingError("ParamsFetchFailure");
      }));
}

void MatchmakePage::OnParamsSuccess(const answer::MatchmakingParams& params) {
  SetStatus("MENU_MATCHMAKE_CONNECT_ROOM");
  matchmakingParams = params;
  auto rooms = RoomManager::Instance();
  // The qualifier never uses a room; without a room service the player races recorded opponents.
  roomless = !isFtue && (!rooms || !rooms->HasService());
  if (isFtue || roomless) {
    // The player's own row gets key 0, as there is no actor number without a room.
    // RefreshPlayerInfos, which matches keys against actor numbers, is only reached through the
    // room callbacks and so does not touch it.
    if (const auto& info = playerInfo) {
      InitializeRow(playerInfos[0] = MakeRow(), *info);
      if (driverView) driverView->LoadDriver(-1, info->avatarState);
    }
    SetProgress(PlayerRowCount(), RoomManager::MAX_PLAYERS_PER_ROOM);
    // Called directly, since no room will report success. It goes straight on to the ghost task.
    OnMatchmakingSuccess();
    return;
  }
  Ref<MatchmakePage> self(this);
  uint32_t run = runId;
  rooms->Connect(
      playerInfo,
      [self, run] {
        if (self && self->Current(run)) self->OnConnected();
      },
      [self, run] {
        if (self && self->Current(run)) self->OnMatchmakingError("RoomConnectFailure");
      });
}

void MatchmakePage::OnConnected() {
  if (!matchmakingParams) {
    OnMatchmakingError("ParamsMissing");
    return;
  }
  SetStatus("MENU_MATCHMAKE_FINDING_MATCH");
  Ref<MatchmakePage> self(this);
  uint32_t run = runId;
  // The room layer keeps these callbacks beyond this call, so each one checks both that the page
  // still exists and that its run is the current one.
  auto live = [self, run] { return self && self->Current(run); };
  RoomManager::CallbacksMatchmaking callbacks;
  callbacks.onMatchmakingSuccess = [self, live](const std::string&) {
    if (live()) self->OnMatchmakingSuccess();
  };
  callbacks.onRoomChanged = [self, live](const RoomManager::Players& players) {
    if (live()) self->OnRoomChange(players);
  };
  callbacks.onBecameMaster = [self, live] {
    if (live()) self->OnBecameMaster();
  };
  // The room layer's own text is not shown.
  callbacks.onMatchmakingFailure = [self, live](const std::string&) {
    if (live()) self->OnMatchmakingError("RoomMatchmakingFailure");
  };
  callbacks.onLevelStart = [self, live](const RoomData_Matchmake& data) {
    if (live()) self->OnLevelStart(data);
  };
  RoomManager::Require().StartMatchmaking(*matchmakingParams, std::move(callbacks));
}

void MatchmakePage::OnMatchmakingSuccess() {
  SetStatus("MENU_MATCHMAKE_FINDING_PLAYERS");
  // The order of the tests matters: the room manager is asked last, so the qualifier and roomless
  // runs do not need one. In a room, only the master starts the timer; the other clients wait for
  // onLevelStart.
  bool master = isFtue || roomless || RoomManager::Require().IsMasterClient();
  if (master && matchmakingParams) StartGhostTask();
}

void MatchmakePage::OnBecameMaster() {
  // A client that inherits the room waits the full time again.
  if (!ghostRoutine.IsRunning() && matchmakingParams && !levelStartAsked) StartGhostTask();
}

// A full room starts without waiting out the timer. With four players of four the master goes on
// from here; with three it returns and leaves the start to the ghost task.
void MatchmakePage::OnRoomChange(const RoomManager::Players& players) {
  RefreshPlayerInfos(players);
  auto& rooms = RoomManager::Require();
  if (!rooms.IsMasterClient() || static_cast<int32_t>(players.size()) != rooms.MaxPlayers() || levelStartAsked) return;
  SetStatus("MENU_MATCHMAKE_LAUNCHING");
  // Stops the ghost task as well as removing rows. Left running, it would go on fetching opponents
  // for a room that has no free place.
  ClearGhosts();
  if (GhostsManager::HasInstance()) GhostsManager::Instance()->ClearData();
  if (!matchmakingParams) {
    OnMatchmakingError("ParamsMissing");
    return;
  }
  // Set before the request, so that a room change or master change arriving during the call finds
  // it set and does not ask again. The start is asked with no ghosts, because players hold all the
  // places.
  levelStartAsked = true;
  Ref<MatchmakePage> self(this);
  rooms.Master_StartLevel(matchmakingParams->trackId, [self](const std::string&) {
    if (self && self->IsMatching()) self->OnMatchmakingError("NotMaster");
  }, {});
}

void MatchmakePage::OnLevelStart(const RoomData_Matchmake& matchData) {
  // From here on RefreshPlayerInfos neither removes nor adds player rows, so someone who drops out
  // during the start keeps a row.
  roomLocked = true;
  if (cancelButton) cancelButton->SetActive(false);
  auto& rooms = RoomManager::Require();
  int32_t max = rooms.MaxPlayers();
  SessionGhosts ghosts;
  // Only the master hands recorded opponents to its session; the other clients pass an empty list.
  // Their rows for the bots come from matchData.botDatas, which the room's start message carries.
  if (rooms.IsMasterClient() && GhostsManager::HasInstance())
    ghosts = ToSession(GhostsManager::Instance()->GetGhosts(Positions(1, max), GhostData::Sorting::None, {}));
  std::vector<int32_t> ranks;
  for (const auto& player : rooms.PlayerList()) {
    rooms::RoomValue value;
    // A player whose property is missing or unreadable adds nothing, while one without a rank adds
    // 0. The list can therefore be shorter than the player list.
    if (RoomManager::TryReadCustomPlayerProperty(player, RoomManager::PLAYER_PROP_PLAYER_INFO, value))
      if (auto info = RoomManager::Read<RoomData_PlayerInfo>(value)) ranks.push_back(info->rank.value_or(0));
  }
  AnalyticsHit::MatchmakingFinished(PlayerRowCount(), MatchingDuration(), playerCarState ? playerCarState->id : "", ranks,
                                    playerCarState ? playerCarState->hiddenRank : std::nullopt);
  StartLeague(matchData, std::move(ghosts), max);
}

// Shared end of the room and roomless paths. The bot rows keep appearing while the session is
// being set up, and the session's callback pops the page. A failed start is shown only if the run
// is still on, so a cancel in between stays a cancel.
void MatchmakePage::StartLeague(const RoomData_Matchmake& matchData, SessionGhosts ghosts, int32_t positions) {
  botRoutine.Stop();
  botRoutine = StartTask(task_FillBots(matchData.botDatas, positions, runId));
  Ref<MatchmakePage> self(this);
  if (!SessionManager::HasInstance()) {
    OnMatchmakingError("RaceStartError");
    return;
  }
  SessionManager::Instance()->InitializeLeagueSession(
      Positions(1, positions), matchData.ToRoomMatch(), [self] { if (self) self->PopSelf(); }, START_DELAY, {},
      std::move(ghosts), [self](bool ok) {
        if (!ok && self && self->IsMatching()) self->OnMatchmakingError("RaceStartError");
      });
}

// --- Failure and cancel ---

void MatchmakePage::OnMatchmakingError(const std::string& message) {
  // The message is a short code for the log and analytics; the player sees only the error panel's
  // fixed text.
  Log::Warning(Logs::UI, "Matchmaking failed: {}", message);
  // OnLevelStart or a qualifier run may have hidden the button. It is needed again, as it is the
  // way out of the error panel and back works only while it shows.
  if (cancelButton) cancelButton->SetActive(true);
  if (matchingRoot) matchingRoot->SetActive(false);
  if (errorRoot) errorRoot->SetActive(true);
  if (driverView) driverView->ClearDrivers();
  StopMatching(message);
}

void MatchmakePage::StopMatching(const std::string& message) {
  // Reported first, because MatchingDuration() reads the start time that the next line resets. A
  // second call, such as cancel after an error, finds IsMatching() false and reports nothing.
  if (IsMatching()) AnalyticsHit::MatchmakingFailed(message, PlayerRowCount(), MatchingDuration());
  // Ends the run for Current() before the request is cancelled and the room is left, so callbacks
  // those calls set off are ignored instead of raising another error.
  matchingStartTime = -1;
  // The pending server request leaves the queue unanswered.
  if (activeCall != -1 && ConnectionManager::HasInstance()) ConnectionManager::Instance()->CancelRequest(activeCall);
  activeCall = -1;
  // The stopped run's ghost query goes with it: nothing is left to answer.
  if (ghostRoutine.IsRunning() && GhostsManager::HasInstance()) GhostsManager::Instance()->ClearData();
  ghostRoutine.Stop();
  botRoutine.Stop();
  // Qualifier runs skip this, as they did not connect to a room.
  if (RoomManager::HasInstance() && !isFtue) RoomManager::Instance()->Disconnect();
}

void MatchmakePage::OnClick_Cancel() {
  // An empty message marks a cancel by the player in the failure report.
  StopMatching("");
  PopSelf();
}

// Back is cancel, and does nothing once cancel is hidden (the race is starting).
void MatchmakePage::OnBackButtonPressed() {
  if (CancelShown()) OnClick_Cancel();
}

void MatchmakePage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  ShowStage(true);
}

// Does not go through StopMatching, so nothing here disconnects the room: a race that has taken
// over from the page still needs it. Clearing the frame rate level pairs with the one forced in
// StartMatchmaking.
void MatchmakePage::OnHide() {
  Page::OnHide();
  ClearGhosts();
  for (auto& [key, row] : playerInfos) DestroyRow(row);
  playerInfos.clear();
  if (driverView) driverView->ClearDrivers();
  ShowStage(false);
  FramerateManager::ClearFramerateLevel(FramerateManager::Source::MatchMake);
}

// The stage stands outside the page's own object tree, so hiding the page does not hide it. It has
// to be switched here, or its camera would go on drawing.
void MatchmakePage::ShowStage(bool on) {
  if (driverView && driverView->Owner().ActiveSelf() != on) driverView->Owner().SetActive(on);
}

void MatchmakePage::ShowFuel(const PlayerIdentity& identity) {
  if (!fuelText) return;
  const auto* car = identity.FindCarState(identity.selectedCarID);
  if (!car) {
    fuelText->SetText("-");
    return;
  }
  // Fuel is worked out for a moment in time, so the server-backed clock is used when there is one;
  // otherwise the value is asked for without a time. A tank holding 3 of 5 reads "3/5".
  std::optional<int64_t> now;
  if (ConnectionManager::HasInstance()) now = ConnectionManager::Instance()->ServerBackedTimestamp();
  fuelText->SetText(fmt::format("{}/{}", car->fuel.GetCurrentValue(now), car->fuel.generatedMax));
}

float MatchmakePage::MatchingDuration() const {
  return IsMatching() ? static_cast<float>(Time::Realtime() - matchingStartTime) : 0.0f;
}

// --- Rows ---

int32_t MatchmakePage::RoomMaxPlayers() const {
  // Without a room manager, or while it reports no size, the constant stands in, so progress and
  // row counts do not work with a maximum of 0.
  auto rooms = RoomManager::Instance();
  int32_t max = rooms ? rooms->MaxPlayers() : 0;
  return max > 0 ? max : RoomManager::MAX_PLAYERS_PER_ROOM;
}

// Brings the rows in line with the room in three steps: drop players who left, add or complete
// those present, then trim the ghost rows to the places left.
void MatchmakePage::RefreshPlayerInfos(const RoomManager::Players& players) {
  int32_t max = RoomMaxPlayers();
  int32_t ghosts = GhostsManager::HasInstance() ? GhostsManager::Instance()->GhostCount() : 0;
  // Capped, because the fetched ghosts may outnumber the free places: two players and three ghosts
  // in a room of four show 4/4, not 5/4.
  SetProgress(std::min(max, static_cast<int32_t>(players.size()) + ghosts), max);
  if (!roomLocked)
    for (auto it = playerInfos.begin(); it != playerInfos.end();) {
      bool present = std::any_of(players.begin(), players.end(), [&](const auto& p) { return p.actorNumber == it->first; });
      if (present) {
        ++it;
        continue;
      }
      DestroyRow(it->second);
      if (driverView) driverView->ClearDriver(it->first);
      // erase returns the following entry, which is why only the branch for present players
      // advances the iterator.
      it = playerInfos.erase(it);
    }
  for (const auto& player : players) {
    auto it = playerInfos.find(player.actorNumber);
    if (it == playerInfos.end()) {
      if (roomLocked) continue;
      it = playerInfos.emplace(player.actorNumber, MakeRow()).first;
    }
    // A row is made as soon as a player appears, but the player's data may follow later. Until
    // then it shows "connecting" and is tried again at each room change; once filled it is left
    // alone, so its figure is loaded once.
    if (it->second.Initialized()) continue;
    rooms::RoomValue value;
    if (RoomManager::TryReadCustomPlayerProperty(player, RoomManager::PLAYER_PROP_PLAYER_INFO, value))
      if (auto info = RoomManager::Read<RoomData_PlayerInfo>(value)) {
        InitializeRow(it->second, *info);
        if (driverView) driverView->LoadDriver(player.actorNumber, info->avatarState);
      }
  }
  // Three players in a room of four leave one ghost row. The difference is held at zero before the
  // cast, since a negative number would become a huge size_t and nothing would be trimmed.
  auto keep = static_cast<size_t>(std::max(0, max - static_cast<int32_t>(players.size())));
  while (ghostInfos.size() > keep) {
    DestroyRow(ghostInfos.back());
    ghostInfos.pop_back();
  }
}

// The tasks are stopped before the rows go, since task_FillBots would otherwise keep adding to the
// list. Only the page's rows are removed: the figures and the data in GhostsManager are cleared
// separately by the callers that need it.
void MatchmakePage::ClearGhosts() {
  ghostRoutine.Stop();
  ghostRoutine = {};
  botRoutine.Stop();
  for (auto& row : ghostInfos) DestroyRow(row);
  ghostInfos.clear();
}

// The reference holds only until the vector next grows, so use it at once.
MatchmakePage::Row& MatchmakePage::AddRow(std::vector<Row>& into) { return into.emplace_back(MakeRow()); }

// Players come first, ordered by key, then the ghost rows in the order they were added. A row
// still connecting gives an empty name, so the list has one entry for each row.
std::vector<std::string> MatchmakePage::RowNames() const {
  std::vector<std::string> names;
  names.reserve(playerInfos.size());
  for (const auto& [key, row] : playerInfos) names.push_back(row.info ? row.info->playerName : std::string());
  for (const auto& row : ghostInfos) names.push_back(row.info ? row.info->playerName : std::string());
  return names;
}

// The key is recorded even when there is no text object, so StatusKey() works without a layout. An
// empty key blanks the text instead of being looked up.
void MatchmakePage::SetStatus(std::string_view key) {
  statusKey = std::string(key);
  if (!infoText) return;
  if (key.empty()) infoText->SetText("");
  else infoText->SetKey(key);
}

void MatchmakePage::SetProgress(int32_t count, int32_t max) {
  if (progressText) progressText->SetText(fmt::format("{}/{}", count, max));
}

std::string MatchmakePage::ProgressText() const { return progressText ? progressText->GetText() : std::string(); }
bool MatchmakePage::CancelShown() const { return cancelButton && cancelButton->ActiveSelf(); }
bool MatchmakePage::ErrorShown() const { return errorRoot && errorRoot->ActiveSelf(); }
bool MatchmakePage::FuelShown() const { return fuelFloater && fuelFloater->ActiveSelf(); }
std::string MatchmakePage::FuelText() const { return fuelText ? fuelText->GetText() : std::string(); }

// --- Tasks ---

void MatchmakePage::StartGhostTask() {
  // A timer already running is replaced, so there is one ghost task at a time.
  ghostRoutine.Stop();
  if (!matchmakingParams) return;
  ghostRoutine = StartTask(task_FillWithGhostsAndLaunch(*matchmakingParams, runId));
}

Task MatchmakePage::task_FillWithGhostsAndLaunch(answer::MatchmakingParams params, uint32_t run) {
  // The parameters are taken by value because the task outlives the caller's copy. The run is
  // checked after each wait, as the page may have been cancelled or restarted meanwhile.
  if (!isFtue) co_await RealSeconds{static_cast<float>(params.maxWait)};
  if (!Current(run) || !GhostsManager::HasInstance()) co_return;
  if (PlatformHelper::EnableDev() && infoText) infoText->SetText("DEV: Finding ghosts...");
  auto ghostsManager = GhostsManager::Instance();
  // No recorded opponent may carry the name of a player in the room.
  std::vector<InvalidDetails> exclude;
  for (const auto& [key, row] : playerInfos)
    if (row.info) exclude.emplace_back(std::nullopt, row.info->playerName);
  auto positions = Positions(1, RoomManager::MAX_PLAYERS_PER_ROOM);
  request::GhostQuery query{playerCarState ? playerCarState->id : std::string(), GameMode::PvP, positions, 0,
                            params.trackId, ""};
  // The query's answers may come after this task is gone: what they write is shared, not the task's.
  auto failed = std::make_shared<bool>(false);
  ghostsManager->QueryGhosts(Priority::Minor, query, positions, exclude, [failed](int32_t, const std::string&) { *failed = true; });
  // Ends on failure and on readiness, but also when the run is over or the manager is gone;
  // without those two, an abandoned task would wait forever. The lines below then sort out which
  // case it was.
  co_await Until{[&] { return *failed || !Current(run) || !ghostsManager || ghostsManager->GhostsReady() || ghostsManager->IsError(); }};
  if (!Current(run) || !ghostsManager) co_return;
  if (*failed || ghostsManager->IsError()) {
    OnMatchmakingError("GhostFetchFailure");
    co_return;
  }
  if (isFtue) {
    co_await RealSeconds{QUALIFIER_WAIT};
    if (!Current(run)) co_return;
    // Position 1 is left to the player.
    auto ghosts = ghostsManager->GetGhosts(Positions(2, 4), GhostData::Sorting::None, {});
    auto overrides = QualifierBotOverrides();
    std::vector<RoomData_PlayerInfo> bots;
    for (size_t i = 0; i < ghosts.size(); ++i) {
      // Applied before the row data is built from the ghost, so that the list and the session both
      // work from the overridden ghost. Ghosts beyond the overrides keep their own look.
      if (i < overrides.size()) ghosts[i]->SetVisualOverride(overrides[i]);
      bots.emplace_back(*ghosts[i]);
    }
    botRoutine.Stop();
    botRoutine = StartTask(task_FillBots(bots, RoomManager::MAX_PLAYERS_PER_ROOM, run));
    std::vector<SessionManager::Feature> features;
    // Only the qualifier with progress 1 gets the tutorial; the others start with an empty feature
    // list.
    if (qualifierProgress == 1) features.push_back(SessionManager::Feature::MinigameTutorial);
    TrackInfo track(params.trackId, std::nullopt, -1, qualifierProgress, -1, false);
    Ref<MatchmakePage> self(this);
    if (!SessionManager::HasInstance()) {
      OnMatchmakingError("RaceStartError");
      co_return;
    }
    SessionManager::Instance()->InitializeQualifierSession(
        positions, track, [self] { if (self) self->PopSelf(); }, START_DELAY, features, ToSession(ghosts),
        [self](bool ok) {
          if (!ok && self && self->IsMatching()) self->OnMatchmakingError("RaceStartError");
        });
    co_return;
  }
  GhostsManager::DummySpecs specs;
  // The tier stays at its default when the static data or the car's entry cannot be found.
  if (LoginManager::HasInstance() && playerCarState)
    if (const auto* config = LoginManager::Instance()->StaticData().Blob().GetDataWithID<DataCarConfig>(playerCarState->id))
      specs.tier = config->GetTier();
  if (roomless) {
    // Alone: the player takes the first slot, recorded opponents the others.
    roomLocked = true;
    if (cancelButton) cancelButton->SetActive(false);
    auto ghosts = ghostsManager->GetGhosts(Positions(2, 4), GhostData::Sorting::None, specs);
    RoomData_Matchmake match = RoomData_Matchmake::Create_Dummy(params.trackId);
    // The rows and the session are fed from the same ghosts, so the drivers listed are the ones
    // raced against.
    for (const auto& ghost : ghosts) match.botDatas.emplace_back(*ghost);
    AnalyticsHit::MatchmakingFinished(PlayerRowCount(), MatchingDuration(), playerCarState ? playerCarState->id : "", {},
                                      playerCarState ? playerCarState->hiddenRank : std::nullopt);
    StartLeague(match, ToSession(ghosts), RoomManager::MAX_PLAYERS_PER_ROOM);
    co_return;
  }
  auto ghosts = ghostsManager->GetGhosts(positions, GhostData::Sorting::None, specs);
  // Shares its flag with OnRoomChange, so a run sends a single start request whichever side gets
  // there first. The race itself begins in OnLevelStart, when the room answers.
  if (levelStartAsked) co_return;
  levelStartAsked = true;
  Ref<MatchmakePage> self(this);
  RoomManager::Require().Master_StartLevel(params.trackId, [self](const std::string&) {
    if (self && self->IsMatching()) self->OnMatchmakingError("NotMaster");
  }, ToSession(ghosts));
}

// Spreads the rows over BOT_FILL_SECONDS. With one player of four, three places are free and unit
// is 1.6 / 3, about 0.53 s; each pause is a random part of that. With no free place unit is 0,
// which avoids dividing by zero.
Task MatchmakePage::task_FillBots(std::vector<RoomData_PlayerInfo> bots, int32_t maxPlayers, uint32_t run) {
  int32_t free = maxPlayers - PlayerRowCount();
  float unit = free > 0 ? BOT_FILL_SECONDS / static_cast<float>(free) : 0.0f;
  // The bots fill the rows from the last of the list to the first.
  while (!bots.empty() && static_cast<int32_t>(ghostInfos.size()) + PlayerRowCount() < maxPlayers) {
    // Row, figure and counter change together, before the pause, so the first bot appears at once.
    InitializeRow(AddRow(ghostInfos), bots.back());
    if (driverView) driverView->LoadDriver(-1, bots.back().avatarState);
    bots.pop_back();
    SetProgress(static_cast<int32_t>(ghostInfos.size()) + PlayerRowCount(), maxPlayers);
    co_await RealSeconds{random.Value() * unit};
    if (!Current(run)) co_return;
  }
  // Also reached when the bots run out early, and the counter then still ends at the full number.
  SetProgress(maxPlayers, maxPlayers);
  SetStatus("MENU_MATCHMAKE_LAUNCHING");
}

std::vector<VisualOverride> MatchmakePage::QualifierBotOverrides() {
  const StaticDataBlob* blob = nullptr;
  // Without loaded static data blob stays null: the car pool is then empty, and the bots receive
  // names but no car.
  if (LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized())
    blob = &LoginManager::Instance()->StaticData().Blob();
  const auto* npcs = DataManager::NpcDatabase();
  const DatabaseNPC* npc = npcs ? npcs->GetItem(QUALIFIER_RIVAL) : nullptr;
  std::vector<std::string> pool;
  if (blob)
    for (const auto& config : blob->ConfigData()) {
      auto tier = config.GetTier();
      if ((tier == CarTier::C || tier == CarTier::D) && config.GetRarity() == Rarity::Uncommon) pool.push_back(config.id);
    }
  if (npc) std::erase(pool, npc->carId);

  // One entry for each of the positions 2 to 4 that the qualifier fills. The rival needs both the
  // NPC entry and the clothing data; lacking either, only a localized name is set.
  std::vector<VisualOverride> list(3);
  if (npc && blob) list[0] = GetVisualOverride(*npc, blob->clothing, random);
  else list[0].playerName = LocalizationHelper::Find("NPC_OPPONENT_1_NAME");
  for (int i = 1; i <= 2; ++i) {
    auto& bot = list[static_cast<size_t>(i)];
    if (!pool.empty()) {
      // With five cars a draw of 0.5 gives index 2. The minimum covers a draw of exactly 1, which
      // would otherwise point past the end.
      auto pick = std::min(pool.size() - 1, static_cast<size_t>(random.Value() * static_cast<float>(pool.size())));
      bot.carId = pool[pick];
      // Removing the car keeps the second bot from drawing the same one.
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // For the first bot at progress 2 the key is FTUE_BOT_NAME_1_QUALIFIER_2.
    bot.playerName = LocalizationHelper::Find(fmt::format("FTUE_BOT_NAME_{}_QUALIFIER_{}", i, qualifierProgress));
  }
  return list;
}

}  // namespace dravik
