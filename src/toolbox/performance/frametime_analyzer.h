// Frame-time statistics of the current scene for the performance report: the longest and mean frame,
// the longest and mean GPU time summed over the registered cameras, and the number of spikes (frames
// longer than SPIKE_MS). The renderer measures no GPU time, so GPU times come only from cameras
// registered with a timer and are zero otherwise; without an analyser every figure is zero.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class FrametimeAnalyzer : public Singleton<FrametimeAnalyzer> {
 public:
  static constexpr double SPIKE_MS = 50;  // a frame this long is felt as a stutter

  struct Output {
    double maxFrameTime = 0;  // milliseconds
    double averageFrameTime = 0;
    double maxGPUTime = 0;
    double averageGPUTime = 0;
    int32_t spikes = 0;
  };

  // The figures so far; all zero when no analyser exists.
  static Output GetOutput();

  // A camera's GPU time of the last frame, in milliseconds; none when it cannot be measured.
  using GpuTimer = std::function<std::optional<double>()>;
  // Adds a camera's timer to the GPU sum; dropped with the owner.
  void RegisterCamera(Ref<Object> camera, GpuTimer timer);
  // Starts counting again (a new scene).
  void Reset();

  void Update() override;

 private:
  struct Registered {
    Ref<Object> camera;
    GpuTimer timer;
  };
  std::vector<Registered> cameras;
  int64_t frames = 0;
  double frameSum = 0, frameMax = 0;
  int64_t gpuFrames = 0;
  double gpuSum = 0, gpuMax = 0;
  int32_t spikes = 0;
};

}  // namespace dravik
