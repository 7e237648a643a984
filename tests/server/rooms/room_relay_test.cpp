// The room service against bare wire clients over loopback: admission, matchmaking, ordering, the
// master's hand-over, the cache, streams, injected trouble and hostile peers.
#include "server/rooms/room_relay.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/core/log.h"

#include "wire_client.h"

namespace dravik::server::rooms::testing {
namespace {

using namespace dravik::rooms;
using namespace dravik::rooms::wire;

class RoomRelayTest : public ::testing::Test {
 protected:
  void Open(RelayFaults faults = {}, RelayLimits limits = {}) {
    relay = std::make_unique<RoomRelay>([](std::string_view token) { return token.starts_with("good"); }, clock,
                                        Random(7));
    RelayOptions options;
    options.port = 0;
    options.faults = faults;
    options.limits = limits;
    std::string error;
    ASSERT_TRUE(relay->Open(options, &error)) << error;
  }

  WireClient& NewClient() { return *clients.emplace_back(std::make_unique<WireClient>(relay->Port())); }

  bool Run(const std::function<bool()>& done, double seconds = 5) {
    std::vector<WireClient*> all;
    all.reserve(clients.size());
    for (auto& c : clients) all.push_back(c.get());
    return RunUntil(*relay, all, done, seconds);
  }

  WireClient& Admitted() {
    WireClient& c = NewClient();
    EXPECT_TRUE(Run([&] { return c.connected; }));
    c.Send(Hello{PROTOCOL_VERSION, "1.3.6", "eu", "good-token"});
    EXPECT_TRUE(Run([&] { return c.Count<Welcome>() == 1; }));
    return c;
  }

  // A random join into the lobby the matchmaking uses, with two lobby properties.
  Joined JoinRandom(WireClient& c, const std::string& filter, int32_t rating = 500, int32_t maxPlayers = 4,
                    bool cleanup = true) {
    JoinRoom join;
    join.lobby = "PrimarySqlLobby";
    join.filteredLobby = true;
    join.filter = filter;
    join.options = {maxPlayers, cleanup, {{"C0", rating}, {"C1", std::string("GENERATED")}}, {"C0", "C1"}};
    join.nickName = "player";
    join.playerProperties = {{"pi", std::string("info")}};
    size_t before = c.Count<Joined>();
    c.Send(join);
    EXPECT_TRUE(Run([&] { return c.Count<Joined>() > before; }));
    return c.All<Joined>().back();
  }

