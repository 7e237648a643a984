/*
 * Takes one room race from connecting to the finish, standing between the room service, whose
 * listener it is, and the callbacks the game hands in. state moves from disconnected through
 * connecting, matchmaking and loading to playing, and picks the callback set that hears of a lost
 * connection, a departure or a new master. The master's level start event brings clients to
 * loading, ReportLevelLoaded marks a client as ready, and the master starts the race when everyone
 * present is. roomSessionData ties actor numbers to player ids and announced racers, against which
 * later messages are checked; views ties view ids to car streams.
 */
#include "race/rooms/room_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/static/track.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "online/login_manager.h"
#include "race/session/game_session.h"
#include "race/session/race_seams.h"
#include "race/session/session_manager.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {

using rooms::RoomValue;

namespace {

// A value of another type counts as false, since the property comes from another client and can
// hold anything.
bool IsTrue(const RoomValue& value) {
  const auto* b = std::get_if<bool>(&value);
  return b && *b;
}

}  // namespace

// --- Session data ---

bool RoomManager::RoomSessionData::IsRegisteredPlayer(const std::string& playerId) const {
  return std::any_of(actorNumberToPlayerIdMap.begin(), actorNumberToPlayerIdMap.end(),
                     [&](const auto& entry) { return entry.second == playerId; });
}

// A second call for the same actor changes nothing: emplace keeps the first id until ClearPlayer
// removes it.
void RoomManager::RoomSessionData::RegisterPlayer(int32_t actorNumber, const std::string& playerId) {
  actorNumberToPlayerIdMap.emplace(actorNumber, playerId);
}

std::optional<std::string> RoomManager::RoomSessionData::FindPlayerId(int32_t actorNumber) const {
  auto it = actorNumberToPlayerIdMap.find(actorNumber);
  if (it == actorNumberToPlayerIdMap.end()) return std::nullopt;
  return it->second;
}

// The result points into remoteVisuals, so it must not be kept across a new announcement or
// ClearPlayer.
const RoomData_Visualization* RoomManager::RoomSessionData::FindRemoteVisuals(const std::string& playerId) const {
  for (const auto& v : remoteVisuals)
    if (v.playerId == playerId) return &v;
  return nullptr;
}

void RoomManager::RoomSessionData::ClearPlayer(int32_t actorNumber) {
  actorNumberToPlayerIdMap.erase(actorNumber);
  if (matchMake) {
    // The position is freed before RemoveData, while FindPlayer can still tell that the actor held
    // a seat.
    if (matchMake->FindPlayer(actorNumber) && SessionManager::HasInstance())
      if (const auto& params = SessionManager::Instance()->SessionParameters()) params->FreePosition(actorNumber);
    matchMake->RemoveData(actorNumber);
  }
  // This drops the actor's bots along with its own racer, so their ids and seats are open to a new
  // announcement, for example by the next master.
  std::erase_if(remoteVisuals, [&](const auto& v) { return v.ownerNumber == actorNumber; });
}

// --- Plugs and frame ---

void RoomManager::PlugService(rooms::RoomService* roomService, SettingsSource settings) {
  // previous tells a manager that still uses the old plug, which is switched over, from one that
  // was given a different service through UseService, which is left alone.
  auto* previous = pluggedService;
  pluggedService = roomService;
  pluggedSettings = std::move(settings);
  // The manager of the run may stand already; it takes the plugged service (or lets go of it).
  if (auto manager = Instance(); manager && (!manager->service || manager->service == previous))
    manager->UseService(pluggedService, pluggedSettings);
}

void RoomManager::UseService(rooms::RoomService* roomService, SettingsSource settings) {
  // The old service must stop reporting here before it is replaced, or two services would drive
  // one state.
  if (service && service != roomService) service->SetListener(nullptr);
  service = roomService;
  connectSettings = std::move(settings);
  if (service) service->SetListener(this);
}

void RoomManager::Awake() {
  // A service that was set before Awake is kept in preference to the plugged one.
  if (!service && pluggedService) UseService(pluggedService, pluggedSettings);
  RaceRoom::SetCurrent(this);
  debugLines.clear();
  if (PlatformHelper::EnableDev() && !debugCanvas) debugCanvas = RoomDebugOverlay::Create(DEBUG_MAX_LINES);
  ShowDebugLines();
}

void RoomManager::ShowDebugLines() {
  if (debugCanvas) debugCanvas->Show(debugLines);
}

void RoomManager::Update() {
  if (service) service->Service();
  // A negative debugClearAt means that no clearing is due.
  if (debugClearAt >= 0 && Time::Realtime() >= debugClearAt) {
    debugClearAt = -1;
    debugLines.clear();
    ShowDebugLines();
  }
}

