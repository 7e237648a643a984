// Small stand-ins the session tests share: a recorded ghost and a locked racer.
#pragma once

#include <memory>

#include "race/session/session_ghost.h"

namespace dravik::testing {

class FakeGhost final : public SessionGhost {
 public:
  FakeGhost(int32_t slot, bool dummy, float raceTime = 0, int32_t stars = 0)
      : slot(slot), dummy(dummy), raceTime(raceTime), stars(stars) {}
  const VisualOverride* GetVisualOverride() const override { return nullptr; }
  int32_t MappedStartIndex() const override { return slot; }
  bool IsDummy() const override { return dummy; }
  std::shared_ptr<const LockedPlayerState> PlayerState() const override { return state; }
  float RaceTime() const override { return raceTime; }
  int32_t RaceStars() const override { return stars; }

  int32_t slot;
  bool dummy;
  float raceTime;
  int32_t stars;
  std::shared_ptr<const LockedPlayerState> state;
};

inline std::shared_ptr<const LockedPlayerState> Racer(std::string name, std::string carId = "buggy") {
  return std::make_shared<LockedPlayerState>(
      LockedPlayerState::Create_Dynamic(std::move(name), {}, {}, LockedCarState::Create_DummyFromCarId(carId)));
}

}  // namespace dravik::testing
