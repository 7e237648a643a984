// A track of the static data: its name, pictures and difficulty.
#pragma once

#include <string>

#include "toolbox/json_fields.h"

namespace dravik {

struct DataTrack {
  std::string id;
  std::string localizationKey;
  std::string trackBanner;
  std::string trackIcon;  // address of the track picture
  bool inUse = true;
  int32_t difficulty = 0;

  const std::string& ID() const { return id; }

  void Describe(json::Fields& f) {
    f("id", id)("localizationKey", localizationKey)("trackBanner", trackBanner)("trackIcon", trackIcon)("inUse", inUse)(
        "difficulty", difficulty);
  }
};

}  // namespace dravik
