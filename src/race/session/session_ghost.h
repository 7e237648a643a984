// What the race session needs of a recorded opponent: the grid slot it was given, whether it is a
// dummy (no recorded run: a bot takes its slot), its driver and car, and its recorded result. The
// ghost recordings implement it; the session, the racers and the finish read it.
#pragma once

#include <cstdint>
#include <memory>

#include "data/identity/locked_player_state.h"
#include "data/identity/visual_override.h"

namespace dravik {

class SessionGhost : public IGhostData {
 public:
  // The grid slot this ghost fills; -1 before it is mapped.
  virtual int32_t MappedStartIndex() const = 0;
  // A ghost without keyframes: its slot is raced by a bot.
  virtual bool IsDummy() const = 0;
  // The recorded driver and car; null for a dummy made up on this device.
  virtual std::shared_ptr<const LockedPlayerState> PlayerState() const = 0;
  // The recorded race time, seconds.
  virtual float RaceTime() const = 0;
  virtual int32_t RaceStars() const = 0;
};

using SessionGhosts = std::vector<std::shared_ptr<const SessionGhost>>;

}  // namespace dravik
