// The player's progress with one mentor.
#pragma once

#include <string>

#include "toolbox/json_fields.h"

namespace dravik {

struct DataMentorState {
  std::string id;
  int32_t level = 0;  // levels reached
  int32_t tokens = 0;

  void Describe(json::Fields& f) { f("id", id)("level", level)("tokens", tokens); }
};

}  // namespace dravik
