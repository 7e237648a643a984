// The game's room client against the real room service over loopback: a few clients meet, write
// and raise in order, hand over the master, read the cache, stream, and survive injected trouble.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/clock.h"
#include "platform/rooms/enet_room_service.h"
#include "server/rooms/room_relay.h"

namespace dravik::rooms {
namespace {

using server::rooms::RelayFaults;
using server::rooms::RoomRelay;

// What a client heard, in order, as one line each.
struct Recorder : RoomListener {
  std::vector<std::string> heard;
  std::vector<std::pair<uint8_t, std::vector<RoomValue>>> events;
  std::vector<int32_t> eventSenders;
  std::vector<std::pair<int32_t, double>> streams;  // view, send time
  std::optional<DisconnectCause> disconnected;
  bool connected = false;

  void OnConnectedToMaster() override { connected = true; }
  void OnDisconnected(DisconnectCause cause) override { disconnected = cause; }
  void OnJoinedRoom() override { heard.push_back("joined"); }
  void OnPlayerEnteredRoom(const RoomPlayer& p) override { heard.push_back("entered " + std::to_string(p.actorNumber)); }
  void OnPlayerLeftRoom(const RoomPlayer& p) override { heard.push_back("left " + std::to_string(p.actorNumber)); }
  void OnMasterClientSwitched(const RoomPlayer& p) override { heard.push_back("master " + std::to_string(p.actorNumber)); }
  void OnRoomPropertiesUpdate(const RoomProperties& changed, int32_t sender) override {
    if (auto it = changed.find("bf"); it != changed.end())
      heard.push_back("bf " + std::to_string(std::get<int32_t>(it->second)) + " from " + std::to_string(sender));
  }
  void OnPlayerPropertiesUpdate(const RoomPlayer& target, const RoomProperties& changed, int32_t sender) override {
    for (auto& [key, value] : changed)
      heard.push_back(key + " of " + std::to_string(target.actorNumber) + " from " + std::to_string(sender));
  }
  void OnEvent(uint8_t code, const std::vector<RoomValue>& payload, int32_t sender) override {
    events.emplace_back(code, payload);
    eventSenders.push_back(sender);
  }
  void OnViewStream(int32_t viewId, int32_t, double sentTime, std::span<const uint8_t>) override {
    streams.emplace_back(viewId, sentTime);
  }
  void OnViewOwnerChanged(int32_t viewId, int32_t owner) override {
    heard.push_back("view " + std::to_string(viewId) + " to " + std::to_string(owner));
  }
};

class RoomClientTest : public ::testing::Test {
 protected:
  void Open(RelayFaults faults = {}) {
    relay = std::make_unique<RoomRelay>([](std::string_view token) { return token == "session"; }, clock, Random(3));
    server::rooms::RelayOptions options;
    options.port = 0;
    options.faults = faults;
    options.clockStartMs = 4294967295u - 2000;  // the service clock wraps during the test
    std::string error;
    ASSERT_TRUE(relay->Open(options, &error)) << error;
  }

  struct Client {
    std::unique_ptr<EnetRoomService> service;
    Recorder heard;
  };

  Client& Connect(const std::string& token = "session") {
    auto& c = *clients.emplace_back(std::make_unique<Client>());
    c.service = std::make_unique<EnetRoomService>(clock);
    c.service->SetListener(&c.heard);
    EXPECT_TRUE(c.service->Connect({"127.0.0.1", relay->Port(), "1.3.6", "eu", token}));
    EXPECT_FALSE(c.service->Connect({"127.0.0.1", relay->Port(), "1.3.6", "eu", token}));  // already on its way
    Run([&] { return c.heard.connected || c.heard.disconnected; });
    return c;
  }

  void Join(Client& c, bool cleanup = true) {
    RoomOptions options;
    options.cleanupCacheOnLeave = cleanup;
    options.customProperties = {{"C0", 500}, {"C1", std::string("GENERATED")}};
    options.lobbyProperties = {"C0", "C1"};
    ASSERT_TRUE(c.service->JoinRandomOrCreateRoom({"PrimarySqlLobby", true},
                                                  "C0 >= 0 AND C0 <= 10000 AND C1 = 'GENERATED'", options));
    ASSERT_TRUE(Run([&] { return c.service->CurrentRoom() != nullptr; }));
  }

  bool Run(const std::function<bool()>& done, double seconds = 8) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      relay->Pump(1);
      for (auto& c : clients) c->service->Service();
      if (done()) return true;
    }
    return false;
  }

