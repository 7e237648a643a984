// Initialisation in time slices. A component that derives from AsyncAwakeBehavior registers when it
// awakes; each frame the AsyncAwakeLoader calls AsyncAwake() on the oldest registered one, again and
// again within about 7 ms of real time, dropping it once it answers true.
#pragma once

#include <vector>

#include "toolbox/core/singleton.h"

namespace dravik {

class AsyncAwakeBehavior : public Component {
 public:
  // Steps before ordinary components; the loader itself keeps registration order.
  int ExecutionOrder() const override { return -20; }
  // One slice of the initialisation; true when it is complete.
  virtual bool AsyncAwake() = 0;

  void Awake() override;
  void OnDestroy() override;
};

class AsyncAwakeLoader : public Singleton<AsyncAwakeLoader> {
 public:
  static constexpr double FRAME_BUDGET_SECONDS = 0.007;

  // No registered behaviour still waits for its initialisation.
  static bool IsReady();

  void Update() override;

 private:
  friend class AsyncAwakeBehavior;
  static std::vector<Ref<AsyncAwakeBehavior>>& Pending();
};

}  // namespace dravik
