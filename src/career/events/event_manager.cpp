/*
 * Keeps the list of events and the player's progress in them, tells screens when an event changes
 * and starts event races. task_GetEvents fetches both lists, and OnIdentityRefresh later renews
 * the player's part. RefreshEventStates, run after a fetch and periodically from Update, compares
 * the events with latestStates and has RefreshEventData pass changes to the handlers. StartRace
 * checks car and track at once; task_StartRace then waits for ghosts, sets their looks and hands
 * over to SessionManager. Handlers may call back into this class, so loops that call them work on
 * copies.
 */
#include "career/events/event_manager.h"

#include <utility>

#include "data/api/answers/event.h"
#include "data/identity/npc_visuals.h"
#include "data/player/player_identity.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "race/ghosts/ghosts_manager.h"
#include "race/session/session_manager.h"
#include "toolbox/core/logs.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/text/random_name.h"

namespace dravik {
namespace {

ServerTime Now() {
  if (!ConnectionManager::HasInstance()) return std::nullopt;
  return ConnectionManager::Instance()->ServerBackedTimestamp();
}

const ServerStaticData* StaticData() {
  if (!LoginManager::HasInstance()) return nullptr;
  auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() ? &data : nullptr;
}

}  // namespace

// Stores what it compares, so a second call with the same arguments returns false. Phases match by
// id alone, and two missing phases count as the same. If only claimable turns from false to true,
// the result is true once.
bool EventManager::LatestData::ShouldRefreshState(EventState state, const DataEventPhase* phase, bool claimable) {
  bool samePhase = (!phase && !currentPhase) || (phase && currentPhase && phase->id == currentPhase->id);
  if (state == currentState && samePhase && claimable == phaseClaimable) return false;
  currentState = state;
  currentPhase = phase ? std::optional(*phase) : std::nullopt;
  phaseClaimable = claimable;
  return true;
}

void EventManager::GetEvents(EventsReceived onEventsReceived) {
  // Only one fetch runs at a time; a new call stops the one still waiting, whose callback then
  // gets no answer.
  eventRoutine.Stop();
  eventRoutine = StartTask(task_GetEvents(std::move(onEventsReceived)));
}

Task EventManager::task_GetEvents(EventsReceived onEventsReceived) {
  co_await Until([] {
    return ConnectionManager::HasInstance() && ConnectionManager::Instance()->IsModeSelected() &&
           ConnectionManager::TimeReady();
  });
  ServerQuery<answer::GetEvents> events(
      [](auto ok, auto fail) { ServerAPI::API_EventGet(std::move(ok), std::move(fail)); });
  co_await Until([&] { return events.IsDone(); });
  const auto& eventsAnswer = events.Data();
  if (events.IsError() || !eventsAnswer) {
    if (onEventsReceived) onEventsReceived(nullptr);
    co_return;
  }
  // Kept even if the identity query below fails: the callback then gets null, but Update goes on
  // scanning the new list with the player states held before.
  currentEvents = eventsAnswer->events;
  ServerQuery<PlayerIdentity> identity(
      [](auto ok, auto fail) { ServerAPI::API_GetIdentity(Priority::Minor, std::move(ok), std::move(fail)); });
  co_await Until([&] { return identity.IsDone(); });
  const auto& player = identity.Data();
  if (identity.IsError() || !player) {
    if (onEventsReceived) onEventsReceived(nullptr);
    co_return;
  }
  playerStates = player->eventStates;
  // The scan comes before the callback, so GetLatestData already matches the new lists when the
  // caller hears of them.
  RefreshEventStates(Now());
  if (onEventsReceived) onEventsReceived(CurrentEvents());
  // The former handler has to go first, or an identity update would reach OnIdentityRefresh
  // through both.
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&EventManager::OnIdentityRefresh), {},
                                                          Priority::Minor);
}

void EventManager::SetData(std::vector<DataEvent> events, std::vector<DataEventPlayerState> states) {
  currentEvents = std::move(events);
  playerStates = std::move(states);
}

const DataEvent* EventManager::GetEvent(std::string_view id) const {
  if (!currentEvents) return nullptr;
  for (auto& event : *currentEvents)
    if (event.id == id) return &event;
  return nullptr;
}

// The pointer leads into playerStates, which a fetch, SetData or OnIdentityRefresh replaces, so
// look it up again after a wait or a callback.
const DataEventPlayerState* EventManager::GetEventPlayerState(std::string_view eventId) const {
  if (!playerStates) return nullptr;
  for (auto& state : *playerStates)
    if (state.id == eventId) return &state;
  return nullptr;
}

