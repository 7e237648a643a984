// Where cars stand at the start and park after the finish, relative to the track: each slot is an
// offset along the spline (in spline units, counted twice) and across the road (a share of the half
// width, positive to the right) from the spline point nearest to the component's object.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "simulation/car/car_race.h"
#include "simulation/track/track_root.h"

namespace dravik {

struct TrackSlot {
  float vertical = 0;
  float horizontal = 0;
};

// A slot in world terms.
struct SlotPlacement {
  Vec3 position{0};
  Vec3 forward{0, 0, 1};
  float lanePosition = 0;  // metres from the centre line, positive right
};

SlotPlacement CalculateWorldPosition(const Object& anchor, TrackSlot slot, float angle = 0);

class StartingGridConfig : public Singleton<StartingGridConfig> {
 public:
  std::vector<TrackSlot> positions;
  int PositionCount() const { return static_cast<int>(positions.size()); }
  // index is 1-based; outside 1..count the centre-line point nearest the grid object.
  SlotPlacement GetStartingPosition(int index) const;
};

class ParkingConfig : public Singleton<ParkingConfig> {
 public:
  static constexpr float APPROACH_OFFSET = 7.5f;  // metres before the spot
  struct ParkingSpot {
    float vertical = 0;
    float horizontal = 0;
    float angle = 0;  // degrees about world up from the track direction
    bool reserved = false;
  };
  enum class ParkingState : int { Breaking = 0, Approach = 1, Parking = 2, Parked = 3 };
  struct ParkingValues {
    Vec3 position{0};
    Quat rotation{IDENTITY};
    Vec3 approach{0};
    ParkingState state = ParkingState::Breaking;
  };

  std::vector<ParkingSpot> positions;
  // The next free spot; none with short tracks or when all are taken.
  std::optional<ParkingValues> ReserveSpot(bool shortTracks);
  // The same as the finishing car drives it.
  std::shared_ptr<dravik::ParkingSpot> ReserveCarSpot(bool shortTracks);
  SlotPlacement Placement(const ParkingSpot& spot) const;
};

}  // namespace dravik
