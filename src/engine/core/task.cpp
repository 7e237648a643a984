/*
 * Starts coroutines, resumes them once their waits are over and frees their frames. A Task owns
 * its frame only until Start, which moves it into a shared TaskState, lists that state and runs
 * the coroutine to its first wait. The awaiters record in the state what the task waits for; the
 * world's frame then calls the passes, which compare those records with the clocks and resume what
 * is due. Finish marks a task as ended and deals with its waiters but leaves the frame alone, so
 * Sweep has to follow to free it.
 */
#include "engine/core/task.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace dravik {
namespace {

TaskState& StateOf(std::coroutine_handle<Task::promise_type> h) { return *h.promise().state; }

TaskScheduler& Scheduler() { return World::Get().Tasks(); }

}  // namespace

// The exception ends here and does not reach an awaiting parent. The coroutine then runs to its
// final suspend, so Resume finishes it as Done and its waiters go on.
void Task::promise_type::unhandled_exception() { ReportCaughtException(state->name, std::current_exception()); }

Task::~Task() {
  // Still set only if the task was never released or awaited, so its body has not run.
  if (handle) handle.destroy();
}

// Leaves this Task empty, so its destructor frees nothing. The state holds the frame as a bare
// handle, which Sweep must destroy.
std::shared_ptr<TaskState> Task::Release(WeakHandle owner) {
  auto state = handle.promise().state;
  state->frame = handle;
  state->owner = owner;
  handle = {};
  return state;
}

Task::Awaiter Task::operator co_await() && {
  // The child is started in await_suspend, under the parent's owner.
  Awaiter a;
  a.child = handle.promise().state;
  // The state carries the frame from here to await_suspend, since the Task gives up its handle on
  // the next line.
  a.child->frame = handle;
  handle = {};
  return a;
}

bool Task::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
  auto& parentState = StateOf(parent);
  // Taken out of the state so that childTask is the one owner: it frees the frame on the early
  // return, or hands it on to Start.
  auto frame = std::exchange(child->frame, {});
  Task childTask(std::coroutine_handle<promise_type>::from_address(frame.address()));
  if (!parentState.IsRunning()) return true;  // stopped: never resumed, the child never runs
  child = Scheduler().Start(std::move(childTask), parentState.owner);
  // The child may already have ended inside Start. Returning false then continues the parent at
  // once, with no wait recorded.
  if (!child->IsRunning()) return false;
  parentState.wait = WaitKind::Child;
  parentState.child = child;
  // A weak entry: the parent's state already holds the child strongly, and a strong one back would
  // be a cycle.
  child->waiters.push_back(parent.promise().state);
  return true;
}

// From inside the task this only marks it: the code runs on to its next suspension, and Sweep
// frees the frame after that.
void TaskHandle::Stop() {
  if (state && state->IsRunning()) Scheduler().Finish(state, TaskState::Status::Stopped);
}

TaskHandle StartTask(Task task, WeakHandle owner) { return TaskHandle(Scheduler().Start(std::move(task), owner)); }

void NextFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  auto& s = StateOf(h);
  s.wait = WaitKind::NextFrame;
  // RunFramePass needs a later frame than this one. Armed in frame 10, even before that frame's
  // pass, the wait ends in frame 11.
  s.armedFrame = World::Get().Timing().frameCount;
}

void EndOfFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  auto& s = StateOf(h);
  s.wait = WaitKind::EndOfFrame;
  s.armedFrame = World::Get().Timing().frameCount;
}

void FixedStep::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  auto& s = StateOf(h);
  s.wait = WaitKind::FixedStep;
  s.armedFixedStep = World::Get().Timing().fixedStepCount;
}

void Seconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  auto& s = StateOf(h);
  s.wait = WaitKind::GameSeconds;
  // Counted from the frame's time, not from the moment of the call. At time 10.0 a wait of 0.5
  // gives 10.5; with frames at 10.48 and 10.51 it ends at 10.51.
  s.until = World::Get().Timing().time + seconds;
}

void RealSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  auto& s = StateOf(h);
  s.wait = WaitKind::RealSeconds;
  s.until = World::Get().Timing().realtime + seconds;
}

void Until::await_suspend(std::coroutine_handle<Task::promise_type> h) {
  auto& s = StateOf(h);
  s.wait = WaitKind::Condition;
  // await_ready has already tested the condition once. Moving it into the state lets each frame
  // pass test it without touching the awaiter.
  s.condition = std::move(condition);
}

void WaitFor::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  auto& s = StateOf(h);
  s.wait = WaitKind::Child;
  // await_ready returned false, so the handle has a state and its task is running. Unlike co_await
  // on a Task, this starts nothing.
  s.child = task.State();
  task.State()->waiters.push_back(h.promise().state);
}

TaskScheduler::~TaskScheduler() {
  StopAll();
  Sweep();
}

