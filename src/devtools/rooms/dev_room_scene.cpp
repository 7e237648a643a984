/*
 * Takes the player from login to a running race. Once the login's static data is in, the menu
 * fetches the player's identity, connects with it, and shows the room buttons when the connection
 * stands. Joining a room hands RoomManager a set of callbacks, and these move the menu on: they
 * update the status line, the player list and the master's controls, and at the end open the
 * league session. Answers arrive later, so those callbacks hold a Ref to the menu and test it
 * before use.
 */
#include "devtools/rooms/dev_room_scene.h"

#include <fmt/format.h>

#include "data/player/player_identity.h"
#include "devtools/common/dev_card.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "race/ghosts/ghosts_manager.h"
#include "race/rooms/room_manager.h"
#include "race/session/session_manager.h"
#include "toolbox/fade/full_screen_fader.h"

namespace dravik::devtools {
namespace {

// The test room: every rating from 0 to 10000, of the room type "GENERATED".
answer::MatchmakingParams TestRoomParams() {
  // The room parameters satisfy the filter themselves: C0 is 0, inside 0 to 10000, and C1 is the
  // same room type. A room carrying these values is therefore found by the next search with them;
  // keep the two in step when changing either.
  answer::MatchmakingParams params;
  params.intRoomParams.push_back(IdValue<int32_t>::Create("C0", 0));
  params.stringRoomParams.push_back(IdValue<std::string>::Create("C1", "GENERATED"));
  params.sqlFilter = fmt::format("C0 >= {} AND C0 <= {} AND C1 = '{}'", 0, 10000, "GENERATED");
  params.maxWait = 3;
  return params;
}

// Empty until the login manager exists and its static data is initialized, which is why the list
// is read in Build and again once task_Connect has waited for the data.
std::vector<std::string> TrackIds() {
  std::vector<std::string> ids;
  if (LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized())
    for (const auto& track : LoginManager::Instance()->StaticData().Blob().tracks) ids.push_back(track.id);
  return ids;
}


class DevRoomMenu : public Component {
 public:
  void Awake() override { Build(); }
  void Start() override { StartTask(task_Connect()); }

