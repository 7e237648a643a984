/*
 * Update folds each frame into running sums and maxima, and GetOutput divides the sums by their
 * own counts, so no per-frame history is kept.
 */
#include "toolbox/performance/frametime_analyzer.h"

#include <algorithm>

#include "engine/core/time.h"

namespace dravik {

FrametimeAnalyzer::Output FrametimeAnalyzer::GetOutput() {
  if (!HasInstance()) return {};
  auto& a = *Instance();
  Output out;
  if (a.frames > 0) {
    out.maxFrameTime = a.frameMax;
    out.averageFrameTime = a.frameSum / static_cast<double>(a.frames);
  }
  // With 100 frames of which 40 had a GPU reading, the mean divides by 40.
  if (a.gpuFrames > 0) {
    out.maxGPUTime = a.gpuMax;
    out.averageGPUTime = a.gpuSum / static_cast<double>(a.gpuFrames);
  }
  out.spikes = a.spikes;
  return out;
}

void FrametimeAnalyzer::RegisterCamera(Ref<Object> camera, GpuTimer timer) {
  cameras.push_back({camera, std::move(timer)});
}

void FrametimeAnalyzer::Reset() {
  // Only the figures restart; the cameras stay registered.
  frames = gpuFrames = 0;
  frameSum = frameMax = gpuSum = gpuMax = 0;
  spikes = 0;
}

void FrametimeAnalyzer::Update() {
  double ms = Time::UnscaledDelta() * 1000.0;
  ++frames;
  frameSum += ms;
  frameMax = std::max(frameMax, ms);
  if (ms >= SPIKE_MS) ++spikes;

  // Entries without a camera go first, as the loop below dereferences each one.
  std::erase_if(cameras, [](const Registered& r) { return !r.camera; });
  bool measured = false;
  double gpu = 0;
  for (auto& r : cameras) {
    if (!r.camera->ActiveInHierarchy()) continue;
    if (auto t = r.timer ? r.timer() : std::nullopt) {
      gpu += *t;
      measured = true;
    }
  }
  // A frame without a reading must not pull the GPU mean towards zero.
  if (!measured) return;
  ++gpuFrames;
  gpuSum += gpu;
  gpuMax = std::max(gpuMax, gpu);
}

}  // namespace dravik
