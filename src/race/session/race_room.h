// The real-time room a league race runs in, as the race session sees it: whether one runs, its
// identifier, this device's actor number, its clock and its leaving. The room layer plugs one in;
// without it every race runs on this device alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dravik {

// Who a room put on which grid slot, in the room's order.
struct RoomMatch {
  struct Seat {
    int32_t actorNumber = 0;
    int32_t startingPosition = 0;
  };
  std::string levelName;  // the track id
  std::vector<Seat> players;
};

class RaceRoom {
 public:
  virtual ~RaceRoom() = default;

  virtual bool IsMultiplayerSession() const = 0;
  virtual std::string SessionIdentifier() const = 0;
  virtual int32_t ActorNumber() const = 0;
  virtual int32_t MaxPlayers() const = 0;
  // The room server's clock, seconds, and the span between two of its readings across its wrap.
  virtual double Time() const = 0;
  virtual float ReliableTimeDelta(double from, double to) const = 0;
  virtual void Disconnect() = 0;

  // The room of the race that runs now, or null.
  static RaceRoom* Current() { return current; }
  static void SetCurrent(RaceRoom* room) { current = room; }
  // A room session runs now.
  static bool InSession() { return current && current->IsMultiplayerSession(); }

 private:
  static inline RaceRoom* current = nullptr;
};

}  // namespace dravik
