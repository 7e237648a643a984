// Counts the instances of a type that are alive. Leak checks read it: after a scene is unloaded, the
// counts of meshes, textures, materials and scene objects are back where they were before it loaded.
#pragma once

#include <atomic>
#include <cstddef>

namespace dravik {

template <class T>
class LiveCounted {
 public:
  static size_t LiveCount() { return live.load(std::memory_order_relaxed); }

 protected:
  LiveCounted& operator=(const LiveCounted&) = default;
  ~LiveCounted() { live.fetch_sub(1, std::memory_order_relaxed); }

 private:
  // Only T itself counts as a T.
  friend T;
  LiveCounted() { live.fetch_add(1, std::memory_order_relaxed); }
  LiveCounted(const LiveCounted&) { live.fetch_add(1, std::memory_order_relaxed); }

  // Loaders build meshes and textures off the main thread.
  inline static std::atomic<size_t> live{0};
};

}  // namespace dravik