void RoomManager::OnDestroy() {
  Singleton::OnDestroy();
  if (debugCanvas) Object::Destroy(debugCanvas->OwnerRef());
  // A stream got a pointer to this manager in BindView and may outlive it, so it is unbound before
  // the manager goes.
  for (auto& [id, stream] : views)
    if (stream) stream->Bind(nullptr, 0);
  views.clear();
  if (service) {
    // The listener is removed first so that the disconnect cannot report back into a manager that
    // is being destroyed.
    service->SetListener(nullptr);
    if (service->IsConnected()) service->Disconnect();
  }
  // Another room may have been made current in the meantime; that one is left in place.
  if (RaceRoom::Current() == this) RaceRoom::SetCurrent(nullptr);
}

// --- Properties ---

std::string RoomManager::NickName() const {
  return IsMultiplayerSession() ? service->NickName() : std::string("YOU");
}

bool RoomManager::IsMultiplayerSession() const { return service && service->IsConnected(); }

// Without a connection the local client counts as the master, so code that asks takes the master's
// path in a race without a room.
bool RoomManager::IsMasterClient() const { return !IsMultiplayerSession() || service->IsMasterClient(); }

const rooms::RoomInfo* RoomManager::CurrentRoom() const { return service ? service->CurrentRoom() : nullptr; }

RoomManager::Players RoomManager::PlayerList() const {
  Players list;
  if (const auto* room = CurrentRoom())
    for (const auto& [actor, player] : room->players) list.push_back(player);
  return list;
}

// Region "eu" and room "R1" give "eu_R1". Outside a room the part after the underscore is empty,
// and without a service the whole text is.
std::string RoomManager::SessionIdentifier() const {
  const auto* room = CurrentRoom();
  return service ? service->Region() + "_" + (room ? room->name : std::string()) : std::string();
}

int32_t RoomManager::ActorNumber() const { return service ? service->LocalActorNumber() : 0; }

int32_t RoomManager::MaxPlayers() const {
  const auto* room = CurrentRoom();
  return room ? room->maxPlayers : 0;
}

double RoomManager::Time() const { return service ? service->ServerTime() : 0.0; }

bool RoomManager::IsMasterActor(int32_t actor) const {
  const auto* room = CurrentRoom();
  return room && room->masterActor == actor;
}

bool RoomManager::KnownTrack(const std::string& levelName) const {
  // trackCheck, when set, replaces the lookup entirely. Otherwise a track is unknown until the
  // static data is initialized, and OnLevelStartEvent refuses the level start.
  if (trackCheck) return trackCheck(levelName);
  if (!LoginManager::HasInstance()) return false;
  const auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() && data.Blob().GetDataWithID<DataTrack>(levelName) != nullptr;
}

// --- Connecting ---

void RoomManager::Connect(std::optional<RoomData_PlayerInfo> playerInfo, std::function<void()> onConnected,
                          std::function<void()> onConnectFailed) {
  // A call in any other state, or while the service is still connected, is ignored and neither
  // callback runs; Disconnect has to come first.
  if (state != RoomState::A_Disconnected || (service && service->IsConnected())) return;
  localPlayerInfo = std::move(playerInfo);
  state = RoomState::B_Connecting;
  callbacksConnecting = CallbacksConnecting{std::move(onConnected), std::move(onConnectFailed)};
  // Disconnect leaves the last run's seats, ids and racers in place; they are replaced here.
  roomSessionData = std::make_unique<RoomSessionData>();
  leftBeforeLoaded.clear();
  levelLoadedReported = false;
  masterBeforeLoaded = false;
  if (!service) {
    Log::Warning(Logs::NETWORK, "No room service to connect to");
    // Copied out first, because Disconnect resets callbacksConnecting. Running it afterwards lets
    // the handler call Connect again.
    auto failed = callbacksConnecting->onConnectFailed;
    Disconnect();
    if (failed) failed();
    return;
  }
  // Disconnect took the listener away, so it has to be set again for each run.
  service->SetListener(this);
  service->SetNickName(localPlayerInfo ? localPlayerInfo->playerName : std::string("INVALID_NAME"));
  auto settings = connectSettings ? connectSettings() : rooms::RoomConnectSettings{};
  // The version is the constant's, whatever connectSettings returned.
  settings.appVersion = std::string(MATCHMAKING_VERSION);
  // An immediate refusal takes the same path as a later loss: OnDisconnected resets the state and
  // then runs onConnectFailed.
  if (!service->Connect(settings)) OnDisconnected(rooms::DisconnectCause::ConnectFailed);
}