  SystemRealClock clock;
  std::unique_ptr<RoomRelay> relay;
  std::vector<std::unique_ptr<WireClient>> clients;
};

TEST_F(RoomRelayTest, AdmitsOnlySignedInPlayersAndPutsOutGarbage) {
  Open();
  WireClient& stranger = NewClient();
  ASSERT_TRUE(Run([&] { return stranger.connected; }));
  stranger.Send(Hello{PROTOCOL_VERSION, "1.3.6", "eu", "forged"});
  ASSERT_TRUE(Run([&] { return stranger.closed; }));
  ASSERT_EQ(stranger.Count<Refused>(), 1u);
  EXPECT_EQ(stranger.All<Refused>()[0].cause, 3);  // not admitted
  EXPECT_EQ(stranger.Count<Welcome>(), 0u);

  // Nothing but a greeting is heard before admission: a join is a strike, not a room.
  WireClient& eager = NewClient();
  ASSERT_TRUE(Run([&] { return eager.connected; }));
  eager.Send(JoinRoom{.lobby = "PrimarySqlLobby"});
  Run([] { return false; }, 0.1);
  EXPECT_EQ(relay->RoomCount(), 0u);
  EXPECT_EQ(eager.Count<Joined>(), 0u);

  // A peer that keeps sending garbage is put out; one bad message alone is only dropped.
  WireClient& noisy = Admitted();
  noisy.SendRaw({0xEE, 1, 2, 3});
  Run([] { return false; }, 0.1);
  EXPECT_FALSE(noisy.closed);
  for (int i = 0; i < 8; ++i) noisy.SendRaw({3, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F});  // a count far past the end
  ASSERT_TRUE(Run([&] { return noisy.closed; }));
  EXPECT_EQ(relay->Expelled(), 1u);
}

TEST_F(RoomRelayTest, JoinsOrCreatesByTheLobbyFilter) {
  Open();
  WireClient& a = Admitted();
  WireClient& b = Admitted();
  WireClient& c = Admitted();
  WireClient& d = Admitted();
  Joined first = JoinRandom(a, "C0 >= 0 AND C0 <= 10000 AND C1 = 'GENERATED'", 500, 2);
  EXPECT_EQ(first.localActor, 1);
  EXPECT_EQ(first.masterActor, 1);
  ASSERT_EQ(first.players.size(), 1u);
  EXPECT_EQ(first.players[0].properties.at("pi"), RoomValue(std::string("info")));  // set before joining

  Joined second = JoinRandom(b, "(C0 > 100 AND C0 < 900) OR C1 = 'NONE'");
  EXPECT_EQ(second.name, first.name);
  EXPECT_EQ(second.localActor, 2);
  EXPECT_EQ(second.masterActor, 1);
  EXPECT_EQ(second.players.size(), 2u);
  ASSERT_TRUE(Run([&] { return a.Count<PlayerEntered>() == 1; }));
  EXPECT_EQ(a.All<PlayerEntered>()[0].player.actorNumber, 2);
  // Only the master opens, closes or writes the room's table: a member's attempts are refused and
  // logged, the master's go out.
  std::vector<std::string> warnings;
  std::mutex warningsLock;
  Log::SetSink([&](LogLevel level, std::string_view channel, std::string_view message) {
    std::lock_guard lock(warningsLock);
    if (level == LogLevel::Warning && channel == "Rooms") warnings.emplace_back(message);
  });
  b.Send(wire::SetRoomOpen{false});
  b.Send(wire::SetRoomProperties{{{"bf", std::string("forged finish")}}});
  b.Send(SetPlayerProperties{{{"ll", true}}});
  ASSERT_TRUE(Run([&] { return a.Count<PlayerPropertiesChanged>() == 1; }));
  EXPECT_EQ(a.Count<RoomOpenChanged>(), 0u);
  EXPECT_EQ(a.Count<RoomPropertiesChanged>(), 0u);
  EXPECT_EQ(b.Count<RoomPropertiesChanged>(), 0u);
  EXPECT_EQ(relay->RefusedChanges(), 2u);
  EXPECT_EQ(relay->Expelled(), 0u) << "a refusal is no strike: a member may think itself master a moment too long";
  a.Send(wire::SetRoomProperties{{{"bf", std::string("bot finish")}}});
  ASSERT_TRUE(Run([&] { return b.Count<RoomPropertiesChanged>() == 1; }));
  EXPECT_EQ(b.All<RoomPropertiesChanged>()[0].changes.at("bf"), RoomValue(std::string("bot finish")));
  {
    std::lock_guard lock(warningsLock);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("actor 2"), std::string::npos) << warnings[1];
  }
  Log::SetSink({});
  a.Send(wire::SetRoomOpen{false});
  ASSERT_TRUE(Run([&] { return b.Count<RoomOpenChanged>() == 1; }));
  a.Send(wire::SetRoomOpen{true});
  ASSERT_TRUE(Run([&] { return b.Count<RoomOpenChanged>() == 2; }));

  // The room is full at two: a third player who fits the filter gets a room of its own.
  Joined third = JoinRandom(c, "C0 = 500");
  EXPECT_NE(third.name, first.name);
  EXPECT_EQ(third.localActor, 1);
  // A filter no room passes creates one; one that does not parse is refused.
  Joined fourth = JoinRandom(d, "C0 > 5000", 7000);
  EXPECT_NE(fourth.name, third.name);
  d.Send(JoinRoom{.random = true, .lobby = "PrimarySqlLobby", .filter = "C0 >= 'x"});
  ASSERT_TRUE(Run([&] { return d.Count<JoinFailed>() == 1; }));  // already in a room
  EXPECT_EQ(relay->RoomCount(), 3u);

  WireClient& e = Admitted();
  e.Send(JoinRoom{.random = true, .lobby = "PrimarySqlLobby", .filteredLobby = true, .filter = "C0 >= 'x"});
  ASSERT_TRUE(Run([&] { return e.Count<JoinFailed>() == 1; }));
  EXPECT_EQ(e.All<JoinFailed>()[0].kind, JoinKind::Random);

