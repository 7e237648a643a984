// Hands work from other threads to the main thread, where all game code runs. Actions posted from any
// thread run in the order posted, once a frame (after scene loads, before input); one that throws is
// caught and counted and the rest still run. An action posted while the queue runs waits a frame.
#pragma once

#include <cstddef>
#include <functional>

namespace dravik::MainThread {

void Post(std::function<void()> action);
// Runs what was posted before the call; the running world calls it each frame.
void RunPosted();
size_t PendingCount();

}  // namespace dravik::MainThread
