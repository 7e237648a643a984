/*
 * Screens the reported density, passing 0 when no input exists, so callers get a finite, positive
 * number.
 */
#include "platform/screen_dpi.h"

#include <cmath>

#include "engine/input/input.h"

namespace dravik {

float UsableDpi(float reported) { return std::isfinite(reported) && reported > 0 ? reported : FALLBACK_DPI; }

float ScreenDpi() { return UsableDpi(Input::Exists() ? Input::Get().Dpi() : 0); }

}  // namespace dravik