  // A closed room takes nobody, by filter or by name.
  c.Send(wire::SetRoomOpen{false});
  ASSERT_TRUE(Run([&] { return c.Count<RoomOpenChanged>() == 1; }));
  Joined fifth = JoinRandom(e, "C0 = 500");
  EXPECT_NE(fifth.name, third.name);
  WireClient& f = Admitted();
  f.Send(JoinRoom{.random = false, .roomName = third.name, .lobby = "PrimarySqlLobby", .filteredLobby = true});
  ASSERT_TRUE(Run([&] { return f.Count<JoinFailed>() == 1; }));
  EXPECT_EQ(f.All<JoinFailed>()[0].kind, JoinKind::Named);
}

TEST_F(RoomRelayTest, ChangesAndEventsReachEveryoneInOrderWithTheirSender) {
  Open();
  WireClient& a = Admitted();
  WireClient& b = Admitted();
  JoinRandom(a, "");
  JoinRandom(b, "");
  // Interleaved writes of both: two "bf" writes in a row stay two changes.
  a.Send(wire::SetRoomProperties{{{"bf", 1}}});
  a.Send(wire::SetRoomProperties{{{"bf", 2}}});
  for (int i = 0; i < 20; ++i) b.Send(wire::RaiseEvent{static_cast<uint8_t>(i), i % 2 == 0, false, {i}});
  b.Send(SetPlayerProperties{{{"ll", true}}});
  b.Send(SetPlayerProperties{{{"pi", RoomValue{}}}});  // null removes
  ASSERT_TRUE(Run([&] { return a.Count<PlayerPropertiesChanged>() == 2 && b.Count<PlayerPropertiesChanged>() == 2; }));

  for (WireClient* c : {&a, &b}) {
    auto rooms = c->All<RoomPropertiesChanged>();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].changes.at("bf"), RoomValue(1));
    EXPECT_EQ(rooms[1].changes.at("bf"), RoomValue(2));
    EXPECT_EQ(rooms[0].sender, 1);
    auto players = c->All<PlayerPropertiesChanged>();
    EXPECT_EQ(players[0].target, 2);
    EXPECT_EQ(players[0].sender, 2);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(players[1].changes.at("pi")));
  }
  // To the others: every event; to all: the sender hears its own even ones too.
  auto atA = a.All<Event>(), atB = b.All<Event>();
  ASSERT_EQ(atA.size(), 20u);
  ASSERT_EQ(atB.size(), 10u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(atA[i].code, i);
    EXPECT_EQ(atA[i].sender, 2);
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(atB[i].code, 2 * i);

  // A late joiner sees the table as it stands.
  WireClient& c = Admitted();
  Joined late = JoinRandom(c, "");
  ASSERT_EQ(late.players.size(), 3u);
  EXPECT_EQ(late.properties.at("bf"), RoomValue(2));
  EXPECT_EQ(late.players[1].properties.at("ll"), RoomValue(true));
  EXPECT_FALSE(late.players[1].properties.contains("pi"));
}

TEST_F(RoomRelayTest, AMasterWhoLeavesHandsOverBeforeTheOthersHearOfIt) {
  Open();
  WireClient& a = Admitted();
  WireClient& b = Admitted();
  WireClient& c = Admitted();
  JoinRandom(a, "", 500, 4, false);
  JoinRandom(b, "");
  JoinRandom(c, "");
  a.Send(SendStream{1001, 10, {1, 2, 3}});
  a.Send(wire::RaiseEvent{15, false, true, {std::string("racer of a")}});
  ASSERT_TRUE(Run([&] { return b.Count<Stream>() >= 1 && c.Count<Event>() == 1; }));

  a.Send(wire::LeaveRoom{});
  ASSERT_TRUE(Run([&] { return a.Count<Left>() == 1 && b.Count<PlayerLeft>() == 1 && c.Count<PlayerLeft>() == 1; }));
  for (WireClient* x : {&b, &c}) {
    int switched = x->IndexOf<MasterSwitched>();
    int handed = x->IndexOf<ViewOwnerChanged>([](auto& v) { return v.viewId == 1001 && v.owner == 2; });
    int left = x->IndexOf<PlayerLeft>();
    ASSERT_GE(switched, 0);
    EXPECT_EQ(x->All<MasterSwitched>()[0].actorNumber, 2);
    EXPECT_LT(switched, handed);
    EXPECT_LT(handed, left);
  }
  // The new master drives the view; the old owner's range is not reopened to others.
  b.Send(SendStream{1001, 20, {9}});
  c.Send(SendStream{1001, 21, {8}});
  ASSERT_TRUE(Run([&] { return c.Count<Stream>() == 2; }));
  EXPECT_EQ(c.All<Stream>()[1].owner, 2);
  EXPECT_EQ(c.All<Stream>()[1].bytes, Bytes{9});

  // The room kept the leaver's cached event (it asked not to clean up), for a player who comes later.
  WireClient& d = Admitted();
  JoinRandom(d, "");
  ASSERT_TRUE(Run([&] { return d.Count<Event>() == 1; }));
  EXPECT_EQ(d.All<Event>()[0].sender, 1);
  EXPECT_EQ(d.All<Event>()[0].payload[0], RoomValue(std::string("racer of a")));
  EXPECT_GE(d.IndexOf<ViewOwnerChanged>([](auto& v) { return v.viewId == 1001 && v.owner == 2; }), 0);
}

