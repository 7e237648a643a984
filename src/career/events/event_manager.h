// The one owner of what the game knows about timed events: it fetches the event list and the player's
// per-event states, watches the clock once a second for changes of each event's state, active phase
// and claimability, and tells the screens registered for an event whenever one of these changes or
// the player's state is refreshed. It also starts an event race: it checks the car, locks its state,
// fetches the phase's ghost opponents and hands everything to the race session.
// It lives for the whole run, so a screen opened after a race finds the events already known.
//
//   EventManager::Require().RegisterEventHandler(eventId, Bind(&EventPage::OnEventRefresh));
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/event_enums.h"
#include "data/events/event_definition.h"
#include "data/events/event_player_state.h"
#include "data/identity/locked_car_state.h"
#include "engine/core/callback.h"
#include "engine/core/task.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class RefreshHandler;
struct PlayerIdentity;

class EventManager final : public Singleton<EventManager> {
 public:
  static constexpr double SCAN_INTERVAL = 1.0;  // real seconds between state scans

  using EventRefreshHandler = Callback<EventState, const DataEventPlayerState*, const DataEventPhase*>;
  using EventsReceived = std::function<void(const std::vector<DataEvent>*)>;
  using Result = std::function<void(bool)>;

  // The last state the scan saw for one event.
  class LatestData {
   public:
    EventState CurrentState() const { return currentState; }
    const std::optional<DataEventPhase>& CurrentPhase() const { return currentPhase; }
    bool PhaseClaimable() const { return phaseClaimable; }
    // Stores the values and reports true when the state, the phase id or the claimability changed.
    bool ShouldRefreshState(EventState state, const DataEventPhase* phase, bool claimable);

   private:
    EventState currentState = EventState::Undefined;
    std::optional<DataEventPhase> currentPhase;
    bool phaseClaimable = false;
  };

  // The fetched list; none until the first successful fetch.
  const std::vector<DataEvent>* CurrentEvents() const { return currentEvents ? &*currentEvents : nullptr; }
  std::map<std::string, std::string>& EventCarSelection() { return eventCarSelection; }

  // Stops a fetch in progress and starts a new one; onEventsReceived gets the list, or none on failure.
  void GetEvents(EventsReceived onEventsReceived);
  const DataEvent* GetEvent(std::string_view id) const;
  const DataEventPlayerState* GetEventPlayerState(std::string_view eventId) const;
  const LatestData* GetLatestData(std::string_view eventId) const;

  // Adds the handler for the event and delivers the event's latest data to all of its handlers at once.
  void RegisterEventHandler(const std::string& eventId, EventRefreshHandler handler);
  // Removes one bound method of a screen; safe without a manager.
  template <class C, class R, class... A>
  static void UnregisterEventHandler(const std::string& eventId, C* owner, R (C::*method)(A...)) {
    if (!HasInstance()) return;
    auto& handlers = Instance()->refreshHandlers;
    if (auto it = handlers.find(eventId); it != handlers.end()) it->second.Remove(owner, method);
  }

  // Starts a race of the phase with the car on the track; onResult(false) whenever it does not start,
  // else the session's own answer.
  void StartRace(const std::string& carId, const DataEventTrackParameters* trackParams, const DataEvent& dataEvent,
                 const DataEventPhase& phase, Result onResult);

  // The state scan at a server time; the clock runs it once a second.
  void RefreshEventStates(ServerTime now);
  // The player's states from a refreshed identity; delivers to each of their events.
  void OnIdentityRefresh(const PlayerIdentity* identity);
  // Replaces the known events and states, as a fetch does (without the server).
  void SetData(std::vector<DataEvent> events, std::vector<DataEventPlayerState> states);

  void Update() override;

 private:
  Task task_GetEvents(EventsReceived onEventsReceived);
  Task task_StartRace(DataEventTrackParameters trackParams, DataEvent dataEvent, DataEventPhase phase,
                      LockedCarState carState, Result onResult);
  void RefreshEventData(const std::string& eventId);

  std::map<std::string, std::string> eventCarSelection;
  std::map<std::string, Event<EventState, const DataEventPlayerState*, const DataEventPhase*>> refreshHandlers;
  std::optional<std::vector<DataEvent>> currentEvents;
  std::optional<std::vector<DataEventPlayerState>> playerStates;
  std::map<std::string, LatestData> latestStates;
  TaskHandle eventRoutine;
  TaskHandle raceRoutine;
  double refreshTime = 0;
  Ref<RefreshHandler> refreshHandler;
};

}  // namespace dravik
