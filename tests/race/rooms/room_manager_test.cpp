// The room layer between clients that meet through an in-memory room service: matching, the level
// start, loading and the synchronised start, finishes, leavers and the loss of the service, and what
// it refuses to believe from a peer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/text.h"
#include "race/rooms/room_manager.h"
#include "race/session/game_session.h"
#include "race/session/race_seams.h"
#include "simulation/car/car_room_stream.h"
#include "support/memory_rooms.h"
#include "support/world_fixture.h"
#include "toolbox/core/platform_helper.h"

namespace dravik::testing {
namespace {

using rooms::RoomValue;

// One game client: its service connection, its room layer and what the layer told it.
struct Client {
  Client(MemoryRoomHub& hub, const std::string& name) : service(hub) {
    manager = Object::Create(name)->Add<RoomManager>();
    manager->UseService(&service, nullptr);
    RoomData_PlayerInfo info;
    info.playerName = name;
    manager->Connect(info, [this] { connected = true; }, [this] { connectFailed = true; });
  }
  ~Client() {
    if (manager) manager->UseService(nullptr, nullptr);
  }
  void Match(const answer::MatchmakingParams& params = {}) {
    RoomManager::CallbacksMatchmaking c;
    c.onMatchmakingSuccess = [this](const std::string& room) { joinedRoom = room; };
    c.onRoomChanged = [this](const RoomManager::Players& players) { roomSizes.push_back(static_cast<int>(players.size())); };
    c.onBecameMaster = [this] { ++becameMaster; };
    c.onMatchmakingFailure = [this](const std::string& message) { failures.push_back(message); };
    c.onLevelStart = [this](const RoomData_Matchmake& data) { levelStarts.push_back(data); };
    manager->StartMatchmaking(params, std::move(c));
  }
  void Loaded() {
    RoomManager::CallbacksLoading loading;
    loading.onAllLoaded = [this](int32_t count, double time) { allLoaded.emplace_back(count, time); };
    loading.onPlayerLeft = [this](const std::string& id) { left.push_back(id); };
    loading.onDisconnected = [this] { ++disconnected; };
    loading.onBecameMaster = [this] { ++becameMaster; };
    RoomManager::CallbacksPlaying playing;
    playing.onCarFinished = [this](const RoomData_Result& r) { finishes.push_back(r); };
    playing.onPlayerLeft = [this](const std::string& id) { left.push_back(id); };
    playing.onBecameMaster = [this] { ++becameMaster; };
    playing.onDisconnected = [this] { ++disconnected; };
    manager->ReportLevelLoaded(std::move(loading), std::move(playing));
  }
  // A player on its actor's seat, a bot on the first seat no player or earlier bot holds, unless
  // a seat (or a view) is given.
  RoomData_Visualization Announce(const std::string& playerId, bool ai = false, int32_t slot = 0, int32_t view = 0) {
    RoomData_Visualization v;
    v.playerId = playerId;
    v.isAI = ai;
    v.startPosition = slot ? slot : Seat(ai);
    if (ai) botSeats.push_back(v.startPosition);
    v.ownerNumber = manager->ActorNumber();
    v.roomViewId = view ? view : service.AllocateViewId();
    v.playerState = LockedPlayerState::Create_Dynamic(playerId, {}, {}, LockedCarState::Create_DummyFromCarId("buggy"));
    manager->RaiseVisualizationInstantiatedEvent(v);
    return v;
  }
  int32_t Seat(bool ai) const {
    const auto* data = manager->GetRoomSessionData();
    const auto* match = data ? data->MatchMake() : nullptr;
    if (!match) return 1;
    if (!ai) {
      const auto* own = match->FindPlayer(manager->ActorNumber());
      return own ? own->startingPosition : 1;
    }
    for (int32_t seat = 1; seat <= RoomData_Matchmake::MAX_POSITIONS; ++seat) {
      bool held = std::ranges::count(botSeats, seat) > 0 ||
                  std::ranges::any_of(match->playerDatas, [&](const auto& e) { return e.second.startingPosition == seat; });
      if (!held) return seat;
    }
    return 0;
  }

