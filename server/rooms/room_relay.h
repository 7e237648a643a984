// The room service: a relay on its own UDP port that admits only players the game server has signed
// in, keeps lobbies of rooms joined by a filter over their lobby properties (or created), numbers the
// actors, names a master, and passes property changes, events and view streams between players in
// the order it applied them. It knows nothing of racing. Everything a peer can make it hold is bounded.
//
// Tests pump it from their own thread (`Pump`); `dravik-server` runs it on a thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace dravik::server::rooms {

inline constexpr uint16_t DEFAULT_ROOM_PORT = 7780;

struct RelayLimits {
  size_t maxPeers = 256;
  size_t maxRooms = 128;
  int32_t maxPlayersPerRoom = 8;
  size_t maxProperties = 64;            // entries of one player's or one room's table
  size_t maxTableBytes = 16 * 1024;     // encoded bytes of one table
  size_t maxCachedEvents = 256;         // per room
  size_t maxCachedBytes = 64 * 1024;    // per room
  size_t maxViewsPerActor = 32;
  double messagesPerSecond = 120;       // sustained, per peer
  double messageBurst = 240;
  double strikeLimit = 16;              // malformed or refused messages before a peer is put out
  uint32_t helloTimeoutMs = 5000;       // time a new connection has to present its token
};

// Trouble the service adds to what it sends: a delay, a random extra delay of up to `jitterMs`, and
// a share of lost messages (reliable ones are then sent late, as a retransmission would be).
struct RelayFaults {
  double delayMs = 0;
  double jitterMs = 0;
  double loss = 0;  // 0..1
};

struct RelayOptions {
  std::string host = "127.0.0.1";
  uint16_t port = DEFAULT_ROOM_PORT;  // 0: any free port
  RelayLimits limits;
  RelayFaults faults;
  uint32_t clockStartMs = 0;  // the service clock's reading at start; it wraps after 2^32 ms
};

// Whether a sign-in token belongs to a player the game server has logged in.
using Admission = std::function<bool(std::string_view token)>;

class RoomRelay {
 public:
  RoomRelay(Admission admit, const RealClock& clock, Random random);
  ~RoomRelay();
  RoomRelay(const RoomRelay&) = delete;
  RoomRelay& operator=(const RoomRelay&) = delete;

  // Opens the port; false with one line in *error.
  bool Open(const RelayOptions& options, std::string* error);
  // One round: waits up to waitMs for traffic, handles it and sends what is due.
  void Pump(uint32_t waitMs = 0);
  // Pumps on a thread of its own until Stop.
  void Start();
  void Stop();

  uint16_t Port() const;
  uint32_t ServerMs() const;
  size_t RoomCount() const;
  size_t PeerCount() const;
  // The peers put out for sending garbage or flooding, since opening.
  size_t Expelled() const;
  // The master-only changes (the room's table, its open flag) a member who is not the master asked
  // for, refused and logged, since opening.
  size_t RefusedChanges() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
  std::thread thread;
  std::atomic<bool> running{false};
};

}  // namespace dravik::server::rooms