// Callbacks are dropped here without being called, so a caller that owes one of them a report must
// copy it first, as OnDisconnected does. roomSessionData stays until the next Connect.
void RoomManager::Disconnect() {
  state = RoomState::A_Disconnected;
  callbacksConnecting.reset();
  callbacksMatchmaking.reset();
  callbacksLoading.reset();
  callbacksPlaying.reset();
  localPlayerInfo.reset();
  levelStartRaised = false;
  // No more of the service's news until the next Connect: a late report must not reach the old run.
  if (service) {
    service->SetListener(nullptr);
    if (service->IsConnected()) service->Disconnect();
  }
}

void RoomManager::OnConnectedToMaster() {
  // Written before onConnected runs, so the info is set by the time the handler starts
  // matchmaking.
  if (localPlayerInfo) WriteCustomPlayerProperty(PLAYER_PROP_PLAYER_INFO, Blob(*localPlayerInfo));
  // state stays B_Connecting until matchmaking starts, so a connection lost in between is still
  // reported through onConnectFailed.
  if (callbacksConnecting && callbacksConnecting->onConnected) callbacksConnecting->onConnected();
}

void RoomManager::OnDisconnected(rooms::DisconnectCause cause) {
  Log::Info(Logs::NETWORK, "Room service disconnected ({})", static_cast<int>(cause));
  // Taken before Disconnect clears them; each runs after, so a handler may connect again.
  std::function<void()> notify;
  // A loss is told to one callback set, that of the current state. Disconnect below overwrites
  // state, so the choice has to be made here.
  switch (state) {
    case RoomState::B_Connecting:
      if (callbacksConnecting) notify = callbacksConnecting->onConnectFailed;
      break;
    case RoomState::C_Matchmaking:
      if (callbacksMatchmaking && callbacksMatchmaking->onMatchmakingFailure)
        notify = [f = callbacksMatchmaking->onMatchmakingFailure] { f("Disconnected!"); };
      break;
    case RoomState::D_Loading:
      if (callbacksLoading) notify = callbacksLoading->onDisconnected;
      break;
    case RoomState::E_Playing:
      if (callbacksPlaying) notify = callbacksPlaying->onDisconnected;
      break;
    case RoomState::A_Disconnected: break;
  }
  Disconnect();
  if (notify) notify();
}

// --- Matchmaking ---

void RoomManager::StartMatchmaking(const answer::MatchmakingParams& params, CallbacksMatchmaking callbacks) {
  state = RoomState::C_Matchmaking;
  callbacksMatchmaking = std::move(callbacks);
  levelStartRaised = false;
  rooms::RoomOptions options;
  options.maxPlayers = MAX_PLAYERS_PER_ROOM;
  options.cleanupCacheOnLeave = false;
  // Each parameter becomes both a value on the room and a key in lobbyProperties. A string
  // parameter with the id of an integer one replaces its value.
  for (const auto& p : params.intRoomParams) options.customProperties[p.id] = static_cast<int32_t>(p.value);
  for (const auto& p : params.stringRoomParams) options.customProperties[p.id] = p.value;
  for (const auto& p : params.intRoomParams) options.lobbyProperties.push_back(p.id);
  for (const auto& p : params.stringRoomParams) options.lobbyProperties.push_back(p.id);
  rooms::RoomLobby lobby{std::string(PRIMARY_PVP_LOBBY_ID), true};
  // After a refusal state stays C_Matchmaking and the callbacks are kept; leaving that state is up
  // to the caller.
  if (!service || !service->JoinRandomOrCreateRoom(lobby, params.sqlFilter, options))
    if (callbacksMatchmaking->onMatchmakingFailure)
      callbacksMatchmaking->onMatchmakingFailure("Failed to start matchmaking process");
}

void RoomManager::Debug_JoinDevRoom(CallbacksMatchmaking callbacks) {
  state = RoomState::C_Matchmaking;
  // A change of master during matchmaking goes untold in the dev room. Changes after the level
  // start use the loading and playing callbacks, which this does not touch.
  callbacks.onBecameMaster = nullptr;
  callbacksMatchmaking = std::move(callbacks);
  levelStartRaised = false;
  rooms::RoomOptions options;
  options.maxPlayers = MAX_PLAYERS_PER_ROOM;
  options.cleanupCacheOnLeave = false;
  if (!service || !service->JoinOrCreateRoom("DevRoom", options, {}))
    if (callbacksMatchmaking->onMatchmakingFailure)
      callbacksMatchmaking->onMatchmakingFailure("Failed to start matchmaking process");
}