  MemoryRoomClient service;
  Ref<RoomManager> manager;
  bool connected = false, connectFailed = false;
  std::string joinedRoom;
  std::vector<int> roomSizes;
  int becameMaster = 0, disconnected = 0;
  std::vector<std::string> failures, left;
  std::vector<RoomData_Matchmake> levelStarts;
  std::vector<std::pair<int32_t, double>> allLoaded;
  std::vector<RoomData_Result> finishes;
  std::vector<int32_t> botSeats;
};

class RoomManagerTest : public WorldTest {
 protected:
  RoomManagerTest() {
    RoomManager::PlugTrackCheck([](const std::string& id) { return id == "T1" || id == "T2"; });
  }
  ~RoomManagerTest() override { RoomManager::PlugTrackCheck(nullptr); }

  Client& Add(const std::string& name) { return *clients.emplace_back(std::make_unique<Client>(hub, name)); }
  // Frames until nothing is left to deliver.
  void Settle() { Step(6); }
  // n clients connected and in one room, the first the master.
  void Meet(int n) {
    for (int i = 0; i < n; ++i) {
      auto& c = Add("P" + std::to_string(i + 1));
      Settle();
      ASSERT_TRUE(c.connected);
      c.Match();
      Settle();
    }
  }
  void StartLevel(const SessionGhosts& ghosts = {}) {
    clients[0]->manager->Master_StartLevel("T1", [](const std::string& m) { FAIL() << m; }, ghosts);
    Settle();
  }

