// A car's share of the multiplayer room: a car driven on this device (the player's, or a bot or ghost
// the room's master drives) sends its state a dozen times a second as a 45-byte relay message on its view, and a
// remote racer's car takes the messages its owner sent, dates them by their transit time on the room's
// shared clock and hands them to its driver. The room layer implements RoomTransport, binds each car's
// view and delivers received messages to the car's stream; without one, nothing flows.
#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/io/bytes.h"

namespace dravik {

class RoomTransport {
 public:
  virtual ~RoomTransport() = default;

  // The transport of the room the race runs in, or null outside multiplayer.
  static RoomTransport* Current() { return current; }
  static void SetCurrent(RoomTransport* transport) { current = transport; }

  // Seconds on the room's shared clock, the same on every device.
  virtual double RoomTime() const = 0;
  // Seconds from a room time to now, across the clock's wrap.
  virtual double TransitSince(double sentAt) const { return RoomTime() - sentAt; }
  // Relays a message of this type for this car's view to the other players, stamped with the room time.
  virtual void Send(int32_t viewId, uint8_t typeCode, ByteView payload, double sentAt) = 0;

 private:
  static inline RoomTransport* current = nullptr;
};

class CarRoomStream final : public Component {
 public:
  static constexpr float SEND_INTERVAL = 1.0f / 12;  // real seconds

  // The room the car streams in and its view there; the current transport when none is bound. The
  // room unbinds its cars before it goes.
  void Bind(RoomTransport* transport, int32_t id) {
    room = transport;
    viewId = id;
  }
  int32_t ViewId() const { return viewId; }
  int Sent() const { return sent; }
  int Dropped() const { return dropped; }

  // A relay message for this car's view, with the room time at which its owner sent it. Messages that
  // are not car states, or are cut short, are dropped and counted.
  void OnReceived(uint8_t typeCode, ByteView payload, double sentAt);

  void Update() override;

 private:
  RoomTransport* Transport() const { return room ? room : RoomTransport::Current(); }

  RoomTransport* room = nullptr;
  int32_t viewId = 0;
  double lastSend = -1;  // real seconds
  int sent = 0, dropped = 0;
};

}  // namespace dravik