  SystemRealClock clock;
  std::unique_ptr<RoomRelay> relay;
  std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(RoomClientTest, RefusesAPlayerWithoutASession) {
  Open();
  Client& c = Connect("made-up");
  ASSERT_TRUE(c.heard.disconnected);
  EXPECT_EQ(*c.heard.disconnected, DisconnectCause::NotAdmitted);
  EXPECT_FALSE(c.service->IsConnected());
  EXPECT_FALSE(c.heard.connected);
}

TEST_F(RoomClientTest, PlayersMeetAndHearEveryChangeInOrderWithTheMasterSwitchFirst) {
  Open();
  Client& a = Connect();
  Client& b = Connect();
  a.service->SetLocalPlayerProperties({{"pi", std::string("Ana")}});  // before joining: carried in
  Join(a, false);
  Join(b);
  ASSERT_TRUE(Run([&] { return a.service->CurrentRoom()->players.size() == 2; }));
  EXPECT_EQ(a.service->CurrentRoom()->name, b.service->CurrentRoom()->name);
  EXPECT_TRUE(a.service->IsMasterClient());
  EXPECT_EQ(b.service->LocalActorNumber(), 2);
  EXPECT_EQ(b.service->CurrentRoom()->players.at(1).properties.at("pi"), RoomValue(std::string("Ana")));

  a.service->SetRoomProperties({{"bf", 1}});
  a.service->SetRoomProperties({{"bf", 2}});
  b.service->SetLocalPlayerProperties({{"ll", true}});
  int32_t view = a.service->AllocateViewId();
  EXPECT_EQ(view, 1001);
  a.service->RaiseEvent(15, {view, std::string("car")}, {EventTarget::Others, true});
  a.service->RaiseEvent(5, {RoomBlob{5, {1, 2}}}, {EventTarget::All, false});
  const uint8_t state[] = {1, 2, 3};
  ASSERT_TRUE(Run([&] {
    a.service->SendViewStream(view, state);
    return b.heard.events.size() == 2 && !b.heard.streams.empty() && a.heard.events.size() == 1;
  }));
  // Both hear the changes in the one order the service applied them, each writer's own in its order.
  auto changes = [](const Client& c) {
    std::vector<std::string> seen;
    for (auto& line : c.heard.heard)
      if (line.starts_with("bf") || line.starts_with("ll")) seen.push_back(line);
    return seen;
  };
  auto seen = changes(a);
  EXPECT_EQ(changes(b), seen);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_LT(std::find(seen.begin(), seen.end(), "bf 1 from 1"), std::find(seen.begin(), seen.end(), "bf 2 from 1"));
  EXPECT_NE(std::find(seen.begin(), seen.end(), "ll of 2 from 2"), seen.end());
  EXPECT_EQ(b.heard.events[0].first, 15);
  EXPECT_EQ(b.heard.events[1].first, 5);
  EXPECT_EQ(b.heard.eventSenders[0], 1);
  EXPECT_EQ(a.heard.events[0].first, 5);  // to all: the sender hears its own
  EXPECT_EQ(b.service->ViewOwner(view), 1);
  // The send time is the service's clock, which wraps at 2^32 ms.
  double sent = b.heard.streams[0].second;
  EXPECT_TRUE(sent > 4294960.0 || sent < 60.0) << sent;
  EXPECT_NEAR(std::fmod(a.service->ServerTime() - sent + 4294967.296, 4294967.296), 0.0, 0.5);

  // The master goes: the other hears the switch and takes its views before it hears it left.
  Client& c = Connect();
  Join(c);
  ASSERT_TRUE(Run([&] { return b.service->CurrentRoom()->players.size() == 3; }));
  a.service->Disconnect();
  ASSERT_TRUE(Run([&] { return b.service->CurrentRoom()->players.size() == 2; }));
  auto from = std::find(b.heard.heard.begin(), b.heard.heard.end(), "master 2");
  ASSERT_NE(from, b.heard.heard.end());
  EXPECT_EQ(std::vector<std::string>(from, b.heard.heard.end()),
            (std::vector<std::string>{"master 2", "view 1001 to 2", "left 1"}));
  EXPECT_TRUE(b.service->IsMasterClient());
  EXPECT_EQ(b.service->ViewOwner(view), 2);
  // A late joiner still gets the gone master's announcement from the cache.
  EXPECT_EQ(c.heard.events.size(), 1u);
  EXPECT_EQ(c.heard.eventSenders[0], 1);
}

TEST_F(RoomClientTest, DelayJitterAndLossKeepEventsWholeAndInOrder) {
  Open({.delayMs = 150, .jitterMs = 50, .loss = 0.05});
  Client& a = Connect();
  Client& b = Connect();
  ASSERT_TRUE(a.heard.connected && b.heard.connected);
  Join(a);
  Join(b);
  for (int i = 0; i < 40; ++i) a.service->RaiseEvent(static_cast<uint8_t>(i), {i}, {});
  ASSERT_TRUE(Run([&] { return b.heard.events.size() == 40; }, 15));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(b.heard.events[i].second[0], RoomValue(i));
  // The clock estimate stays within a few frames of the service's, the round trip halved. Jitter alone can make
  // the two legs of the best round trip differ by 50 ms each way, and a busy machine answers later still.
  Run([] { return false; }, 1.5);
  double service = relay->ServerMs() / 1000.0;
  EXPECT_NEAR(std::fmod(b.service->ServerTime() - service + 4294967.296 + 1000, 4294967.296) - 1000, 0.0, 0.15);
  EXPECT_GT(b.service->RoundTrip(), 0.15);
}

TEST_F(RoomClientTest, AServiceThatGoesAwayIsReportedAsADisconnection) {
  Open();
  Client& a = Connect();
  Join(a);
  relay.reset();  // gone without a word
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(12);
  while (!a.heard.disconnected && std::chrono::steady_clock::now() < end) a.service->Service();
  ASSERT_TRUE(a.heard.disconnected);
  EXPECT_EQ(*a.heard.disconnected, DisconnectCause::Timeout);
  EXPECT_EQ(a.service->CurrentRoom(), nullptr);
}

}  // namespace
}  // namespace dravik::rooms
