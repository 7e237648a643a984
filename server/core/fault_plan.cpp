/*
 * Keeps planned faults in the order they were added and hands out the first match, with one mutex
 * guarding the list and the hit count.
 */
#include "server/core/fault_plan.h"

namespace dravik::server {

void FaultPlan::Add(Fault fault) {
  std::lock_guard lock(mutex);
  faults.push_back(std::move(fault));
}

void FaultPlan::Clear() {
  std::lock_guard lock(mutex);
  faults.clear();
}

std::optional<Fault> FaultPlan::Take(std::string_view path) { return TakeMatching(path, true); }

std::optional<Fault> FaultPlan::TakeNamed(std::string_view path) { return TakeMatching(path, false); }

std::optional<Fault> FaultPlan::TakeMatching(std::string_view path, bool everyPath) {
  std::lock_guard lock(mutex);
  for (size_t i = 0; i < faults.size(); ++i) {
    auto& fault = faults[i];
    if (fault.path.empty() ? !everyPath : fault.path != path) continue;
    // Copied first, because erasing the entry would leave `fault` dangling.
    Fault taken = fault;
    // With `times` 2 the entry goes at the second hit; -1 is never lowered and stays until Clear.
    if (fault.times > 0) {
      --fault.times;
      if (fault.times == 0) faults.erase(faults.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ++hits;
    return taken;
  }
  return std::nullopt;
}

int FaultPlan::HitCount() const {
  std::lock_guard lock(mutex);
  return hits;
}

}  // namespace dravik::server
