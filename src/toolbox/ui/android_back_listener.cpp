/*
 * Holds the handlers in a vector whose back is the newest and hands it the key from the per-frame
 * update. Entries whose scene object has died are pruned before a search or a dispatch, so neither
 * meets a dangling pointer from them. The static calls do nothing without an instance, apart from
 * SetBlocker, whose function is static.
 */
#include "toolbox/ui/android_back_listener.h"

#include <algorithm>

#include "engine/input/input.h"
#include "toolbox/core/logs.h"

namespace dravik {

void AndroidBackListener::AddListener(IAndroidBackButtonListener* listener) {
  if (!HasInstance() || !listener || IsRegistered(listener)) return;
  // A listener that is not a Handled casts to null and counts as alive until RemoveListener takes
  // it out.
  Instance()->stack.push_back({listener, WeakHandle::Of(dynamic_cast<Handled*>(listener))});
}

void AndroidBackListener::RemoveListener(IAndroidBackButtonListener* listener) {
  if (!HasInstance()) return;
  std::erase_if(Instance()->stack, [&](const Entry& e) { return e.listener == listener; });
}

bool AndroidBackListener::IsRegistered(IAndroidBackButtonListener* listener) {
  if (!HasInstance()) return false;
  Instance()->Prune();
  auto& s = Instance()->stack;
  return std::any_of(s.begin(), s.end(), [&](const Entry& e) { return e.listener == listener; });
}

void AndroidBackListener::SetBlocker(std::function<bool()> blocked) { blocker = std::move(blocked); }

void AndroidBackListener::Prune() {
  std::erase_if(stack, [](const Entry& e) { return !e.Alive(); });
}

void AndroidBackListener::Update() {
  if (!Input::Exists() || !Input::Get().BackPressed()) return;
  Prune();
  if (stack.empty() || (blocker && blocker())) return;
  // The pointer is copied out, so the handler may change the stack during the call.
  auto* top = stack.back().listener;
  Log::Debug(Logs::UI, "back key to {}", top->ListenerName());
  top->OnBackKeyPressed();
}

}  // namespace dravik