TEST_F(RoomRelayTest, StreamsGoToTheOthersWithSendTimeAndOnlyFromTheirOwner) {
  Open();
  WireClient& a = Admitted();
  WireClient& b = Admitted();
  JoinRandom(a, "");
  JoinRandom(b, "");
  a.Send(SendStream{1001, 4294967000u, {7, 7}});
  a.Send(SendStream{2001, 5, {6}});  // in b's range: not a's to send
  b.Send(SendStream{2001, 6, {5}});
  ASSERT_TRUE(Run([&] { return b.Count<Stream>() == 1 && a.Count<Stream>() == 1; }));
  Run([] { return false; }, 0.1);
  ASSERT_EQ(b.Count<Stream>(), 1u);
  EXPECT_EQ(b.All<Stream>()[0].viewId, 1001);
  EXPECT_EQ(b.All<Stream>()[0].owner, 1);
  EXPECT_EQ(b.All<Stream>()[0].sentMs, 4294967000u);
  EXPECT_EQ(a.All<Stream>()[0].viewId, 2001);
  EXPECT_EQ(a.Count<Stream>(), 1u);
}

TEST_F(RoomRelayTest, DelayJitterAndLossKeepReliableMessagesWholeAndInOrder) {
  Open({.delayMs = 150, .jitterMs = 40, .loss = 0.05});
  WireClient& a = Admitted();
  WireClient& b = Admitted();
  JoinRandom(a, "");
  JoinRandom(b, "");
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) {
    a.Send(wire::RaiseEvent{1, true, false, {i, std::string(200, 'x')}});
    a.Send(SendStream{1001, static_cast<uint32_t>(i), {static_cast<uint8_t>(i)}});
  }
  ASSERT_TRUE(Run([&] { return b.Count<Event>() == 60 && a.Count<Event>() == 60; }, 10));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  for (WireClient* x : {&a, &b}) {
    auto events = x->All<Event>();
    for (int i = 0; i < 60; ++i) {
      EXPECT_EQ(events[i].payload[0], RoomValue(i));
      EXPECT_EQ(std::get<std::string>(events[i].payload[1]).size(), 200u);
    }
  }
  // Streams may be lost, never invented.
  Run([] { return false; }, 0.4);
  EXPECT_LE(b.Count<Stream>(), 60u);
  EXPECT_GE(b.Count<Stream>(), 40u);
}

TEST_F(RoomRelayTest, BoundsWhatAPeerCanMakeItHold) {
  RelayLimits limits;
  limits.maxCachedEvents = 3;
  limits.maxProperties = 4;
  limits.maxRooms = 1;
  Open({}, limits);
  WireClient& a = Admitted();
  WireClient& b = Admitted();
  JoinRandom(a, "", 500);
  for (int i = 0; i < 5; ++i) a.Send(wire::RaiseEvent{static_cast<uint8_t>(i), true, true, {}});
  a.Send(SetPlayerProperties{{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}});  // five with "pi"
  ASSERT_TRUE(Run([&] { return a.Count<Event>() == 3; }));
  Run([] { return false; }, 0.1);
  EXPECT_EQ(a.Count<Event>(), 3u);
  EXPECT_EQ(a.Count<PlayerPropertiesChanged>(), 0u);
  // The only room allowed exists; a player whose filter it fails cannot make another.
  b.Send(JoinRoom{.random = true, .lobby = "PrimarySqlLobby", .filteredLobby = true, .filter = "C0 > 900"});
  ASSERT_TRUE(Run([&] { return b.Count<JoinFailed>() == 1; }));
  EXPECT_EQ(b.All<JoinFailed>()[0].kind, JoinKind::Create);
}

}  // namespace
}  // namespace dravik::server::rooms::testing
