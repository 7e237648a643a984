/*
 * Sends the state of a locally driven car to the room at a limited rate, and feeds received states
 * to a remote car's logic. Both directions wait until the race's racers have loaded, and the local
 * check keeps a car from doing both.
 */
#include "simulation/car/car_room_stream.h"

#include <algorithm>

#include "engine/core/time.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

void CarRoomStream::Update() {
  RoomTransport* room = Transport();
  auto shared = Owner().Get<SharedCarLogic>();
  if (!room || !shared) return;
  auto logic = shared->Logic();
  if (!logic || !logic->Details().IsLocal()) return;
  if (logic->Race() && !logic->Race()->AllRacersLoaded()) return;
  auto phase = logic->CurrentState();
  if (phase == CarLogic::State::Undefined || phase == CarLogic::State::Ended) return;
  double now = Time::Realtime();
  // lastSend starts negative, so the first send does not wait.
  if (lastSend >= 0 && now - lastSend < SEND_INTERVAL) return;
  lastSend = now;
  Bytes payload = RoomPacketData::Room_Serialize(RoomPacketData::Encode(logic->GenerateCurrentUpdateData()));
  room->Send(viewId, RoomPacketData::ROOM_TYPE_CODE, payload, room->RoomTime());
  ++sent;
}

void CarRoomStream::OnReceived(uint8_t typeCode, ByteView payload, double sentAt) {
  RoomTransport* room = Transport();
  auto shared = Owner().Get<SharedCarLogic>();
  auto packet = typeCode == RoomPacketData::ROOM_TYPE_CODE ? RoomPacketData::Room_Deserialize(payload) : std::nullopt;
  if (!packet || !room || !shared || !shared->Logic()) {
    ++dropped;
    return;
  }
  auto logic = shared->Logic();
  if (logic->Details().IsLocal()) return;
  if (logic->Race() && !logic->Race()->AllRacersLoaded()) return;
  // Clocks that disagree can make a message seem to arrive before it left: transit is never negative.
  double transit = std::max(0.0, room->TransitSince(sentAt));
  // The state is dated back to when it was sent: received at 100.00 after 0.08 s of transit, it
  // counts as 99.92.
  logic->UpdateFromRemotePacket(packet->Decode(), static_cast<float>(Time::Realtime() - transit));
}

}  // namespace dravik