 private:
  void Build() {
    using namespace theme;
    auto card = DevCard(ui::Node(OwnerRef()), "Development rooms");
    infoText = DevLine(card, "Status");
    auto rooms = card.Row("Rooms", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
    roomButtonRoot = rooms.Obj();
    DevButton(rooms, "DevRoom", "DevRoom", Bind([this] { OnSelectDevRoom(); }));
    // One button for each test parameter set, named by its room type.
    DevButton(rooms, "TestRoom", TestRoomParams().stringRoomParams.front().value,
           Bind([this] { OnSelectRoom(TestRoomParams()); }));
    auto level = card.Row("Level", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
    levelRoot = level.Obj();
    levelButton = DevButton(level, "LevelDropdown", "", Bind([this] { OnClick_NextLevel(); })).Size(420, -1).Flex(0);
    startButton = PrimaryButton(level, "StartLevel", "", Bind([this] { OnClick_StartLevel(); }));
    if (auto text = startButton->Owner().GetInChildren<ui::Text>()) text->SetText("Start");
    DevButton(card, "Leave", "Leave", Bind([this] { OnClick_LeaveMatchmaking(); }));
    tracks = TrackIds();
    ShowLevel();
  }

  // Hides the room row and the master's controls, then waits for the static data before it fills
  // the track list. The identity request comes before Connect because the player info sent to the
  // room service is made from it.
  Task task_Connect() {
    Say("Connecting...");
    ShowMasterControls(false, 0);
    roomButtonRoot->SetActive(false);
    co_await Until([] { return LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized(); });
    tracks = TrackIds();
    ShowLevel();
    Ref<DevRoomMenu> self(this);
    ServerAPI::API_GetIdentity(
        Priority::Minor,
        [self](const PlayerIdentity& identity) {
          // The identity may arrive after the menu or the room manager is gone, so both are
          // checked here and not before the request.
          if (!self || !RoomManager::HasInstance()) return;
          RoomManager::Instance()->Connect(
              RoomData_PlayerInfo(identity), [self] { if (self) self->OnConnected(); },
              [self] { if (self) self->OnDisconnected(); });
        },
        [](int, const std::string&) {});
  }

  // Builds a fresh set of callbacks for each join. They capture a Ref, not the bare this, so a
  // late event finds a null menu and does nothing.
  RoomManager::CallbacksMatchmaking Callbacks() {
    Ref<DevRoomMenu> self(this);
    RoomManager::CallbacksMatchmaking callbacks;
    callbacks.onMatchmakingSuccess = [self](const std::string&) {
      if (self) self->Say("Entered a room. Waiting for players.");
    };
    callbacks.onRoomChanged = [self](const RoomManager::Players& players) {
      if (self) self->OnRoomChange(players);
    };
    callbacks.onMatchmakingFailure = [self](const std::string& reason) {
      if (self) self->Say("Failed to join/create a room: " + reason);
    };
    callbacks.onLevelStart = [self](const RoomData_Matchmake& data) {
      if (self) self->OnLevelStart(data);
    };
    return callbacks;
  }

  void OnConnected() {
    Say("Connected, select room...");
    roomButtonRoot->SetActive(true);
  }
  void OnDisconnected() { Say("Connection was lost."); }

  void OnSelectDevRoom() {
    Say("Joining room...");
    // Hidden as soon as a room is picked, so that a second press cannot ask for another one;
    // OnConnected shows the row.
    roomButtonRoot->SetActive(false);
    RoomManager::Require().Debug_JoinDevRoom(Callbacks());
  }

  void OnSelectRoom(const answer::MatchmakingParams& params) {
    Say("Joining room...");
    roomButtonRoot->SetActive(false);
    auto callbacks = Callbacks();
    callbacks.onBecameMaster = nullptr;
    RoomManager::Require().StartMatchmaking(params, std::move(callbacks));
  }

  // Rebuilds the whole list from the players given, so nothing is left over from the last change.
  // A player without a nickname is shown by number, such as "#3" for actor 3. The master's
  // controls are set here too, so they follow a change of master or of player count.
  void OnRoomChange(const RoomManager::Players& players) {
    std::string text = "Waiting for players:";
    for (const auto& player : players)
      text += "\n" + (player.nickName.empty() ? fmt::format("#{}", player.actorNumber) : player.nickName);
    Say(text);
    ShowMasterControls(RoomManager::Require().IsMasterClient(), players.size());
  }

  // The level row is seen by the master alone, and the start button needs at least two players:
  // with one it shows but cannot be pressed.
  void ShowMasterControls(bool master, size_t players) {
    if (levelRoot) levelRoot->SetActive(master);
    if (startButton) startButton->SetInteractable(players > 1);
  }

  void OnClick_NextLevel() {
    if (tracks.empty()) return;
    // Wraps round: with three tracks, index 2 goes to 3 % 3 = 0. The check above also keeps the
    // modulo from dividing by zero.
    level = (level + 1) % tracks.size();
    ShowLevel();
  }

  // The index is taken modulo the size here as well, since the list can be replaced while the
  // chosen index stays. An empty list shows as a dash.
  void ShowLevel() {
    if (!levelButton) return;
    if (auto text = levelButton->Owner().GetInChildren<ui::Text>())
      text->SetText(tracks.empty() ? std::string("-") : tracks[level % tracks.size()]);
  }

  void OnClick_StartLevel() {
    if (tracks.empty()) return;
    Ref<DevRoomMenu> self(this);
    RoomManager::Require().Master_StartLevel(tracks[level % tracks.size()], [self](const std::string& reason) {
      if (self) self->Say("Failed to start game: " + reason);
    }, {});
  }

  // Runs when the room reports the start. The master alone picks ghosts for positions 1 to 4; the
  // others open the session with an empty ghost list.
  void OnLevelStart(const RoomData_Matchmake& data) {
    std::vector<int32_t> positions{1, 2, 3, 4};
    SessionGhosts ghosts;
    if (RoomManager::Require().IsMasterClient() && GhostsManager::HasInstance()) {
      auto list = GhostsManager::Instance()->GetGhosts(positions, GhostData::Sorting::None, {});
      ghosts.assign(list.begin(), list.end());
    }
    if (SessionManager::HasInstance())
      SessionManager::Instance()->InitializeLeagueSession(positions, data.ToRoomMatch(), {}, 0, {}, std::move(ghosts), {});
  }

  // Leaves the room service first, if there is one, and then fades to the start menu, so the way
  // out works before any connection is made.
  void OnClick_LeaveMatchmaking() {
    if (RoomManager::HasInstance()) RoomManager::Instance()->Disconnect();
    FullScreenFader::TransitionToScene(std::string(Scenes::START_MENU));
  }

  void Say(const std::string& text) {
    if (infoText) infoText->SetText(text);
  }

  Ref<ui::Text> infoText;
  Ref<Object> roomButtonRoot, levelRoot;
  Ref<ui::Button> levelButton, startButton;
  std::vector<std::string> tracks;
  size_t level = 0;
};

}  // namespace

// The loader makes a camera that clears to a plain colour and a UI root carrying the menu, which
// builds its own controls in Awake.
void RegisterDevRoomScene(SceneManager& scenes) {
  scenes.Register(std::string(DEV_ROOM_SCENE), [](Scene&) {
    auto camera = Object::Create("Camera");
    camera->Add<Camera>()->clear = CameraClear::Color;
    ui::Node::Root("DevRooms", 10).With<DevRoomMenu>();
  });
}

}  // namespace dravik::devtools
