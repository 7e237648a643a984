// The figures of the matchmaking page: one driver for each player, bot or recorded opponent who joins,
// standing in the lowest free slot of a small line-up that a camera of its own shows inside the page.
// A figure streams in by itself; one cleared while it streams never shows.
#pragma once

#include <cstdint>
#include <vector>

#include "data/player/avatar_state.h"
#include "engine/core/object.h"
#include "visuals/driver/driver_visualization.h"

namespace dravik {

class MatchmakeDriverView : public Component {
 public:
  static constexpr const char* LAYER = "3D UI";

  struct DriverInfo {
    int32_t playerId = -1;       // the room actor number; -1 for bots, ghosts and the qualifier's player
    int32_t transformIndex = 0;  // the slot
    Ref<DriverVisualization> visualization;
  };

  // The slot roots, left to right; their number is the number of figures shown.
  std::vector<Ref<Object>> transformRoots;

  // A figure in the lowest free slot; ignored when every slot is taken.
  void LoadDriver(int32_t playerId, const DataAvatarState& avatar);
  // Every figure of that id.
  void ClearDriver(int32_t playerId);
  void ClearDrivers();

  const std::vector<DriverInfo>& Drivers() const { return drivers; }

 private:
  void Release(DriverInfo& info);
  std::vector<DriverInfo> drivers;
};

}  // namespace dravik