const EventManager::LatestData* EventManager::GetLatestData(std::string_view eventId) const {
  auto it = latestStates.find(std::string(eventId));
  return it == latestStates.end() ? nullptr : &it->second;
}

void EventManager::RegisterEventHandler(const std::string& eventId, EventRefreshHandler handler) {
  refreshHandlers[eventId].Add(std::move(handler));
  // Gives a new screen the current state without waiting for a change; handlers registered earlier
  // for the same event are called again as well.
  RefreshEventData(eventId);
}

void EventManager::Update() {
  if (!currentEvents || currentEvents->empty()) return;
  double now = Time::Realtime();
  if (now - refreshTime <= SCAN_INTERVAL) return;
  refreshTime = now;
  RefreshEventStates(Now());
}

void EventManager::RefreshEventStates(ServerTime now) {
  // Events gone from the list first: their screens hear Undefined once.
  std::vector<std::string> removed;
  for (auto& [id, latest] : latestStates)
    if (!GetEvent(id)) removed.push_back(id);
  for (auto& id : removed) {
    // With the entry gone, RefreshEventData takes its Undefined branch, and the next scan no
    // longer finds the id.
    latestStates.erase(id);
    RefreshEventData(id);
  }
  if (!currentEvents) return;
  // The list is copied: a screen's callback may fetch again and replace it.
  auto events = *currentEvents;
  for (auto& event : events) {
    // Looked up anew on each turn, because a handler called on an earlier one may have replaced
    // playerStates.
    auto* playerState = GetEventPlayerState(event.id);
    auto state = event.GetEventState(now, playerState);
    const DataEventPhase* phase = nullptr;
    bool claimable = false;
    if (state != EventState::Undefined) {
      phase = event.GetActivePhase(now, playerState);
      if (phase) claimable = phase->CanBeClaimed(event.parameters.PhaseClaimType(), now, playerState);
    }
    // The new values are stored before the handlers run, and RefreshEventData reads them from
    // there. An event seen for the first time gets its entry here.
    if (latestStates[event.id].ShouldRefreshState(state, phase, claimable)) RefreshEventData(event.id);
  }
}

void EventManager::RefreshEventData(const std::string& eventId) {
  auto it = refreshHandlers.find(eventId);
  if (it == refreshHandlers.end() || it->second.Count() == 0) return;
  auto* playerState = GetEventPlayerState(eventId);
  auto latest = latestStates.find(eventId);
  if (latest == latestStates.end()) {
    it->second.Invoke(EventState::Undefined, playerState, nullptr);
    return;
  }
  // Copies: a callback may run a scan that replaces the stored values.
  auto state = latest->second.CurrentState();
  auto phase = latest->second.CurrentPhase();
  // The phase passed points to a local copy, so a handler that needs it later must copy it.
  it->second.Invoke(state, playerState, phase ? &*phase : nullptr);
}

// The stored state and phase go out with the new player state; the next scan corrects them if the new
// state moved them.
void EventManager::OnIdentityRefresh(const PlayerIdentity* identity) {
  if (!identity) return;
  playerStates = identity->eventStates;
  // The ids are collected first because a handler may replace playerStates while the loop below
  // runs.
  std::vector<std::string> ids;
  for (auto& state : *playerStates) ids.push_back(state.id);
  for (auto& id : ids) RefreshEventData(id);
}

void EventManager::StartRace(const std::string& carId, const DataEventTrackParameters* trackParams,
                             const DataEvent& dataEvent, const DataEventPhase& phase, Result onResult) {
  // Every refusal goes through here, before a race already being prepared is stopped, so a refused
  // request leaves that one running.
  auto refuse = [&] {
    if (onResult) onResult(false);
  };
  auto* data = StaticData();
  auto* identity = TryGetCache<PlayerIdentity>();
  if (!data || !identity) return refuse();
  auto& blob = data->Blob();
  auto* config = blob.GetDataWithID<DataCarConfig>(carId);
  if (!config) return refuse();
  auto* carParams = dataEvent.parameters.GetCarParams(phase.id);
  if (carParams && !carParams->IsAvailable(carId, *identity)) return refuse();
  if (!trackParams || trackParams->trackId.empty()) return refuse();

  // Three cases: with fixed stats the car races in its minimum state and fuel is not looked at; an
  // owned car brings its own state and, if the event requires it, needs fuel above 0; a car not
  // owned gets the minimum state without a fuel check.
  std::optional<LockedCarState> carState;
  if (carParams && carParams->useFixedStats) {
    carState = LockedCarState::Create_WithCarState(blob, DataCarState::Create_DummyMinState(*config), nullptr);
  } else {
    auto* owned = identity->FindCarState(carId);
    auto state = owned ? *owned : DataCarState::Create_DummyMinState(*config);
    if (owned && dataEvent.parameters.ticketParams.requireFuel && owned->fuel.GetCurrentValue(Now()) <= 0) {
      if (PageManager::HasInstance()) PageManager::Require().Push(PageIds::Overlay::NO_FUEL, carId);
      return refuse();
    }
    carState = LockedCarState::Create_WithCarState(blob, state, identity);
  }
  if (!carState) return refuse();
  raceRoutine.Stop();
  raceRoutine = StartTask(task_StartRace(*trackParams, dataEvent, phase, std::move(*carState), std::move(onResult)));
}

