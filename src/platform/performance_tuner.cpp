/*
 * Appends each start's annotation to the list SetAnnotation() also fills, so Annotations() keeps
 * both in call order.
 */
#include "platform/performance_tuner.h"

namespace dravik {

int DesktopPerformanceTuner::Start(const PerformanceTunerSettings& settings) {
  starts.push_back(settings);
  annotations.push_back(settings.annotation);
  return 0;
}

void DesktopPerformanceTuner::Upload(int frames) {
  ++uploads;
  if (onUpload) onUpload(frames);
}

}  // namespace dravik
