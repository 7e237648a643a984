#include "platform/review_prompt.h"

#include "engine/core/log.h"

namespace dravik {

void DesktopReviewPrompt::Request() {
  ++requests;
  Log::Info("Platform", "a review was asked for; the desktop has no store to show it");
}

}  // namespace dravik
