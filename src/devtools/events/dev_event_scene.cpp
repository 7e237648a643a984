/*
 * Lists the events that have a running phase and starts a race in the one that is clicked. One
 * task takes the screen through its stages: it waits for login and the event manager, fetches the
 * player, then asks for the events and turns them into buttons. A click carries only the event id,
 * so event, phase, player and car are all looked up afresh at that moment. Server answers can
 * arrive after the menu is gone, so their callbacks hold a Ref to it and test that first.
 */
#include "devtools/events/dev_event_scene.h"

#include <fmt/format.h>

#include "career/events/event_manager.h"
#include "data/player/player_identity.h"
#include "devtools/common/dev_card.h"
#include "engine/render/camera.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "toolbox/core/scenes.h"
#include "toolbox/fade/full_screen_fader.h"

namespace dravik::devtools {
namespace {

// Without a connection manager there is no time at all, not the device's clock; the empty value is
// passed on to GetOngoingPhase.
ServerTime Now() {
  if (!ConnectionManager::HasInstance()) return std::nullopt;
  return ConnectionManager::Instance()->ServerBackedTimestamp();
}

// The car an event race runs in: the selected one where the phase allows it, else the first car
// of the phase's list that the player may take.
std::optional<std::string> EventCar(const DataEvent& event, const DataEventPhase& phase, const PlayerIdentity& identity) {
  auto* carParams = event.parameters.GetCarParams(phase.id);
  // A phase without car parameters sets no limit, so the selected car is taken. An empty selection
  // then gives no car instead of an empty id.
  if (!carParams || carParams->IsAvailable(identity.selectedCarID, identity)) {
    if (identity.selectedCarID.empty()) return std::nullopt;
    return identity.selectedCarID;
  }
  // List order decides: with cars A, B and C of which the player may take B and C, the result is
  // B.
  for (auto& car : carParams->Cars())
    if (carParams->IsAvailable(car.id, identity)) return car.id;
  return std::nullopt;
}


class DevEventMenu : public Component {
 public:
  void Awake() override { Build(); }
  // The task writes to the status line at once, so it starts only after Awake has built the card.
  void Start() override { StartTask(task_Fetch()); }

 private:
  void Build() {
    using namespace theme;
    auto card = DevCard(ui::Node(OwnerRef()), "Development events");
    infoText = DevLine(card, "Status");
    list = card.Column("Events", {.gap = GAP, .stretch = true}).Obj();
    auto leave = QuietButton(card, "Leave", "", Bind([] { FullScreenFader::TransitionToScene(std::string(Scenes::START_MENU)); }));
    if (auto text = leave->Owner().GetInChildren<ui::Text>()) text->SetText("Leave");
  }

  Task task_Fetch() {
    Say("Connecting...");
    co_await Until([] {
      return LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized() &&
             EventManager::HasInstance();
    });
    Ref<DevEventMenu> self(this);
    // Both answers set identityDone so that the wait below ends either way; identityOk tells a
    // success from a failure.
    ServerAPI::API_GetIdentity(
        Priority::Minor,
        [self](const PlayerIdentity&) {
          if (self) self->identityDone = self->identityOk = true;
        },
        [self](int, const std::string&) {
          if (self) self->identityDone = true;
        });
    co_await Until([this] { return identityDone; });
    if (!identityOk) {
      Say("The player could not be fetched.");
      co_return;
    }
    Say("Fetching events...");
    EventManager::Require().GetEvents([self](const std::vector<DataEvent>* events) {
      if (self) self->ShowEvents(events);
    });
  }

  // A null list means the fetch failed, while an empty list is a valid answer and ends in the "no
  // running phase" message.
  void ShowEvents(const std::vector<DataEvent>* events) {
    if (!events) return Say("The events could not be fetched.");
    auto now = Now();
    int shown = 0;
    for (const auto& event : *events) {
      auto* phase = event.GetOngoingPhase(now);
      auto* track = phase ? event.parameters.GetTrackParams(phase->id) : nullptr;
      // An event needs both a running phase and track parameters for that phase to get a button.
      if (!phase || !track) continue;
      auto label = fmt::format("{}  {}  {}", event.id, event.type, track->trackId);
      // The id is copied into the callback, since the event reference is good only while the list
      // is being walked.
      DevButton(ui::Node(list), event.id, label, Bind([this, id = event.id] { OnClick_Start(id); }));
      ++shown;
    }
    Say(shown ? "Pick an event to race its running phase." : "No event has a running phase.");
  }

  void OnClick_Start(const std::string& eventId) {
    // The flag drops repeated clicks while a start is under way.
    if (starting || !EventManager::HasInstance()) return;
    auto& events = EventManager::Require();
    auto* event = events.GetEvent(eventId);
    // The phase may have ended since the list was drawn, so it is checked again against the
    // current time.
    auto* phase = event ? event->GetOngoingPhase(Now()) : nullptr;
    auto* identity = TryGetCache<PlayerIdentity>();
    if (!phase || !identity) return Say("The event is no longer running.");
    auto carId = EventCar(*event, *phase, *identity);
    if (!carId) return Say("No car may race this event.");
    starting = true;
    Say(fmt::format("Starting {} in {}...", eventId, *carId));
    Ref<DevEventMenu> self(this);
    events.StartRace(*carId, event->parameters.GetTrackParams(phase->id), *event, *phase, [self](bool started) {
      // A successful start leaves the flag set, so the menu takes no more clicks; only a failed
      // one lets the player pick again.
      if (!self || started) return;
      self->starting = false;
      self->Say("The race did not start.");
    });
  }

  void Say(const std::string& text) {
    if (infoText) infoText->SetText(text);
  }

  Ref<ui::Text> infoText;
  Ref<Object> list;
  bool starting = false;
  bool identityDone = false, identityOk = false;
};

}  // namespace

void RegisterDevEventScene(SceneManager& scenes) {
  scenes.Register(DEV_EVENTS_SCENE, [](Scene&) {
    auto camera = Object::Create("Camera");
    camera->Add<Camera>()->clear = CameraClear::Color;
    ui::Node::Root("DevEvents", 10).With<DevEventMenu>();
  });
}

}  // namespace dravik::devtools
