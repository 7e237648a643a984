// Inside the renderer: whether its graphics context still exists, and reserved texture units.
#pragma once

namespace dravik {

inline constexpr int SHADOW_UNIT = 15;

bool GlContextAlive();
void SetGlContextAlive(bool alive);

}  // namespace dravik