void RoomManager::MatchmakingFailed(int16_t code, const std::string& message) {
  if (callbacksMatchmaking && callbacksMatchmaking->onMatchmakingFailure)
    callbacksMatchmaking->onMatchmakingFailure(fmt::format("{} - {}", code, message));
}

void RoomManager::RoomChanged() {
  if (callbacksMatchmaking && callbacksMatchmaking->onRoomChanged) callbacksMatchmaking->onRoomChanged(PlayerList());
}

void RoomManager::OnJoinedRoom() {
  if (callbacksMatchmaking && callbacksMatchmaking->onMatchmakingSuccess) {
    const auto* room = CurrentRoom();
    callbacksMatchmaking->onMatchmakingSuccess(room ? room->name : std::string());
  }
  RoomChanged();
  // A loaded mark from an earlier race would make UpdateLoadingState count this player as ready
  // before its level is loaded.
  ClearPlayerCustomProperties();
}

// OnLevelStartEvent empties callbacksMatchmaking, so leaving the room after the level start
// reports nothing here.
void RoomManager::OnLeftRoom() {
  if (callbacksMatchmaking && callbacksMatchmaking->onMatchmakingFailure)
    callbacksMatchmaking->onMatchmakingFailure("Left the room for unknown reason!");
}

void RoomManager::OnPlayerEnteredRoom(const rooms::RoomPlayer&) {
  RoomChanged();
  // During loading a newcomer raises the number of players the master waits for.
  UpdateLoadingState();
}

void RoomManager::Master_StartLevel(const std::string& levelName, const std::function<void(const std::string&)>& onFail,
                                    const SessionGhosts& ghosts) {
  if (!IsMultiplayerSession() || !service->IsMasterClient()) {
    if (onFail) onFail("Not master client");
    return;
  }
  // One level start per run: a full room reports more changes (the last join, then its properties).
  if (levelStartRaised || state != RoomState::C_Matchmaking) return;
  levelStartRaised = true;
  // The room is closed before its players are listed, because someone who joined after the seats
  // were dealt would have none.
  service->SetRoomOpen(false);
  std::vector<int32_t> actors;
  if (const auto* room = CurrentRoom())
    for (const auto& [actor, player] : room->players) actors.push_back(actor);
  auto data = RoomData_Matchmake::Create_Master(levelName, actors, ghosts, random);
  // The event goes to the master too: it enters loading through OnLevelStartEvent like the other
  // clients, not here.
  service->RaiseEvent(EVT_CODE_LOAD_LEVEL, {Blob(data)}, {rooms::EventTarget::All, false});
}

// --- Events ---

void RoomManager::OnEvent(uint8_t code, const std::vector<RoomValue>& payload, int32_t senderActor) {
  switch (code) {
    case EVT_CODE_LOAD_LEVEL: OnLevelStartEvent(payload, senderActor); break;
    case EVT_CODE_ALL_LOADED: OnAllLoadedEvent(payload, senderActor); break;
    case EVT_CODE_VISUALIZATION_INSTANTIATED: OnVisualizationEvent(payload, senderActor); break;
    default: break;
  }
}

void RoomManager::OnLevelStartEvent(const std::vector<RoomValue>& payload, int32_t senderActor) {
  // A start counts only during matchmaking and from the current master, so a repeated one finds
  // D_Loading and changes nothing.
  if (state != RoomState::C_Matchmaking || !IsMasterActor(senderActor) || !roomSessionData) {
    Log::Warning(Logs::NETWORK, "Level start from actor {} ignored", senderActor);
    return;
  }
  auto data = payload.empty() ? std::nullopt : Read<RoomData_Matchmake>(payload[0]);
  if (!data || !KnownTrack(data->levelName)) {
    Log::Warning(Logs::NETWORK, "Level start from actor {} does not read or names no known track", senderActor);
    return;
  }
  state = RoomState::D_Loading;
  const auto& matchMake = roomSessionData->matchMake.emplace(std::move(*data));
  // Moved out before the call, so the handler can change the member freely and later matchmaking
  // news finds no callbacks to run.
  auto callbacks = std::move(callbacksMatchmaking);
  callbacksMatchmaking.reset();
  if (callbacks && callbacks->onLevelStart) callbacks->onLevelStart(matchMake);
}