  MemoryRoomHub hub;
  std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(RoomManagerTest, ConnectPublishesInfoOnceAndIgnoresASecondConnect) {
  auto& a = Add("Ana");
  Settle();
  EXPECT_TRUE(a.connected);
  EXPECT_EQ(a.service.settings.appVersion, "1.3.6");
  EXPECT_EQ(a.service.nickName, "Ana");
  auto info = RoomManager::Read<RoomData_PlayerInfo>(a.service.pendingProperties.at("pi"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->playerName, "Ana");
  a.connected = false;
  a.manager->Connect(std::nullopt, [&] { a.connected = true; }, nullptr);
  Settle();
  EXPECT_FALSE(a.connected);

  hub.reachable = false;
  auto& b = Add("Bo");
  Settle();
  EXPECT_TRUE(b.connectFailed);
  EXPECT_EQ(b.manager->State(), RoomManager::RoomState::A_Disconnected);
}

TEST_F(RoomManagerTest, TwoClientsMeetLoadAndStartAtTheSameServerTime) {
  Meet(2);
  auto &a = *clients[0], &b = *clients[1];
  EXPECT_EQ(a.joinedRoom, b.joinedRoom);
  EXPECT_TRUE(a.manager->IsMasterClient());
  EXPECT_FALSE(b.manager->IsMasterClient());
  EXPECT_EQ(a.roomSizes.back(), 2);
  EXPECT_EQ(a.manager->MaxPlayers(), 4);
  EXPECT_EQ(a.manager->SessionIdentifier(), "eu_" + a.joinedRoom);

  StartLevel();
  ASSERT_EQ(a.levelStarts.size(), 1u);
  ASSERT_EQ(b.levelStarts.size(), 1u);
  EXPECT_EQ(a.levelStarts[0], b.levelStarts[0]);
  EXPECT_EQ(a.levelStarts[0].playerDatas.size(), 2u);
  EXPECT_FALSE(hub.rooms.begin()->second.info.open);
  EXPECT_EQ(b.manager->State(), RoomManager::RoomState::D_Loading);
  ASSERT_TRUE(b.manager->GetRoomSessionData()->MatchMake());

  // Each announces its racer, the master also two bots; every client learns the others'.
  a.Announce("pa");
  a.Announce("bot3", true);
  a.Announce("bot4", true);
  b.Announce("pb");
  Settle();
  EXPECT_EQ(b.manager->GetRoomSessionData()->RemoteVisuals().size(), 3u);
  EXPECT_TRUE(b.manager->GetRoomSessionData()->IsRegisteredPlayer("pa"));
  EXPECT_FALSE(b.manager->GetRoomSessionData()->IsRegisteredPlayer("bot3"));

  a.Loaded();
  Settle();
  EXPECT_TRUE(a.allLoaded.empty());
  hub.time = 250.5;
  b.Loaded();
  Settle();
  hub.time = 250.8;  // received later: the sent time holds
  Settle();
  ASSERT_EQ(a.allLoaded.size(), 1u);
  ASSERT_EQ(b.allLoaded.size(), 1u);
  EXPECT_EQ(a.allLoaded[0], std::make_pair(2, 250.5));
  EXPECT_EQ(b.allLoaded[0], a.allLoaded[0]);
  EXPECT_EQ(b.manager->State(), RoomManager::RoomState::E_Playing);

  // Finishes: the local player's own write comes back to it; a bot's reaches everyone, the master too.
  b.manager->ReportPlayerFinished("pb", true, false, 83.25f, 3);
  a.manager->ReportPlayerFinished("bot3", false, true, 90.0f, 1);
  b.manager->ReportPlayerFinished("bot4", false, true, 91.0f, 1);  // not the master's: not written
  Settle();
  ASSERT_EQ(a.finishes.size(), 2u);
  ASSERT_EQ(b.finishes.size(), 2u);
  EXPECT_EQ(b.finishes[0].playerId, "pb");
  EXPECT_EQ(a.finishes[1].playerId, "bot3");
}

// What the room tells the loading panel.
class LoadingCounts final : public RaceHud {
 public:
  LoadingCounts() { SetCurrent(this); }
  ~LoadingCounts() override { SetCurrent(nullptr); }
  std::vector<int32_t> ready;
  int loadingCalls = 0;
  void PlayMusic(bool) override {}
  void SetLoadingStart(int32_t, bool) override {}
  void SetLoadingPlayers(int32_t) override { ++loadingCalls; }
  void SetLoadingWaiting() override {}
  void SetReadyPlayers(int32_t value) override { ready.push_back(value); }
  void SetWaiting(bool) override {}
  void SetHidden() override {}
};

TEST_F(RoomManagerTest, AFullRoomStartsOnceAndALeaverDoesNotBlockTheStart) {
  LoadingCounts counts;
  Meet(3);
  StartLevel();
  clients[0]->manager->Master_StartLevel("T1", nullptr, {});  // a second full-room change
  Settle();
  for (auto& c : clients) EXPECT_EQ(c->levelStarts.size(), 1u);
  auto &a = *clients[0], &b = *clients[1], &c = *clients[2];
  c.Announce("pc");
  Settle();
  // The third player leaves before the race is set up: nobody waits for it, and the master hears
  // of it when it reports loaded, to take its racer over.
  c.service.Drop();
  Settle();
  b.Loaded();
  a.Loaded();
  Settle();
  ASSERT_EQ(a.allLoaded.size(), 1u);
  EXPECT_EQ(a.allLoaded[0].first, 2);
  EXPECT_EQ(a.left, std::vector<std::string>{"pc"});
  EXPECT_TRUE(a.manager->GetRoomSessionData()->RemoteVisuals().empty());
  EXPECT_EQ(a.manager->GetRoomSessionData()->MatchMake()->playerDatas.size(), 2u);
  // The panel counts ready seats, the leaver's and the empty fourth among them, not loaded racers.
  ASSERT_FALSE(counts.ready.empty());
  EXPECT_EQ(counts.ready.back(), 4);
  EXPECT_EQ(counts.loadingCalls, 0);
}

TEST_F(RoomManagerTest, ANonMasterCannotStartAndANewMasterIsTold) {
  Meet(2);
  std::string failure;
  clients[1]->manager->Master_StartLevel("T1", [&](const std::string& m) { failure = m; }, {});
  EXPECT_EQ(failure, "Not master client");
  clients[0]->service.Drop();
  Settle();
  EXPECT_EQ(clients[1]->becameMaster, 1);
  EXPECT_TRUE(clients[1]->manager->IsMasterClient());
}

TEST_F(RoomManagerTest, AMasterSwitchWhileLoadingIsToldOnceTheRaceHasLoaded) {
  Meet(3);
  StartLevel();
  auto &b = *clients[1], &c = *clients[2];
  c.Loaded();
  Settle();
  // The master leaves before b has set its race up: b inherits the room, and hears of it when it
  // reports loaded, so that it can take over the racers the old master drove.
  clients[0]->service.Drop();
  Settle();
  ASSERT_TRUE(b.manager->IsMasterClient());
  EXPECT_EQ(b.becameMaster, 0);
  b.Loaded();
  EXPECT_EQ(b.becameMaster, 1);
  Settle();
  EXPECT_EQ(b.becameMaster, 1) << "told once";
  EXPECT_EQ(c.becameMaster, 0);
  ASSERT_EQ(b.allLoaded.size(), 1u) << "the new master starts the race";
  EXPECT_EQ(c.allLoaded.size(), 1u);
}

TEST_F(RoomManagerTest, PeersCannotSpeakForTheMasterOrForOthersRacers) {
  Meet(2);
  auto &a = *clients[0], &b = *clients[1];
  // A level start from a non-master, or naming a scene that is no track, is dropped.
  b.service.Inject(RoomManager::EVT_CODE_LOAD_LEVEL, {RoomManager::Blob(RoomData_Matchmake::Create_Dummy("T1"))});
  a.service.Inject(RoomManager::EVT_CODE_LOAD_LEVEL, {RoomManager::Blob(RoomData_Matchmake::Create_Dummy("scene_Boot"))});
  a.service.Inject(RoomManager::EVT_CODE_LOAD_LEVEL, {RoomValue{std::string("junk")}});
  Settle();
  EXPECT_TRUE(a.levelStarts.empty());
  EXPECT_TRUE(b.levelStarts.empty());
  StartLevel();
  ASSERT_EQ(b.levelStarts.size(), 1u);
  // Once loading, another level start is not taken.
  a.service.Inject(RoomManager::EVT_CODE_LOAD_LEVEL, {RoomManager::Blob(RoomData_Matchmake::Create_Dummy("T2"))});
  Settle();
  EXPECT_EQ(b.levelStarts.size(), 1u);

  a.Announce("pa");
  b.Announce("pb");
  Settle();
  // b claims to own a's racer, then to be actor a, then announces a second player racer.
  RoomData_Visualization forged = b.manager->GetRoomSessionData()->RemoteVisuals().at(0);
  forged.ownerNumber = b.manager->ActorNumber();
  b.service.Inject(RoomManager::EVT_CODE_VISUALIZATION_INSTANTIATED, {RoomManager::Blob(forged)});
  forged.ownerNumber = a.manager->ActorNumber();
  b.service.Inject(RoomManager::EVT_CODE_VISUALIZATION_INSTANTIATED, {RoomManager::Blob(forged)});
  forged.playerId = "pb2";
  forged.ownerNumber = b.manager->ActorNumber();
  b.service.Inject(RoomManager::EVT_CODE_VISUALIZATION_INSTANTIATED, {RoomManager::Blob(forged)});
  // Nor may anyone but the master add bots.
  for (int i = 0; i < 3; ++i) b.Announce("bot" + std::to_string(i), true, 3);
  Settle();
  EXPECT_EQ(a.manager->GetRoomSessionData()->RemoteVisuals().size(), 1u);
  a.Announce("abot", true);
  Settle();
  EXPECT_EQ(b.manager->GetRoomSessionData()->RemoteVisuals().size(), 2u) << "the master's bot is taken";

  // The start signal from a non-master is dropped.
  b.service.Inject(RoomManager::EVT_CODE_ALL_LOADED, {RoomValue{int32_t{2}}, RoomValue{1.0}});
  a.Loaded();
  Settle();
  EXPECT_TRUE(a.allLoaded.empty());
  b.Loaded();
  Settle();
  ASSERT_EQ(a.allLoaded.size(), 1u);

  // b writes a finish for a's racer, and a bot finish as if it were the master.
  b.manager->WriteCustomPlayerProperty(RoomManager::PLAYER_PROP_LEVEL_FINISHED, RoomManager::Blob(RoomData_Result{"pa", 3, 1.0f}));
  b.service.SetRoomProperties({{"bf", RoomManager::Blob(RoomData_Result{"bot3", 3, 1.0f})}});
  Settle();
  EXPECT_TRUE(a.finishes.empty());
  EXPECT_TRUE(b.finishes.empty());
}

TEST_F(RoomManagerTest, AnAnnouncedRacerTakesNoOtherCarsViewAndSitsOnItsOwnSeat) {
  Meet(2);
  StartLevel();
  auto &a = *clients[0], &b = *clients[1];
  auto pa = a.Announce("pa");
  auto bot = a.Announce("abot", true);
  Settle();
  const auto& atA = a.manager->GetRoomSessionData()->RemoteVisuals();
  const auto& atB = b.manager->GetRoomSessionData()->RemoteVisuals();
  ASSERT_EQ(atB.size(), 2u);
  // The master's second bot on the first bot's view, or on its seat, or on a player's seat.
  a.Announce("abot2", true, 0, bot.roomViewId);
  a.Announce("abot3", true, bot.startPosition);
  a.Announce("abot4", true, pa.startPosition);
  a.Announce("abot5", true, RoomData_Matchmake::MAX_POSITIONS + 1);
  // b's racer on the master's bot's view, then on a seat not its own.
  int32_t bSeat = b.Seat(false);
  b.Announce("pb", false, 0, bot.roomViewId);
  b.Announce("pb", false, pa.startPosition);
  Settle();
  EXPECT_EQ(atB.size(), 2u);
  EXPECT_TRUE(atA.empty());
  auto pb = b.Announce("pb");
  Settle();
  ASSERT_EQ(atA.size(), 1u);
  EXPECT_EQ(atA[0].roomViewId, pb.roomViewId);
  EXPECT_EQ(atA[0].startPosition, bSeat);

  // A view bound to one car is not handed to a second.
  auto first = Object::Create("first")->Add<CarRoomStream>();
  auto second = Object::Create("second")->Add<CarRoomStream>();
  b.manager->BindView(bot.roomViewId, first);
  b.manager->BindView(bot.roomViewId, second);
  EXPECT_EQ(first->ViewId(), bot.roomViewId);
  EXPECT_EQ(second->ViewId(), 0);
}

TEST_F(RoomManagerTest, LosingTheServiceReachesTheRaceWhereverItStands) {
  Meet(2);
  StartLevel();
  auto &a = *clients[0], &b = *clients[1];
  // Lost between the level start and the race's set-up: reporting loaded says so at once.
  b.service.Drop();
  Settle();
  EXPECT_EQ(b.manager->State(), RoomManager::RoomState::A_Disconnected);
  b.Loaded();
  EXPECT_EQ(b.disconnected, 1);
  // Lost while racing.
  a.Loaded();
  Settle();
  ASSERT_EQ(a.allLoaded.size(), 1u);
  a.service.Drop();
  Settle();
  EXPECT_EQ(a.disconnected, 1);
  EXPECT_FALSE(a.manager->IsMultiplayerSession());
}

// Disconnect stops the service's news for this run (a late report finds nobody); the next Connect
// takes it up again.
TEST_F(RoomManagerTest, DisconnectStopsTheServicesNewsUntilTheNextConnect) {
  Meet(2);
  auto& a = *clients[0];
  ASSERT_NE(a.service.listener, nullptr);
  a.manager->Disconnect();
  EXPECT_EQ(a.service.listener, nullptr);
  Settle();
  EXPECT_EQ(a.manager->State(), RoomManager::RoomState::A_Disconnected);
  a.connected = false;
  RoomData_PlayerInfo info;
  info.playerName = "P1";
  a.manager->Connect(info, [&a] { a.connected = true; }, [&a] { a.connectFailed = true; });
  Settle();
  EXPECT_TRUE(a.connected);
  EXPECT_FALSE(a.connectFailed);
}

TEST(RoomClock, DeltaAcrossTheWrap) {
  EXPECT_NEAR(RoomManager::GetReliableTimeDelta(4294967.0, 0.2), 0.7f, 1e-3f);
  EXPECT_FLOAT_EQ(RoomManager::GetReliableTimeDelta(10.0, 12.5), 2.5f);
  EXPECT_FLOAT_EQ(RoomManager::GetReliableTimeDelta(12.5, 10.0), -2.5f);
}

}  // namespace
}  // namespace dravik::testing

namespace dravik::testing {
namespace {

// In a development build the room's news shows over every scene: the last lines, each as written.
class RoomOverlayTest : public RoomManagerTest {
 protected:
  RoomOverlayTest() {
    LaunchOptions options;
    options.flavor = Flavor::Development;
    PlatformHelper::Initialize(options);
  }
  ~RoomOverlayTest() override { PlatformHelper::Initialize(LaunchOptions{}); }
};

TEST_F(RoomOverlayTest, TheOverlayKeepsTheLastLinesAndShowsNamesAsWritten) {
  Meet(2);
  auto& master = *clients[0];
  auto overlay = master.manager->DebugOverlay();
  ASSERT_TRUE(overlay);
  master.Announce("<b>Ana</b>");
  Settle();
  ASSERT_EQ(overlay->Shown().size(), 1u);
  EXPECT_EQ(overlay->Shown()[0], "Sending <b>Ana</b> visualization data");
  for (int i = 0; i < 15; ++i) master.manager->Debug_PushMessage("line " + std::to_string(i));
  auto shown = overlay->Shown();
  ASSERT_EQ(shown.size(), RoomManager::DEBUG_MAX_LINES);
  EXPECT_EQ(shown.front(), "line 0") << "the oldest went";
  EXPECT_EQ(shown.back(), "line 14");
  for (auto& label : overlay->Owner().GetAllInChildren<ui::Text>()) EXPECT_FALSE(label->Style().richText);
}

// The lines clear 5 s after a push once the game session is past its start wait, not before, whatever
// the room's own state.
TEST_F(RoomOverlayTest, TheOverlayClearsOnlyOnceTheRaceIsPastItsStartWait) {
  Meet(2);
  StartLevel();
  for (auto& c : clients) c->Loaded();
  Settle();
  auto& master = *clients[0];
  ASSERT_EQ(master.manager->State(), RoomManager::RoomState::E_Playing);
  auto overlay = master.manager->DebugOverlay();
  ASSERT_TRUE(overlay);
  auto session = Object::CreateInactive("Session")->Add<GameSession>();
  for (auto state : {GameSession::State::WaitLoading, GameSession::State::WaitToStart}) {
    session->SetSessionState(state);
    master.manager->Debug_PushMessage("waiting");
    StepSeconds(RoomManager::DEBUG_CLEAR_DELAY + 1);
    EXPECT_FALSE(overlay->Shown().empty()) << static_cast<int>(state);
  }
  session->SetSessionState(GameSession::State::Countdown);
  master.manager->Debug_PushMessage("counting down");
  StepSeconds(RoomManager::DEBUG_CLEAR_DELAY - 1);
  EXPECT_FALSE(overlay->Shown().empty());
  StepSeconds(2);
  EXPECT_TRUE(overlay->Shown().empty());
  Object::Destroy(session->OwnerRef());
}

}  // namespace
}  // namespace dravik::testing
