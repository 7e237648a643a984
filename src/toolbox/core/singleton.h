// Base of every single-instance manager component. The newest live instance of a type is its
// Instance: creating one replaces any earlier one, destroying it clears it.
//
//   class PageManager : public Singleton<PageManager> { ... };
//   if (PageManager::HasInstance()) PageManager::Instance()->Open(...);
#pragma once

#include <typeinfo>

#include "engine/core/object.h"
#include "toolbox/core/exceptions.h"

namespace dravik {

template <class T>
class Singleton : public Component {
 public:
  ~Singleton() override { ClearIfMine(); }

  // The live instance, or an empty Ref while none exists.
  static Ref<T> Instance() { return HasInstance() ? Ref<T>(static_cast<T*>(current)) : Ref<T>(); }
  static bool HasInstance() { return handle.IsAlive(); }
  // The live instance; throws NullInstanceException when there is none.
  static T& Require() {
    if (!HasInstance()) throw NullInstanceException(std::string("no instance of ") + typeid(T).name());
    return static_cast<T&>(*current);
  }

  // Derived managers that override OnDestroy call this base first.
  void OnDestroy() override { ClearIfMine(); }

 private:
  // Only T itself derives from Singleton<T>, so that the instance found is always a T.
  friend T;
  Singleton() {
    current = this;
    handle = WeakHandle::Of(this);
  }

  void ClearIfMine() {
    if (current != this) return;
    current = nullptr;
    handle = {};
  }
  // Kept untyped until the instance is asked for, when the derived object is complete.
  static inline Singleton* current = nullptr;
  static inline WeakHandle handle;
};

}  // namespace dravik