void RoomManager::OnAllLoadedEvent(const std::vector<RoomValue>& payload, int32_t senderActor) {
  // The state is not tested, because the master has already set E_Playing in UpdateLoadingState
  // when its own event comes back.
  if (!IsMasterActor(senderActor) || payload.size() < 2) {
    Log::Warning(Logs::NETWORK, "Start signal from actor {} ignored", senderActor);
    return;
  }
  const auto* count = std::get_if<int32_t>(&payload[0]);
  const auto* time = std::get_if<double>(&payload[1]);
  // get_if does not convert, so the sender must use exactly int32_t and double. A NaN or infinite
  // time is refused because it would spoil every time computed from it.
  if (!count || !time || !std::isfinite(*time)) return;
  // Taking the callbacks out makes onAllLoaded run once: a second signal finds them empty.
  auto callbacks = std::move(callbacksLoading);
  callbacksLoading.reset();
  state = RoomState::E_Playing;
  debugLines.clear();
  debugClearAt = -1;
  ShowDebugLines();
  if (callbacks && callbacks->onAllLoaded) callbacks->onAllLoaded(*count, *time);
}

void RoomManager::OnVisualizationEvent(const std::vector<RoomValue>& payload, int32_t senderActor) {
  if (!roomSessionData || payload.empty()) return;
  auto data = Read<RoomData_Visualization>(payload[0]);
  if (!data) return;
  // A client announces only its own racers, each once.
  auto& session = *roomSessionData;
  // The map also holds the local player's id once RaiseVisualizationInstantiatedEvent has
  // registered it. remoteVisuals does not, so this is what stops a peer from announcing a racer
  // under that id. In the condition below, value_or lets a sender without an id choose one; after
  // that only the same id passes.
  bool claimedElsewhere = std::any_of(session.actorNumberToPlayerIdMap.begin(), session.actorNumberToPlayerIdMap.end(),
                                      [&](const auto& e) { return e.first != senderActor && e.second == data->playerId; });
  // Only the master drives bots, so only the master announces them.
  if (data->ownerNumber != senderActor || session.FindRemoteVisuals(data->playerId) || claimedElsewhere ||
      (data->isAI && !IsMasterActor(senderActor)) ||
      (!data->isAI && session.FindPlayerId(senderActor).value_or(data->playerId) != data->playerId)) {
    Log::Warning(Logs::NETWORK, "Racer announcement of actor {} for '{}' ignored", senderActor, data->playerId);
    return;
  }
  // The view must be one of the sender's own, and no other racer's: a stream bound to it would
  // otherwise be taken from the car it drives.
  auto viewOwner = service ? service->ViewOwner(data->roomViewId) : std::nullopt;
  // remoteVisuals knows views that were announced but may have no car yet, and views knows the
  // streams bound so far, so both are searched. An entry whose stream is gone does not count as
  // taken.
  bool viewTaken = std::any_of(session.remoteVisuals.begin(), session.remoteVisuals.end(),
                               [&](const auto& v) { return v.roomViewId == data->roomViewId; });
  if (auto it = views.find(data->roomViewId); it != views.end() && it->second) viewTaken = true;
  // An empty viewOwner never equals senderActor, so a view without a known owner is refused as
  // well.
  if (data->roomViewId == 0 || viewOwner != senderActor || viewTaken || !SeatFits(*data, senderActor)) {
    Log::Warning(Logs::NETWORK, "Racer announcement of actor {} for '{}' on view {} seat {} ignored", senderActor,
                 data->playerId, data->roomViewId, data->startPosition);
    return;
  }
  // Bots are not registered: the map holds one id per actor, and that is the player's own.
  if (!data->isAI) session.RegisterPlayer(data->ownerNumber, data->playerId);
  // The name is read before the next line moves data away.
  Debug_PushMessage("Received visualization data from " + data->playerState.PlayerName());
  session.remoteVisuals.push_back(std::move(*data));
}

bool RoomManager::SeatFits(const RoomData_Visualization& data, int32_t senderActor) const {
  const auto* match = roomSessionData && roomSessionData->matchMake ? &*roomSessionData->matchMake : nullptr;
  // Without a level start there are no seats to compare with, so the announcement passes.
  if (!match) return true;
  if (!data.isAI) {
    // A player races on the seat the level start gave its actor.
    const auto* seat = match->FindPlayer(senderActor);
    // An actor without a seat in the level start is refused here too.
    return seat && seat->startingPosition == data.startPosition;
  }
  // A bot takes a free seat: no room player's, no other racer's.
  if (data.startPosition < 1 || data.startPosition > RoomData_Matchmake::MAX_POSITIONS) return false;
  bool playerSeat = std::any_of(match->playerDatas.begin(), match->playerDatas.end(),
                                [&](const auto& e) { return e.second.startingPosition == data.startPosition; });
  // With players on seats 1 and 3 and an announced bot on 2, only seat 4 is left for another bot.
  bool botSeat = std::any_of(roomSessionData->remoteVisuals.begin(), roomSessionData->remoteVisuals.end(),
                             [&](const auto& v) { return v.isAI && v.startPosition == data.startPosition; });
  return !playerSeat && !botSeat;
}

