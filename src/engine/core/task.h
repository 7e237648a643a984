// Coroutine tasks: long work that reads top to bottom. Starting a task runs it at once up to its
// first wait; it is resumed once a frame (or once a fixed step) until it ends, is stopped through
// its handle (even from inside), or its owner's object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace dravik {

class Task;

enum class WaitKind {
  None,
  NextFrame,    // the next frame's task pass
  EndOfFrame,   // after this frame has been drawn
  FixedStep,    // after the next fixed step
  GameSeconds,  // scaled game time
  RealSeconds,  // real time, unaffected by the time scale
  Condition,    // checked once a frame
  Child,        // another task
};

struct TaskState {
  enum class Status { Created, Running, Done, Stopped };

  std::coroutine_handle<> frame;
  Status status = Status::Created;
  WeakHandle owner;
  bool executing = false;
  WaitKind wait = WaitKind::None;
  double until = 0;               // seconds on the wait's clock
  uint64_t armedFrame = 0;        // the frame in which a frame wait was armed
  uint64_t armedFixedStep = 0;    // the fixed step in which a fixed wait was armed
  std::function<bool()> condition;
  std::shared_ptr<TaskState> child;
  std::vector<std::weak_ptr<TaskState>> waiters;  // tasks that wait for this one
  const char* name = "task";

  bool IsRunning() const { return status == Status::Running || status == Status::Created; }
};

// The handle of a started task. A finished or stopped task reads as "not running".
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<TaskState> s) : state(std::move(s)) {}
  bool IsRunning() const { return state && state->IsRunning(); }
  explicit operator bool() const { return IsRunning(); }
  // Stops the task; it is never resumed again. Safe from inside the task and on a finished one.
  void Stop();
  const std::shared_ptr<TaskState>& State() const { return state; }

 private:
  std::shared_ptr<TaskState> state;
};

class Task {
 public:
  struct promise_type {
    std::shared_ptr<TaskState> state = std::make_shared<TaskState>();

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Task& operator=(Task&&) = delete;
  ~Task();

  // Used by the scheduler: takes the coroutine out of this Task object.
  std::shared_ptr<TaskState> Release(WeakHandle owner);

  // Awaiting a task starts it under the same owner and waits for it to end.
  struct Awaiter {
    std::shared_ptr<TaskState> child;
    bool await_ready() const { return !child || !child->IsRunning(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const {}
  };
  Awaiter operator co_await() &&;

 private:
  explicit Task(std::coroutine_handle<promise_type> h) : handle(h) {}
  std::coroutine_handle<promise_type> handle;
};

// Starts a task under an owner (none: it lives until it ends). Runs it to its first wait.
TaskHandle StartTask(Task task, WeakHandle owner = {});

// Waits. A wait that has already passed goes on in the same frame.
struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const {}
};

struct EndOfFrame {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const {}
};

struct FixedStep {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const {}
};

// Scaled game seconds.
struct Seconds {
  float seconds;
  bool await_ready() const { return seconds <= 0; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const {}
};

// Real seconds, unaffected by the time scale or a pause.
struct RealSeconds {
  float seconds;
  bool await_ready() const { return seconds <= 0; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const {}
};

// Until the condition holds; checked now and then once a frame.
struct Until {
  std::function<bool()> condition;
  bool await_ready() const { return !condition || condition(); }
  void await_suspend(std::coroutine_handle<Task::promise_type> h);
  void await_resume() const {}
};

// Until a started task has ended.
struct WaitFor {
  TaskHandle task;
  bool await_ready() const { return !task.IsRunning(); }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const {}
};

// Runs the task scheduler's passes; the world calls these in its frame.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  std::shared_ptr<TaskState> Start(Task task, WeakHandle owner);
  // Resumes the tasks whose frame, time or condition wait is over.
  void RunFramePass(uint64_t frame, double gameTime, double realTime);
  void RunFixedPass(uint64_t fixedStep);
  void RunEndOfFramePass(uint64_t frame);
  // Frees the frames of ended tasks.
  void Sweep();
  // Stops every task of an owner.
  void StopOwner(WeakHandle owner);
  void StopAll();
  size_t RunningCount() const;

  void Resume(const std::shared_ptr<TaskState>& state);
  void Finish(const std::shared_ptr<TaskState>& state, TaskState::Status status);

 private:
  template <class P>
  void ResumeWhere(P ready);

  std::vector<std::shared_ptr<TaskState>> tasks;
  std::vector<std::shared_ptr<TaskState>> ended;
};

}  // namespace dravik
