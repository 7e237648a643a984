// Callbacks that name their owner and are dropped with it, and multicast events whose
// listeners may come and go while they are being delivered.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/ref.h"

namespace dravik {

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}
  // A callback with no owner: it lives as long as the function.
  template <class F>
    requires std::is_invocable_v<F&, Args...> && (!std::is_same_v<std::decay_t<F>, Callback>)
  Callback(F&& f) : fn(std::forward<F>(f)) {}
  Callback(WeakHandle owner, std::function<void(Args...)> f, std::string key = {})
      : owner(owner), fn(std::move(f)), key(std::move(key)) {}

  // Empty, or its owner has gone.
  bool IsDead() const { return !fn || (owner.IsSet() && !owner.IsAlive()); }
  explicit operator bool() const { return !IsDead(); }
  WeakHandle Owner() const { return owner; }
  const std::string& Key() const { return key; }

  // Calls the function if its owner lives; an exception stops here, is logged and counted.
  void operator()(Args... args) const {
    if (IsDead()) return;
    auto copy = fn;  // the call may replace this callback
    CatchAtEdge("callback", [&] { copy(args...); });
  }
  // The same without the copy, for a holder that never replaces the callback while it runs.
  void CallInPlace(Args... args) const {
    if (IsDead()) return;
    CatchAtEdge("callback", [&] { fn(args...); });
  }

 private:
  WeakHandle owner;
  std::function<void(Args...)> fn;
  std::string key;  // identifies a bound method, so that an event can remove (owner, method)
};

// What Bind returns: converts to a Callback of any signature the function accepts.
template <class F>
struct BoundCall {
  WeakHandle owner;
  F fn;
  std::string key;

  template <class... Args>
    requires std::is_invocable_v<F&, Args...>
  operator Callback<Args...>() const& {
    return Callback<Args...>(owner, fn, key);
  }
  template <class... Args>
    requires std::is_invocable_v<F&, Args...>
  operator Callback<Args...>() && {
    return Callback<Args...>(owner, std::move(fn), std::move(key));
  }
};

template <class M>
std::string MethodKey(M method) {
  std::string key(sizeof(M), '\0');
  std::memcpy(key.data(), &method, sizeof(M));
  return key;
}

// Binds a function to an owner: it is never called once the owner has been destroyed.
template <class F>
BoundCall<std::decay_t<F>> Bind(const Handled* owner, F&& f) {
  return {WeakHandle::Of(owner), std::forward<F>(f), {}};
}

// Binds a method of a handled object.
template <class C, class R, class... A>
auto Bind(C* owner, R (C::*method)(A...)) {
  auto call = [owner, method](A... args) { (owner->*method)(std::forward<A>(args)...); };
  return BoundCall<decltype(call)>{WeakHandle::Of(owner), std::move(call), MethodKey(method)};
}

template <class... Args>
class Event {
 public:
  using Id = uint64_t;

  Id Add(Callback<Args...> callback) {
    auto entry = std::make_shared<Entry>(Entry{++lastId, std::move(callback), false});
    entries.push_back(entry);
    return entry->id;
  }
  Event& operator+=(Callback<Args...> callback) {
    Add(std::move(callback));
    return *this;
  }
  void Remove(Id id) {
    RemoveIf([&](const Entry& e) { return e.id == id; });
  }
  // Removes every listener that the owner added.
  void RemoveOwner(const Handled* owner) {
    auto h = WeakHandle::Of(owner);
    RemoveIf([&](const Entry& e) { return e.callback.Owner() == h; });
  }
  // Removes one bound method of an owner.
  template <class C, class R, class... A>
  void Remove(C* owner, R (C::*method)(A...)) {
    auto h = WeakHandle::Of(owner);
    auto key = MethodKey(method);
    RemoveIf([&](const Entry& e) { return e.callback.Owner() == h && e.callback.Key() == key; });
  }
  void Clear() {
    for (auto& e : entries) e->removed = true;
    if (delivering == 0) entries.clear();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries) n += !e->removed && !e->callback.IsDead();
    return n;
  }

  // Delivers to the listeners there when it starts: a listener added now hears the next delivery,
  // and one removed now hears nothing more. While a delivery runs, removed listeners are only marked
  // and new ones go at the end, so the list keeps its order under it; each listener is held while it
  // is called, and the list is tidied when the outermost delivery ends.
  void Invoke(const Args&... args) {
    struct Depth {
      int& count;
      explicit Depth(int& c) : count(c) { ++count; }
      ~Depth() { --count; }
    };
    {
      Depth depth(delivering);
      const size_t listeners = entries.size();
      for (size_t i = 0; i < listeners && i < entries.size(); ++i) {
        std::shared_ptr<Entry> e = entries[i];
        if (!e->removed) e->callback.CallInPlace(args...);
      }
    }
    if (delivering == 0)
      std::erase_if(entries, [](const auto& e) { return e->removed || e->callback.IsDead(); });
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Id id;
    Callback<Args...> callback;
    bool removed;
  };

  template <class P>
  void RemoveIf(P pred) {
    for (auto& e : entries) {
      if (!e->removed && pred(*e)) e->removed = true;
    }
    if (delivering == 0) std::erase_if(entries, [](const auto& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> entries;
  Id lastId = 0;
  int delivering = 0;  // deliveries under way, nested ones included
};

}  // namespace dravik
