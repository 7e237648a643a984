// How a ghost racer is shown instead of its recorded looks (a career opponent, a qualifier rival):
// every member optional, its stats untouched.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/customization.h"
#include "data/common/player_icon.h"
#include "data/player/avatar_state.h"

namespace dravik {

struct VisualOverride {
  std::string playerName;
  std::string carId;
  std::optional<std::vector<CustomizationValue>> customizations;  // for carId
  std::optional<DataAvatarState> avatarState;
  std::optional<DataPlayerIcon> playerIcon;
};

// What racer identity needs of a ghost recording, which the race layer defines.
class IGhostData {
 public:
  virtual ~IGhostData() = default;
  // The recording's override, or null.
  virtual const VisualOverride* GetVisualOverride() const = 0;
};

}  // namespace dravik
