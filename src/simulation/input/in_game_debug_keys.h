// Development hooks of the race's input: a flag that keeps the start game's rev gauge on screen (and
// the start game from ending on its own) while a development tool sets it, and three events a
// development tool may raise. Nothing in a player build sets or raises them.
#pragma once

#include "engine/core/callback.h"

namespace dravik::InGameDebugKeys {

// NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
inline bool ShowIngameRpm = false;
inline Event<> OnToggleRpm;
inline Event<> OnDebugCrash;
inline Event<> OnDebugWin;
// NOLINTEND(readability-identifier-naming)

}  // namespace dravik::InGameDebugKeys
