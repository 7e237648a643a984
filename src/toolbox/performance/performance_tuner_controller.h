// Starts the platform's frame-time telemetry with the game's fidelity parameters and logs its start
// code and each upload. The start-up makes one on phones and in the editor flavour.
#pragma once

#include "platform/performance_tuner.h"

namespace dravik {

class PerformanceTunerController {
 public:
  // The tuner outlives the controller.
  PerformanceTunerController(PerformanceTuner& tuner, PerformanceTunerSettings settings);
  // Starts the tuner; returns its start code (0 is success).
  int Initialize();
  bool Started() const { return started; }

 private:
  PerformanceTuner* tuner;
  PerformanceTunerSettings settings;
  bool started = false;
};

}  // namespace dravik
