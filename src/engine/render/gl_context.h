// Inside the renderer: whether its graphics context still exists, and reserved texture units.
#pragma once

#include <cstdint>

namespace dravik {

inline constexpr int SHADOW_UNIT = 15;
// Uploads and new targets bind here, so that they never disturb a material's bound textures.
inline constexpr int UPLOAD_UNIT = 14;

// The current context's number (each renderer makes a new one), or 0 when there is none.
// Device objects made under another number are gone with their context and must not be touched.
uint32_t GlContextId();
bool GlContextAlive();

}  // namespace dravik
