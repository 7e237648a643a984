// A car's rev limits as game data. The start game uses fixed limits of its own and does not read these.
#pragma once

#include <cstdint>

#include "toolbox/json_fields.h"

namespace dravik {

struct CarRpmLimits {
  int32_t idle = 0;
  int32_t redline = 0;
  int32_t whiteline = 0;
  int32_t greenline = 0;

  void Describe(json::Fields& f) { f("idle", idle)("redline", redline)("whiteline", whiteline)("greenline", greenline); }
};

}  // namespace dravik
