// A call's answer as a value a task can poll:
//   ServerQuery<answer::GetEvents> events([&](auto ok, auto fail) { ServerAPI::API_EventGet(ok, fail); });
//   co_await Until([&] { return events.IsDone(); });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/callback.h"

namespace dravik {

template <class T>
class ServerQuery {
 public:
  using EndPoint = std::function<void(Callback<const T&>, Callback<int, std::string>)>;

  // Calls the end point at once with its own callbacks.
  explicit ServerQuery(const EndPoint& endPoint) : state(std::make_shared<State>()) {
    std::weak_ptr<State> weak = state;
    endPoint(Callback<const T&>([weak](const T& data) {
               if (auto s = weak.lock()) {
                 s->data = data;
                 s->done = true;
               }
             }),
             Callback<int, std::string>([weak](int, const std::string&) {
               if (auto s = weak.lock()) {
                 s->done = true;
                 s->error = true;
               }
             }));
  }

  bool IsDone() const { return state->done; }
  bool IsError() const { return state->error; }
  // The answer once done without error.
  const std::optional<T>& Data() const { return state->data; }

 private:
  struct State {
    std::optional<T> data;
    bool done = false;
    bool error = false;
  };
  std::shared_ptr<State> state;
};

}  // namespace dravik
