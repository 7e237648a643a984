// League races of two devices in one room, each its own game session and room layer over an
// in-memory room service, headless: the shared start, the same result on both, a leaver's car driven
// on by the master as a bot, the loss of the master mid-race, and the notice when the room itself is lost.
#include <gtest/gtest.h>

#include "data/store/server_static_data.h"
#include "engine/core/files.h"
#include "engine/physics/physics.h"
#include "engine/ui/selectable.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "race/rooms/room_manager.h"
#include "race/session/game_session.h"
#include "race/session/race_seams.h"
#include "race/session/session_manager.h"
#include "session_fixture.h"
#include "simulation/car/headless_race.h"
#include "simulation/car/remote_car_logic.h"
#include "support/memory_rooms.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

using Type = PlayerDetails::Type;
constexpr const char* TRACK = "track_Desert";

struct Device {
  explicit Device(MemoryRoomHub& hub) : service(hub) {}
  ~Device() {
    if (rooms) rooms->UseService(nullptr, nullptr);
  }
  MemoryRoomClient service;
  Ref<RoomManager> rooms;
  std::optional<RoomData_Matchmake> levelStart;
  Ref<GameSession> session;
};

class RoomRaceTest : public SessionWorldTest {
 protected:
  RoomRaceTest() : SessionWorldTest({{450, 0}}) {
    RoomManager::PlugTrackCheck([](const std::string& id) { return id == TRACK; });
    SessionManager::PlugReload([this] { ++reloads; });
  }
  ~RoomRaceTest() override {
    devices.clear();
    RoomManager::PlugTrackCheck(nullptr);
    SessionManager::PlugReload({});
  }

  // Frames on the device clocks and the service's alike.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60);
      hub.time += 1.0 / 60;
      world.Frame();
    }
  }
  template <class F>
  bool FramesUntil(F&& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
    return done();
  }

  // n devices meet in one room, the first the master, and the master starts the level.
  void Meet(int n) {
    for (int i = 0; i < n; ++i) {
      auto& d = *devices.emplace_back(std::make_unique<Device>(hub));
      d.rooms = Object::Create("Rooms" + std::to_string(i))->Add<RoomManager>();
      d.rooms->UseService(&d.service, nullptr);
      RoomData_PlayerInfo info;
      info.playerName = "P" + std::to_string(i + 1);
      d.rooms->Connect(info, {}, {});
      Frames(4);
      RoomManager::CallbacksMatchmaking callbacks;
      callbacks.onLevelStart = [&d](const RoomData_Matchmake& data) { d.levelStart = data; };
      d.rooms->StartMatchmaking({}, std::move(callbacks));
      Frames(4);
    }
    devices[0]->rooms->Master_StartLevel(TRACK, [](const std::string& m) { FAIL() << m; }, {});
    Frames(4);
  }

  // Each device races the level start it heard, in its own session.
  void StartSessions() {
    for (size_t i = 0; i < devices.size(); ++i) {
      auto& d = *devices[i];
      ASSERT_TRUE(d.levelStart) << "device " << i;
      RoomMatch match{d.levelStart->levelName, {}};
      for (const auto& [actor, player] : d.levelStart->playerDatas) match.players.push_back({actor, player.startingPosition});
      auto params = std::make_shared<SessionParams>(GameMode::PvP, std::vector<int32_t>{1, 2, 3, 4}, 1, match,
                                                    Racer("P" + std::to_string(i + 1)), SessionGhosts{});
      auto object = Object::CreateInactive("Session" + std::to_string(i));
      d.session = object->Add<GameSession>();
      d.session->SetStaticData(&staticData);
      d.session->SetTrack(track);
      d.session->SetParams(params);
      d.session->SetRoom(d.rooms);
      object->SetActive(true);
    }
  }
  bool AllIn(GameSession::State state) const {
    return std::all_of(devices.begin(), devices.end(), [&](const auto& d) { return d->session->SessionState() == state; });
  }
  void RaceToTheStart() {
    ASSERT_TRUE(FramesUntil([&] { return AllIn(GameSession::State::Countdown); }, 10));
    ASSERT_TRUE(FramesUntil([&] { return AllIn(GameSession::State::Race); }, 6));
  }

  static std::vector<Type> Types(const GameSession& session) {
    std::vector<Type> types;
    for (const auto& root : session.PlayerDatas()) types.push_back(root->Details()->PlayerType());
    std::sort(types.begin(), types.end());
    return types;
  }
  static Ref<PlayerDataRoot> RacerOf(const GameSession& session, const std::string& playerId) {
    for (const auto& root : session.PlayerDatas())
      if (root->Details()->PlayerId() == playerId) return root;
    return {};
  }
  static std::string LocalId(const GameSession& session) { return *session.LocalPlayer()->Details()->PlayerId(); }
  static std::vector<std::string> Order(const GameSession& session) {
    std::vector<std::string> ids;
    for (const auto& score : session.GetSessionScore().Scores()) ids.push_back(*score.Details->PlayerId());
    return ids;
  }
  size_t Results(const Device& d) const { return d.session->GetSessionScore().Scores().size(); }

  MemoryRoomHub hub;
  std::vector<std::unique_ptr<Device>> devices;
  int reloads = 0;
};