void RoomManager::RaiseVisualizationInstantiatedEvent(const RoomData_Visualization& data) {
  if (!roomSessionData) roomSessionData = std::make_unique<RoomSessionData>();
  // The event goes to the others only, so OnVisualizationEvent does not register the local player.
  // Without this entry OnPlayerPropertiesUpdate would find no owner for the local player's finish
  // and ignore it.
  if (!data.isAI) roomSessionData->RegisterPlayer(data.ownerNumber, data.playerId);
  Debug_PushMessage("Sending " + data.playerState.PlayerName() + " visualization data");
  if (service) service->RaiseEvent(EVT_CODE_VISUALIZATION_INSTANTIATED, {Blob(data)}, {rooms::EventTarget::Others, true});
}

// --- Car streams ---

int32_t RoomManager::AllocateViewId() { return IsMultiplayerSession() ? service->AllocateViewId() : 0; }

void RoomManager::BindView(int32_t viewId, Ref<CarRoomStream> stream) {
  // Entries whose stream is gone are swept out here, which keeps the map from growing with cars
  // that no longer exist.
  std::erase_if(views, [](const auto& entry) { return !entry.second; });
  // View id 0 means no view: AllocateViewId returns it without a connection, and Send ignores it.
  if (!stream || viewId == 0) return;
  // A view carries one car's states; a second car never takes it from the first.
  if (auto it = views.find(viewId); it != views.end() && it->second && it->second != stream) {
    Log::Warning(Logs::NETWORK, "View {} is bound to another car; binding refused", viewId);
    return;
  }
  views[viewId] = stream;
  stream->Bind(this, viewId);
}

void RoomManager::Send(int32_t viewId, uint8_t typeCode, ByteView payload, double) {
  if (!IsMultiplayerSession() || viewId == 0) return;
  // The service stamps the send time itself; the type code leads the bytes.
  std::vector<uint8_t> bytes;
  // A payload of 10 bytes travels as 11, the type code first; OnViewStream splits them again.
  bytes.reserve(payload.size() + 1);
  bytes.push_back(typeCode);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  service->SendViewStream(viewId, bytes);
}

void RoomManager::OnViewStream(int32_t viewId, int32_t, double sentTime, std::span<const uint8_t> bytes) {
  auto it = views.find(viewId);
  // States for a view without a live stream are dropped. Empty bytes must be refused because
  // bytes[0] and size() - 1 below need at least the type code.
  if (it == views.end() || !it->second || bytes.empty() || !std::isfinite(sentTime)) return;
  it->second->OnReceived(bytes[0], ByteView(bytes.data() + 1, bytes.size() - 1), sentTime);
}

// --- Loading and racing ---

void RoomManager::ReportLevelLoaded(CallbacksLoading loading, CallbacksPlaying playing) {
  if (!IsMultiplayerSession() || state == RoomState::A_Disconnected) {
    // The room went between the level start and now: the race must not wait for it.
    Disconnect();
    if (loading.onDisconnected) loading.onDisconnected();
    return;
  }
  callbacksLoading = std::move(loading);
  callbacksPlaying = std::move(playing);
  // From here on OnPlayerLeftRoom and OnMasterClientSwitched tell their news directly instead of
  // storing it for this method.
  levelLoadedReported = true;
  Debug_PushMessage("Report level loaded");
  auto left = std::move(leftBeforeLoaded);
  leftBeforeLoaded.clear();
  // callbacksLoading is tested again for each player because a handler may call Disconnect, which
  // resets it.
  for (const auto& playerId : left)
    if (callbacksLoading && callbacksLoading->onPlayerLeft) callbacksLoading->onPlayerLeft(playerId);
  // The new master takes over the racers nobody drives any more, once it has them.
  if (std::exchange(masterBeforeLoaded, false) && IsMasterClient() && callbacksLoading && callbacksLoading->onBecameMaster)
    callbacksLoading->onBecameMaster();
  // Written last, so the stored departures and the master role are dealt with before this client
  // counts as ready and the race can start.
  WriteCustomPlayerProperty(PLAYER_PROP_LEVEL_LOADED, true);
}

void RoomManager::ReportPlayerFinished(const std::string& playerId, bool isLocalPlayer, bool isLocalAI, float raceTime,
                                       int32_t totalStars) {
  RoomData_Result result{playerId, totalStars, raceTime};
  // Other racers are not written: the client that drives them reports their finish. A player's
  // result goes to its own properties and a bot's to the room's, where only the master may write
  // it.
  if (isLocalPlayer) WriteCustomPlayerProperty(PLAYER_PROP_LEVEL_FINISHED, Blob(result));
  else if (isLocalAI) Master_WriteCustomRoomProperty(ROOM_PROP_BOT_FINISHED, Blob(result));
}

