/*
 * Hooks a log line to the tuner's uploads, then starts it and remembers whether the code was 0.
 */
#include "toolbox/performance/performance_tuner_controller.h"

#include "toolbox/core/logs.h"

namespace dravik {

PerformanceTunerController::PerformanceTunerController(PerformanceTuner& tuner, PerformanceTunerSettings settings)
    : tuner(&tuner), settings(std::move(settings)) {}

int PerformanceTunerController::Initialize() {
  // Set before Start, so an upload reported during it is logged too.
  tuner->onUpload = [](int frames) { Log::Info(Logs::GENERAL, "performance telemetry uploaded ({} frames)", frames); };
  int code = tuner->Start(settings);
  started = code == 0;
  Log::Info(Logs::GENERAL, "performance telemetry started with code {}", code);
  return code;
}

}  // namespace dravik
