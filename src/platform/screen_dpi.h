// The screen's density, for sizes that must be the same on every phone (a drag threshold in
// millimetres). The host reads it from the window system; an unknown density (0) counts as the
// fallback.
#pragma once

namespace dravik {

inline constexpr float FALLBACK_DPI = 160;

// The reported density, or FALLBACK_DPI when it is unknown or not a sensible number.
float UsableDpi(float reported);
// The current screen's density, from the host's input; FALLBACK_DPI before there is one.
float ScreenDpi();

}  // namespace dravik