void RoomManager::UpdateLoadingState() {
  if (state != RoomState::D_Loading) return;
  const auto* room = CurrentRoom();
  if (!room) return;
  int32_t loaded = 0;
  for (const auto& [actor, player] : room->players) {
    RoomValue value;
    if (TryReadCustomPlayerProperty(player, PLAYER_PROP_LEVEL_LOADED, value) && IsTrue(value)) ++loaded;
  }
  // In a room for 4 with 3 players present and 2 of them loaded, the display gets 2 + (4 - 3) = 3.
  // The start below compares loaded with present, so empty seats do not hold up the race.
  auto present = static_cast<int32_t>(room->players.size());
  // Seats of players who left count as ready.
  if (auto* hud = RaceHud::Current()) hud->SetReadyPlayers(loaded + (room->maxPlayers - present));
  if (service->IsMasterClient() && loaded == present) {
    Debug_PushMessage("Sending race start event");
    // Set before the event goes out, so that further property updates return at the top and the
    // start is not raised twice.
    state = RoomState::E_Playing;
    service->RaiseEvent(EVT_CODE_ALL_LOADED, {present, service->ServerTime()}, {rooms::EventTarget::All, false});
  }
}

void RoomManager::OnPlayerPropertiesUpdate(const rooms::RoomPlayer& target, const rooms::RoomProperties& changed,
                                           int32_t senderActor) {
  if (state == RoomState::C_Matchmaking) RoomChanged();
  // state is read afresh on each of these lines, because a callback run by RoomChanged may change
  // it and UpdateLoadingState may set E_Playing.
  if (state == RoomState::D_Loading) UpdateLoadingState();
  if (state != RoomState::E_Playing) return;
  auto it = changed.find(std::string(PLAYER_PROP_LEVEL_FINISHED));
  if (it == changed.end()) return;
  auto result = Read<RoomData_Result>(it->second);
  if (!result) return;
  // A player reports only the racer it drives itself.
  auto owner = roomSessionData ? roomSessionData->FindPlayerId(target.actorNumber) : std::nullopt;
  // An actor without a registered id has announced no racer of its own, so its finish is refused
  // too.
  if (target.actorNumber != senderActor || !owner || *owner != result->playerId) {
    Log::Warning(Logs::NETWORK, "Finish of '{}' written by actor {} ignored", result->playerId, senderActor);
    return;
  }
  if (callbacksPlaying && callbacksPlaying->onCarFinished) callbacksPlaying->onCarFinished(*result);
}

void RoomManager::OnRoomPropertiesUpdate(const rooms::RoomProperties& changed, int32_t senderActor) {
  auto it = changed.find(std::string(ROOM_PROP_BOT_FINISHED));
  if (it == changed.end()) return;
  auto result = Read<RoomData_Result>(it->second);
  if (!result) return;
  if (!IsMasterActor(senderActor)) {
    Log::Warning(Logs::NETWORK, "Bot finish written by actor {} ignored", senderActor);
    return;
  }
  // callbacksPlaying is set in ReportLevelLoaded; a bot's finish that arrives earlier is dropped.
  if (callbacksPlaying && callbacksPlaying->onCarFinished) callbacksPlaying->onCarFinished(*result);
}

void RoomManager::OnPlayerLeftRoom(const rooms::RoomPlayer& player) {
  // playerId is a copy and stays good throughout, but visuals points into remoteVisuals, so it is
  // used only for the message, before callbacks or ClearPlayer can change that list.
  auto playerId = roomSessionData ? roomSessionData->FindPlayerId(player.actorNumber) : std::nullopt;
  const auto* visuals = playerId ? roomSessionData->FindRemoteVisuals(*playerId) : nullptr;
  Debug_PushMessage("Player '" + (visuals ? visuals->playerState.PlayerName() : std::string("<unknown>")) +
                    "' left the room");
  switch (state) {
    case RoomState::E_Playing:
      if (playerId && callbacksPlaying && callbacksPlaying->onPlayerLeft) callbacksPlaying->onPlayerLeft(*playerId);
      break;
    case RoomState::D_Loading:
      // Without a known id the player has announced no racer, so there is nothing to report as
      // gone.
      if (playerId) {
        if (callbacksLoading && callbacksLoading->onPlayerLeft) callbacksLoading->onPlayerLeft(*playerId);
        else if (!levelLoadedReported) leftBeforeLoaded.push_back(*playerId);  // told at ReportLevelLoaded
      }
      // With one player fewer, everyone still present may be loaded, so the master checks again
      // whether the race can start.
      UpdateLoadingState();
      break;
    case RoomState::C_Matchmaking: RoomChanged(); break;
    default: break;
  }
  // This comes last because the callbacks above may still look up the player's id, seat or racer.
  if (roomSessionData) roomSessionData->ClearPlayer(player.actorNumber);
}

