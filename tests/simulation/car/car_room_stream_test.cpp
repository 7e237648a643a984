#include <gtest/gtest.h>

#include <deque>

#include "engine/core/time.h"
#include "simulation/car/car_room_stream.h"
#include "simulation/car/remote_car_logic.h"
#include "simulation/car/shared_car_logic.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

// A room on one machine: messages arrive a few frames late, and the room clock may run ahead of or
// behind this device's real time.
class LoopbackRoom final : public RoomTransport {
 public:
  struct Message {
    int32_t view;
    uint8_t type;
    Bytes payload;
    double sentAt;
  };
  double skew = 0;
  std::deque<Message> inFlight;
  double RoomTime() const override { return Time::Realtime() + skew; }
  void Send(int32_t view, uint8_t type, ByteView payload, double sentAt) override {
    inFlight.push_back({view, type, Bytes(payload.begin(), payload.end()), sentAt});
  }
};

class CarRoom : public CarTest {
 protected:
  CarRoom() { RoomTransport::SetCurrent(&room); }
  ~CarRoom() override { RoomTransport::SetCurrent(nullptr); }
  LoopbackRoom room;
};

TEST_F(CarRoom, TheOwnersStatesSteerTheRemoteCopyAlsoWithSkewedClocks) {
  MakeTrack({{1500, 0}});
  auto local = Add(PlayerDetails::Type::LocalPlayer, 0);
  auto remote = Add(PlayerDetails::Type::RemotePlayer, 1);
  auto stream = remote->Owner().Get<CarRoomStream>();
  ASSERT_TRUE(stream);
  room.skew = -0.3;  // the room clock lags: naive transit times would be negative
  double start = Time::Realtime();
  float apart = Magnitude(remote->Position() - local->Position());
  Launch();
  for (int frame = 0; frame < 45 * 12; ++frame) {
    Step(1, 1.0 / 45);
    // Delivered two frames after sending, to the other car's view.
    while (!room.inFlight.empty() && room.inFlight.front().sentAt <= room.RoomTime() - 2.0 / 45) {
      auto m = room.inFlight.front();
      room.inFlight.pop_front();
      stream->OnReceived(m.type, m.payload, m.sentAt);
    }
  }
  int sent = local->Owner().Get<CarRoomStream>()->Sent();
  EXPECT_NEAR(sent / (Time::Realtime() - start), 1 / CarRoomStream::SEND_INTERVAL, 1.5) << "about twelve a second";
  auto* copy = dynamic_cast<RemoteCarLogic*>(remote.Get());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsPacketUpToDate()) << "a future-dated packet would block the later ones";
  EXPECT_NEAR(remote->TargetLane(), local->TargetLane(), 0.05f) << "the lane comes from the owner";
  // Pulled onto the owner's car: beside it, and behind by no more than the message's age at speed.
  Vec3 gap = remote->Position() - local->Position();
  EXPECT_GT(apart, 6);
  EXPECT_LT(std::abs(glm::dot(gap, axis::RIGHT)), 0.5f);
  EXPECT_LT(Magnitude(gap), 4.0f);

  // Messages of another type, or cut short, are dropped.
  Bytes shortPacket(RoomPacketData::SIZE - 1, 0);
  stream->OnReceived(RoomPacketData::ROOM_TYPE_CODE, shortPacket, room.RoomTime());
  stream->OnReceived(3, Bytes(RoomPacketData::SIZE, 0), room.RoomTime());
  EXPECT_EQ(stream->Dropped(), 2);
}

TEST_F(CarRoom, ARemoteCarTurnedBotIsTheSameCarToWhoeverHoldsIt) {
  MakeTrack({{800, 0}});
  auto remote = Add(PlayerDetails::Type::RemotePlayer, 1);
  CarRef held(remote);
  Launch();
  Step(45, 1.0 / 45);
  Vec3 at = remote->Position();
  auto bot = remote->SharedLogic()->Initialize(PlayerDetails::Type::LocalBot);
  Step(1, 1.0 / 45);
  EXPECT_FALSE(remote) << "the remote driver is gone";
  ASSERT_TRUE(held);
  EXPECT_EQ(held.Get(), bot);
  EXPECT_EQ(held->Details().PlayerType(), PlayerDetails::Type::LocalBot);
  EXPECT_EQ(held->CurrentState(), CarLogic::State::Running);
  EXPECT_LT(Magnitude(held->Position() - at), 2.0f) << "it drives on from where it was";
}

}  // namespace
}  // namespace dravik::testing
