// The look of a reward's collect button on every reward track.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A collect button's state.
enum class CollectButtonState : int32_t {
  Undefined = 0,
  Hidden = 1,
  Locked = 2,
  Collectable = 3,
  Collected = 4,
};

}  // namespace dravik