std::shared_ptr<TaskState> TaskScheduler::Start(Task task, WeakHandle owner) {
  auto state = task.Release(owner);
  // Listed before it runs, so the task is already known to StopAll and StopOwner if its first
  // stretch calls them. The returned state may have ended already.
  tasks.push_back(state);
  Resume(state);
  return state;
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& state) {
  // Executing guards against a task resuming itself through a call it makes; the frame is empty
  // once Sweep has freed it.
  if (!state->IsRunning() || state->executing || !state->frame) return;
  if (state->owner.IsSet() && !state->owner.IsAlive()) {
    Finish(state, TaskState::Status::Stopped);
    return;
  }
  auto keep = state;  // NOLINT(performance-unnecessary-copy-initialization): the frame may drop other references while it runs
  keep->status = TaskState::Status::Running;
  // The old wait is cleared before resuming because the coroutine records its next one while it
  // runs. Clearing afterwards would wipe that out.
  keep->wait = WaitKind::None;
  keep->condition = nullptr;
  keep->child.reset();
  keep->executing = true;
  keep->frame.resume();
  keep->executing = false;
  // A task stopped while it ran is already in the ended list, so only one that still counts as
  // running is finished here.
  if (keep->frame.done() && keep->IsRunning()) Finish(keep, TaskState::Status::Done);
}

void TaskScheduler::Finish(const std::shared_ptr<TaskState>& state, TaskState::Status status) {
  if (!state->IsRunning()) return;
  state->status = status;
  state->condition = nullptr;
  ended.push_back(state);
  // Moved out first, because a resumed waiter can run code that reaches this state again while the
  // loop is walking.
  auto waiters = std::move(state->waiters);
  for (auto& weak : waiters) {
    auto w = weak.lock();
    // Skips waiters that are gone, have ended or have since moved on to another wait.
    if (!w || !w->IsRunning() || w->wait != WaitKind::Child || w->child != state) continue;
    if (status == TaskState::Status::Done) {
      Resume(w);
    } else {
      // A stopped child lets its parent go on at the next frame, never inside the Stop call.
      w->wait = WaitKind::NextFrame;
      w->armedFrame = World::Get().Timing().frameCount;
    }
  }
}

// The task list only grows between sweeps, so a pass walks it by index without copying it; tasks
// started during the pass wait for the next one. Resume copies the state it runs.
template <class P>
void TaskScheduler::ResumeWhere(P ready) {
  const size_t count = tasks.size();
  for (size_t i = 0; i < count; ++i) {
    // The reference is to the state, not to the list slot, so it stays valid if a condition starts
    // a task and the list reallocates.
    TaskState& s = *tasks[i];
    if (!s.IsRunning() || s.executing) continue;
    if (s.owner.IsSet() && !s.owner.IsAlive()) {
      Finish(tasks[i], TaskState::Status::Stopped);
      continue;
    }
    if (ready(s)) Resume(tasks[i]);
  }
}

void TaskScheduler::RunFramePass(uint64_t frame, double gameTime, double realTime) {
  ResumeWhere([&](TaskState& s) {
    switch (s.wait) {
      case WaitKind::NextFrame: return s.armedFrame < frame;
      case WaitKind::GameSeconds: return gameTime >= s.until;
      case WaitKind::RealSeconds: return realTime >= s.until;
      case WaitKind::Condition: {
        bool met = false;
        // Called through a copy, since a condition that stops its own task makes Finish clear
        // s.condition during the call.
        auto condition = s.condition;
        // A condition that fails counts as met, so the task goes on instead of failing again each
        // frame.
        if (!CatchAtEdge("task condition", [&] { met = !condition || condition(); })) met = true;
        return met;
      }
      default: return false;
    }
  });
}

void TaskScheduler::RunFixedPass(uint64_t fixedStep) {
  ResumeWhere([&](TaskState& s) { return s.wait == WaitKind::FixedStep && s.armedFixedStep < fixedStep; });
}

void TaskScheduler::RunEndOfFramePass(uint64_t frame) {
  // Unlike NextFrame, the same frame counts: armed in frame 10, the wait ends when frame 10 has
  // been drawn. Each index is visited once, so a task that waits again in a loop does not keep the
  // pass going.
  ResumeWhere([&](TaskState& s) { return s.wait == WaitKind::EndOfFrame && s.armedFrame <= frame; });
}

void TaskScheduler::Sweep() {
  // Destroying a frame runs the destructors of its locals, which may stop further tasks; the loop
  // takes those in too.
  while (!ended.empty()) {
    auto batch = std::move(ended);
    ended.clear();
    for (auto& s : batch) {
      if (s->frame && !s->executing) {
        // Emptied before the destroy, so that nothing those destructors call can find the frame
        // and resume it.
        auto frame = std::exchange(s->frame, {});
        frame.destroy();
      } else if (s->frame) {
        ended.push_back(s);  // still on the stack; freed at a later sweep
      }
    }
    std::erase_if(tasks, [](const auto& s) { return !s->IsRunning(); });
    // What is left cannot be freed while it executes, so going round again would never end.
    if (std::all_of(ended.begin(), ended.end(), [](const auto& s) { return s->executing; })) break;
  }
}

// Stopping resumes nobody, so the list does not change while these walk it.
void TaskScheduler::StopOwner(WeakHandle owner) {
  for (auto& s : tasks) {
    if (s->owner == owner && s->IsRunning()) Finish(s, TaskState::Status::Stopped);
  }
}

void TaskScheduler::StopAll() {
  for (auto& s : tasks) Finish(s, TaskState::Status::Stopped);
}

size_t TaskScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(tasks.begin(), tasks.end(), [](const auto& s) { return s->IsRunning(); }));
}

}  // namespace dravik