// Takes its data by value: it waits for ghosts, and the lists that the references given to
// StartRace may lead into can be replaced meanwhile.
Task EventManager::task_StartRace(DataEventTrackParameters trackParams, DataEvent dataEvent, DataEventPhase phase,
                                  LockedCarState carState, Result onResult) {
  auto fail = [&] {
    if (onResult) onResult(false);
  };
  auto* raceParams = dataEvent.parameters.GetRaceParams(phase.id);
  auto* identity = TryGetCache<PlayerIdentity>();
  if (!raceParams || raceParams->startingPositions.empty() || !identity || !GhostsManager::HasInstance() ||
      !SessionManager::HasInstance()) {
    fail();
    co_return;
  }
  auto& ghostsManager = GhostsManager::Require();
  ghostsManager.ClearData();
  std::vector<int32_t> startPositions = raceParams->startingPositions;
  // The first position gets no ghost: 4, 1, 2, 3 asks for ghosts at 1, 2 and 3. The emptiness
  // check above keeps begin() + 1 within the vector.
  std::vector<int32_t> ghostPositions(startPositions.begin() + 1, startPositions.end());
  request::GhostQuery query;
  query.carId = carState.CarId();
  query.gameMode = GameMode::Event;
  query.startPosition = ghostPositions;
  query.trackId = trackParams.trackId;
  query.targetRaceTime = 0;
  query.phaseId = phase.id;
  ghostsManager.QueryGhosts(Priority::Major, query, ghostPositions,
                            {InvalidDetails(identity->publicId, identity->PlayerName({}))});
  // The manager may be destroyed during the wait, so HasInstance is tested before the reference is
  // touched, here and below.
  co_await Until([&] { return !GhostsManager::HasInstance() || ghostsManager.GhostsReady() || ghostsManager.IsError(); });
  if (!GhostsManager::HasInstance() || !ghostsManager.GhostsReady()) {
    if (GhostsManager::HasInstance() && ghostsManager.Unreadable()) GhostsManager::ShowUnreadableNotice();
    fail();
    co_return;
  }
  auto ghosts = ghostsManager.GetGhosts(ghostPositions, GhostData::Sorting::Time, {});

  auto& params = dataEvent.parameters;
  auto& random = World::Get().Rng();
  if (params.OverrideCarVisuals() || params.RandomizeNames()) {
    auto* carParams = params.GetCarParams(phase.id);
    for (auto& ghost : ghosts) {
      VisualOverride look;
      if (params.OverrideCarVisuals() && carParams && !carParams->Cars().empty()) {
        auto& cars = carParams->Cars();
        look.carId = cars[static_cast<size_t>(random.Range(0, static_cast<int>(cars.size())))].id;
      }
      if (params.RandomizeNames()) look.playerName = RandomName::Get();
      ghost->SetVisualOverride(std::move(look));
    }
  }
  auto* npcs = DataManager::NpcDatabase();
  auto* data = StaticData();
  // The first NPC id goes to the first ghost and so on until either list ends: two ids and five
  // ghosts change ghosts 0 and 1. An id without an NPC leaves its ghost as it was.
  for (size_t i = 0; npcs && data && i < trackParams.npcIds.size() && i < ghosts.size(); ++i)
    if (auto* npc = npcs->GetItem(trackParams.npcIds[i]))
      ghosts[i]->SetVisualOverride(GetVisualOverride(*npc, data->Blob().clothing, random));

  // Read only after the wait, so the level number comes from the newest player state; without one
  // it is -1.
  auto* playerState = GetEventPlayerState(dataEvent.id);
  int32_t levelNumber =
      playerState ? playerState->ReadCustomInteger(std::string(DataEventCustomKeys::LEVEL_NUMBER)) : -1;
  SessionGhosts sessionGhosts(ghosts.begin(), ghosts.end());
  EventInfo info{dataEvent, phase.id, levelNumber};
  SessionManager::Require().InitializeEventSession(startPositions, trackParams.trackId, std::move(info),
                                                   std::move(carState), nullptr, std::move(sessionGhosts),
                                                   std::move(onResult));
}

}  // namespace dravik
