#include "toolbox/core/async_awake.h"

#include <algorithm>

#include "engine/core/world.h"

namespace dravik {

std::vector<Ref<AsyncAwakeBehavior>>& AsyncAwakeLoader::Pending() {
  static std::vector<Ref<AsyncAwakeBehavior>> pending;
  return pending;
}

void AsyncAwakeBehavior::Awake() { AsyncAwakeLoader::Pending().push_back(Ref<AsyncAwakeBehavior>(this)); }

void AsyncAwakeBehavior::OnDestroy() {
  auto& pending = AsyncAwakeLoader::Pending();
  std::erase_if(pending, [this](const Ref<AsyncAwakeBehavior>& r) { return !r || r.Get() == this; });
}

bool AsyncAwakeLoader::IsReady() {
  auto& pending = Pending();
  std::erase_if(pending, [](const Ref<AsyncAwakeBehavior>& r) { return !r; });
  return pending.empty();
}

void AsyncAwakeLoader::Update() {
  auto& pending = Pending();
  const auto& clock = World::Get().Clock();
  const double start = clock.Now();
  while (!pending.empty() && clock.Now() - start <= FRAME_BUDGET_SECONDS) {
    Ref<AsyncAwakeBehavior> first = pending.front();
    if (!first) {
      pending.erase(pending.begin());
      continue;
    }
    bool done = false;
    const double before = clock.Now();
    bool ok = CatchAtEdge("AsyncAwake", [&] { done = first->AsyncAwake(); });
    // A behaviour that throws is dropped (the edge has logged it), or it would block all the others.
    if (done || !ok || !first) {
      std::erase_if(pending, [&](const Ref<AsyncAwakeBehavior>& r) { return !r || r == first; });
      continue;
    }
    // A step that is not done and took no time waits for something else (the settings, say): it is
    // asked again next frame, rather than over and over on a clock that stands still.
    if (clock.Now() == before) break;
  }
}

}  // namespace dravik
