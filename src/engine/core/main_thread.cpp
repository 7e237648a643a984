/*
 * Keeps one mutex-guarded queue that any thread may append to and that RunPosted empties by
 * swapping it out whole.
 */
#include "engine/core/main_thread.h"

#include <mutex>
#include <vector>

#include "engine/core/errors.h"

namespace dravik::MainThread {
namespace {
std::mutex lock;
std::vector<std::function<void()>> queue;
}  // namespace

void Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard guard(lock);
  queue.push_back(std::move(action));
}

void RunPosted() {
  std::vector<std::function<void()>> now;
  {
    // Held only for the swap, so a running action can call Post without deadlocking.
    std::lock_guard guard(lock);
    now.swap(queue);
  }
  for (auto& action : now) CatchAtEdge("main-thread action", action);
}

size_t PendingCount() {
  std::lock_guard guard(lock);
  return queue.size();
}

}  // namespace dravik::MainThread