TEST_F(RoomRaceTest, TwoDevicesStartTogetherSeeEachOtherDriveAndListTheSameOrder) {
  Meet(2);
  StartSessions();
  ASSERT_TRUE(FramesUntil([&] { return AllIn(GameSession::State::Countdown); }, 10));
  auto& a = *devices[0]->session;
  auto& b = *devices[1]->session;
  // The master filled the two free seats with bots; the other device races them as the master's.
  EXPECT_EQ(Types(a), (std::vector<Type>{Type::LocalPlayer, Type::LocalBot, Type::LocalBot, Type::RemotePlayer}));
  EXPECT_EQ(Types(b), (std::vector<Type>{Type::LocalPlayer, Type::RemotePlayer, Type::RemoteAI, Type::RemoteAI}));
  // One start on the service's clock: the signal's time + 5 s, whenever each device heard it.
  EXPECT_FLOAT_EQ(a.GetCurrentRaceTime(), b.GetCurrentRaceTime());
  EXPECT_NEAR(a.GetCurrentRaceTime(), -GameSession::RACE_COUNTDOWN_DURATION, 0.1f);
  int launchFrames = 0;
  while (!AllIn(GameSession::State::Race) && launchFrames < 400) {
    Frames(1);
    ++launchFrames;
    EXPECT_EQ(a.SessionState(), b.SessionState()) << "both launch on the same frame";
  }
  ASSERT_TRUE(AllIn(GameSession::State::Race));

  // Each device's copy of the other's car follows it without a snap.
  auto mine = RacerOf(b, LocalId(b));
  auto copy = RacerOf(a, LocalId(b));
  ASSERT_TRUE(mine && copy);
  float worst = 0;
  auto* remote = dynamic_cast<RemoteCarLogic*>(copy->Logic().Get());
  ASSERT_TRUE(remote);
  int resetsAtLaunch = remote->SyncResets();
  for (int i = 0; i < 6 * 60; ++i) {
    // The second device's player is held back in mud for half a second: the two finish apart.
    if (i == 60) mine->Logic()->OnTrigger_Slowdown(3.0f);
    if (i == 90) mine->Logic()->OnTrigger_Slowdown(std::nullopt);
    Frames(1);
    worst = std::max(worst, Magnitude(copy->Logic()->Position() - mine->Logic()->Position()));
  }
  // The copy does not drive through the other device's mud: the error grows but stays under the
  // snap distance.
  EXPECT_LT(worst, 8.0f);
  EXPECT_EQ(remote->SyncResets(), resetsAtLaunch);

  ASSERT_TRUE(FramesUntil([&] { return Results(*devices[0]) == 4 && Results(*devices[1]) == 4; }, 60));
  EXPECT_EQ(Order(a), Order(b)) << "the same result on both devices";
  EXPECT_EQ(reloads, 0);
}

TEST_F(RoomRaceTest, ALeaversCarDrivesOnAsTheMastersBotAndFinishes) {
  Meet(2);
  StartSessions();
  RaceToTheStart();
  Frames(3 * 60);
  auto& a = *devices[0]->session;
  auto& b = *devices[1]->session;
  std::string leaver = LocalId(b);
  auto car = RacerOf(a, leaver);
  Vec3 before = car->Logic()->Position();
  float clockBefore = b.GetCurrentRaceTime();
  devices[1]->rooms->Disconnect();
  Frames(2);
  ASSERT_EQ(car->Details()->PlayerType(), Type::LocalBot);
  EXPECT_EQ(car->Logic()->Details().PlayerType(), Type::LocalBot) << "the car's own driver knows it";
  EXPECT_LT(Magnitude(car->Logic()->Position() - before), 3.0f) << "carries on from where it was";
  EXPECT_EQ(car->Logic()->CurrentState(), CarLogic::State::Running);
  // The device that left keeps its clock, running on from the room's last reading.
  EXPECT_NEAR(b.GetCurrentRaceTime() - clockBefore, 2.0f / 60, 0.01f);

  ASSERT_TRUE(FramesUntil([&] { return Results(*devices[0]) == 4; }, 60)) << "the leaver's bot finishes too";
  for (const auto& score : a.GetSessionScore().Scores()) {
    EXPECT_GT(score.RaceTime, 5.0f);
    EXPECT_LT(score.RaceTime, 60.0f);
  }
  ASSERT_TRUE(FramesUntil([&] { return b.SessionState() >= GameSession::State::RaceFinished; }, 30));
  float own = 0;
  for (const auto& score : b.GetSessionScore().Scores())
    if (*score.Details->PlayerId() == leaver) own = score.RaceTime;
  EXPECT_GT(own, 5.0f) << "a true time after the room went";
  EXPECT_LT(own, 60.0f);
}

