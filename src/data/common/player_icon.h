// A player's icon and the badge around it, shown on leaderboards, cards and race grids.
#pragma once

#include <string>

#include "toolbox/json_fields.h"

namespace dravik {

struct DataPlayerIcon {
  std::string iconId;
  std::string badgeId;

  static DataPlayerIcon Create(std::string iconId, std::string badgeId) { return {std::move(iconId), std::move(badgeId)}; }
  // Both ids empty.
  static DataPlayerIcon Dummy() { return {}; }
  // The icon's asset address: its id in lower case.
  std::string IconAddress() const;
  bool operator==(const DataPlayerIcon&) const = default;

  void Describe(json::Fields& f) {
    f("iconId", iconId, json::Presence::Optional)("badgeId", badgeId, json::Presence::Optional);
  }
};

}  // namespace dravik