void RoomManager::OnMasterClientSwitched(const rooms::RoomPlayer& newMaster) {
  if (newMaster.actorNumber != ActorNumber()) return;
  std::function<void()> notify;
  // At most one branch applies. Between the level start and ReportLevelLoaded callbacksLoading is
  // empty, so the news falls through to the last branch and is kept in masterBeforeLoaded.
  if (state == RoomState::E_Playing && callbacksPlaying) notify = callbacksPlaying->onBecameMaster;
  else if (state == RoomState::D_Loading && callbacksLoading) notify = callbacksLoading->onBecameMaster;
  else if (state == RoomState::C_Matchmaking && callbacksMatchmaking) notify = callbacksMatchmaking->onBecameMaster;
  else if (state == RoomState::D_Loading && !levelLoadedReported) masterBeforeLoaded = true;  // told at ReportLevelLoaded
  // notify is a copy, so the handler can reset the callback set it came from while it runs.
  if (notify) notify();
  Debug_PushMessage("Now I am the master");
}

// --- Properties and clock ---

float RoomManager::GetReliableTimeDelta(double previousTime, double time) {
  // The clock starts again at 0 after ROOM_MAGIC_TIME_WRAP, so a gap of more than a quarter of
  // that range is taken as a wrap. With W for the range, going from W - 1 to 2 gives (W - (W - 1))
  // + 2 = 3, where plain subtraction would give 3 - W. Smaller gaps keep their sign, so an earlier
  // time gives a negative result.
  constexpr double QUARTER = ROOM_MAGIC_TIME_WRAP / 4.0;
  if (std::abs(time - previousTime) > QUARTER)
    return static_cast<float>((ROOM_MAGIC_TIME_WRAP - std::max(previousTime, time)) + std::min(previousTime, time));
  return static_cast<float>(time - previousTime);
}

bool RoomManager::TryReadCustomPlayerProperty(const rooms::RoomPlayer& player, std::string_view key, RoomValue& value) {
  auto it = player.properties.find(std::string(key));
  // monostate is what ClearPlayerCustomProperties writes to clear a property, so it counts as
  // absent; value is then left untouched.
  if (it == player.properties.end() || std::holds_alternative<std::monostate>(it->second)) return false;
  value = it->second;
  return true;
}

void RoomManager::WriteCustomPlayerProperty(std::string_view key, RoomValue value) {
  if (service) service->SetLocalPlayerProperties({{std::string(key), std::move(value)}});
}

void RoomManager::Master_WriteCustomRoomProperty(std::string_view key, RoomValue value) {
  // The role is checked at the time of writing, so a client that is no longer master writes
  // nothing.
  if (service && service->IsMasterClient()) service->SetRoomProperties({{std::string(key), std::move(value)}});
}

void RoomManager::ClearPlayerCustomProperties() {
  if (service)
    service->SetLocalPlayerProperties({{std::string(PLAYER_PROP_LEVEL_LOADED), std::monostate{}},
                                       {std::string(PLAYER_PROP_LEVEL_FINISHED), std::monostate{}}});
}

// --- Development overlay ---

void RoomManager::Debug_PushMessage(const std::string& message) {
  if (PlatformHelper::DisableDev() || !IsMultiplayerSession()) return;
  // A new message cancels a pending clear. Before the race is under way the lines therefore stay
  // until OnAllLoadedEvent or Awake empties them.
  debugClearAt = -1;
  debugLines.push_back(message);
  // Each call adds one line, so dropping the oldest keeps the list within DEBUG_MAX_LINES, which
  // is also the number of labels.
  if (debugLines.size() > DEBUG_MAX_LINES) debugLines.erase(debugLines.begin());
  ShowDebugLines();
  Log::Info(Logs::NETWORK, "Room: {}", message);
  // Once the race is past its start wait, the lines go after a while.
  if (GameSession::HasInstance() && GameSession::Instance()->SessionState() > GameSession::State::WaitToStart)
    Debug_ClearMessage(DEBUG_CLEAR_DELAY);
}

// The moment is kept in real time, the same clock Update compares it with; a later call replaces
// the earlier moment.
void RoomManager::Debug_ClearMessage(float delay) { debugClearAt = static_cast<float>(Time::Realtime()) + delay; }

}  // namespace dravik
