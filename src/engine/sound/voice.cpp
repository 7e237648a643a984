/*
 * Moves a voice's clock through its start delay and its clip, then wraps or stops it at the end.
 */
#include "engine/sound/voice.h"

#include <cmath>

namespace dravik {

void Voice::Advance(double seconds) {
  if (state == State::Delayed) {
    delay -= seconds;
    if (delay > 0) return;
    // At pitch 1, a 0.016 step against 0.010 of delay starts 0.006 into the clip.
    seconds = -delay;
    delay = 0;
    state = State::Playing;
  }
  if (state != State::Playing) return;
  double length = clip ? clip->Length() : 0;
  if (length <= 0) {
    Stop();
    return;
  }
  time += seconds * std::max(0.0f, pitch);
  if (time < length) return;
  if (loop)
    time = std::fmod(time, length);
  else
    Stop();
}

}  // namespace dravik
