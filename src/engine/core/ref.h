// Weak handles to scene objects and components. A Ref is a slot and a generation: cheap to copy,
// false once its target is destroyed, and using a dead one throws DeadRefError.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "engine/core/errors.h"
#include "engine/core/live_count.h"

namespace dravik {

// Anything a Ref can point at: scene objects and components.
class Handled : public LiveCounted<Handled> {
 public:
  Handled();
  virtual ~Handled();
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;

  uint32_t HandleSlot() const { return slot; }
  uint32_t HandleGeneration() const { return generation; }
  // False once the object has been destroyed, even before its memory is freed.
  bool IsAlive() const;

 protected:
  // Makes every Ref to this object dead. Called when it is destroyed.
  void ReleaseHandle();

 private:
  uint32_t slot;
  uint32_t generation;
};

namespace detail {

// The table every handle resolves through: a slot holds its live target and the generation that
// names it. Slot 0 is never handed out, so a zero handle is always empty. Constant-initialised, so it
// is there before any object of a static's constructor and outlives them all; resolving a handle is
// a few loads, inline, on the hot paths that check their weak references every step.
struct HandleSlot {
  Handled* target = nullptr;
  uint32_t generation = 1;
};
struct HandleTable {
  HandleSlot* slots = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
};
extern constinit HandleTable handleTable;

}  // namespace detail

// The identity of a handled thing without its type: owners of callbacks are kept this way.
struct WeakHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 means "no owner"

  static WeakHandle Of(const Handled* h) { return h ? WeakHandle{h->HandleSlot(), h->HandleGeneration()} : WeakHandle{}; }
  bool IsSet() const { return generation != 0; }
  bool IsAlive() const { return Resolve() != nullptr; }
  Handled* Resolve() const {
    const detail::HandleTable& table = detail::handleTable;
    if (generation == 0 || slot >= table.count) return nullptr;
    const detail::HandleSlot& s = table.slots[slot];
    return s.generation == generation ? s.target : nullptr;
  }
  bool operator==(const WeakHandle&) const = default;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr(target) {
    if (!target) return;
    const Handled* h;
    if constexpr (std::is_base_of_v<Handled, T>) {
      h = target;
    } else {
      h = dynamic_cast<const Handled*>(target);
    }
    if (h) handle = WeakHandle::Of(h);
    else ptr = nullptr;
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>)
  Ref(const Ref<U>& other) : ptr(other.Get()), handle(other.Handle()) {
    if (!ptr) handle = {};
  }

  // The target, or nullptr when there is none or it has been destroyed.
  T* Get() const { return handle.IsAlive() ? ptr : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return handle.IsAlive(); }
  bool IsAlive() const { return handle.IsAlive(); }
  // True for a Ref that once pointed at something that has since been destroyed.
  bool IsDestroyed() const { return handle.IsSet() && !handle.IsAlive(); }
  WeakHandle Handle() const { return handle; }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T& Checked() const {
    T* p = Get();
    if (!p) throw DeadRefError(handle.IsSet() ? "use of a destroyed object" : "use of an empty reference");
    return *p;
  }

  T* ptr = nullptr;
  WeakHandle handle;
};

}  // namespace dravik