TEST_F(RoomRaceTest, WhenTheMasterIsLostItsCarAndBotsDriveOnAtTheOtherDevice) {
  Meet(2);
  StartSessions();
  RaceToTheStart();
  Frames(2 * 60);
  auto& b = *devices[1]->session;
  devices[0]->service.Drop();
  Frames(3);
  EXPECT_TRUE(devices[1]->rooms->IsMasterClient());
  EXPECT_EQ(Types(b), (std::vector<Type>{Type::LocalPlayer, Type::LocalBot, Type::LocalBot, Type::LocalBot}));
  for (const auto& root : b.PlayerDatas()) EXPECT_EQ(root->Logic()->CurrentState(), CarLogic::State::Running);
  ASSERT_TRUE(FramesUntil([&] { return Results(*devices[1]) == 4; }, 60)) << "every car reaches the line";
}

// The master leaves while the race loads, after its car and bots reached the other device but before
// that device has set its race up: the other device inherits the room once its race has loaded,
// takes the leaver's car and bots over, starts the race alone and every car reaches the line.
TEST_F(RoomRaceTest, WhenTheMasterLeavesWhileLoadingItsCarAndBotsAreTakenOverAndFinish) {
  Meet(2);
  StartSessions();
  auto& b = *devices[1]->session;
  ASSERT_TRUE(FramesUntil([&] { return b.PlayerDatas().size() == 4; }, 10)) << "the master's racers reached b";
  ASSERT_EQ(b.SessionState(), GameSession::State::WaitLoading);
  devices[0]->service.Drop();
  ASSERT_TRUE(FramesUntil([&] { return b.SessionState() == GameSession::State::Race; }, 15));
  EXPECT_TRUE(devices[1]->rooms->IsMasterClient());
  EXPECT_EQ(Types(b), (std::vector<Type>{Type::LocalPlayer, Type::LocalBot, Type::LocalBot, Type::LocalBot}));
  ASSERT_TRUE(FramesUntil([&] { return Results(*devices[1]) == 4; }, 90)) << "no car stands still";
}

TEST_F(RoomRaceTest, ALostRoomWaitsBehindADialogThatIsUpAndOnlyItsButtonLeavesTheRace) {
  struct RecordingPause final : RacePause {
    void PauseGame(bool pause, const std::string& source) override { calls.push_back({pause, source}); }
    bool GamePaused() const override { return !calls.empty() && calls.back().first; }
    std::vector<std::pair<bool, std::string>> calls;
  } pause;
  RacePause::SetCurrent(&pause);
  auto pages = Object::Create("Pages")->Add<PageManager>();
  auto confirm =
      Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
  auto press = [&](const char* name) {
    auto button = confirm->Owner().FindDeep(name, false);
    ASSERT_TRUE(button) << name;
    button->Get<ui::Button>()->Press();
  };
  Meet(2);
  StartSessions();
  RaceToTheStart();
  Frames(60);
  // The player has a dialog of its own up (the quit question) when the room goes.
  pages->Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION)->InitYesNo("T", {}, "C", {}, {}, {});
  devices[1]->service.Drop();
  Frames(3);
  ASSERT_FALSE(pause.calls.empty());
  EXPECT_EQ(pause.calls.back(), (std::pair<bool, std::string>{true, "GameSession"})) << "the race stops";
  EXPECT_EQ(pages->PendingDialogs(), 1u) << "the notice waits for the dialog that is up";

  confirm->OnBackKeyPressed();
  ASSERT_EQ(pages->OpenPages(), (std::vector<std::string>{"POPUP_CONFIRMATION"})) << "then it shows";
  EXPECT_EQ(pages->PendingDialogs(), 0u);
  confirm->OnBackKeyPressed();
  Frames(2);
  EXPECT_EQ(pages->OpenPages(), (std::vector<std::string>{"POPUP_CONFIRMATION"})) << "back leaves it up";
  EXPECT_TRUE(pause.GamePaused());

  press("Second");
  EXPECT_TRUE(pages->OpenPages().empty());
  EXPECT_FALSE(pause.GamePaused()) << "its button gives the pause back";
  RacePause::SetCurrent(nullptr);
}

}  // namespace
}  // namespace dravik::testing
