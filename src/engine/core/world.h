// The world runs the game: its clocks, random source, scenes, tasks, the components' steps and the
// engine's systems, frame by frame. One frame:
//   time -> scene loads -> main-thread actions -> systems' input -> starts -> systems' UI events ->
//   fixed steps (FixedUpdate, systems' physics step and its callbacks, fixed waits) ->
//   systems' after-fixed hook (drawn poses interpolated) -> Update -> task waits -> LateUpdate -> systems' late step (layout, sound) -> drawing ->
//   end-of-frame waits -> destruction.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/time.h"

namespace dravik {

// A part of the engine that takes part in each frame: input, canvas, physics, sound, drawing.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void DispatchEvents() {}
  virtual void FixedStep(float /*dt*/) {}
  // After the frame's fixed steps (none, one or several), with Time::FixedAlpha() set: physics
  // writes the interpolated poses that updates, cameras and drawing see.
  virtual void AfterFixedSteps() {}
  virtual void LateStep() {}
  virtual void Render() {}
  virtual void EndFrame() {}
};

struct WorldSetup {
  const RealClock* realClock = nullptr;  // null: the system's clock
  const WallClock* wallClock = nullptr;
  uint64_t seed = 1;
};

class World {
 public:
  using Setup = WorldSetup;

  explicit World(WorldSetup setup = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Get();
  static bool Exists();

  // Runs one frame, its length read from the real clock (capped, and scaled for game time).
  void Frame();

  TimeState& Timing() { return time; }
  Random& Rng() { return random; }
  SceneManager& Scenes() { return *scenes; }
  TaskScheduler& Tasks() { return *tasks; }
  const RealClock& Clock() const { return *realClock; }
  const WallClock& Wall() const { return *wallClock; }

  // Systems run in the order they were added.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Application events. Pause is raised only when it changes; losing focus raises pause after the focus
  // event and regaining it resumes before, and closing the window raises pause before quit, so that
  // work saved on pause is never lost.
  Event<bool> onPause;
  Event<bool> onFocus;
  Event<> onQuit;
  void RaisePause(bool paused);
  void RaiseFocus(bool focused);
  void RequestQuit();
  bool QuitRequested() const { return quitRequested; }
  bool Paused() const { return paused; }

  // Every object in the loaded scenes with this name or tag (active ones only).
  Ref<Object> FindByName(std::string_view name) const;
  Ref<Object> FindWithTag(std::string_view tag) const;
  std::vector<Ref<Object>> FindAllWithTag(std::string_view tag) const;

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;
  struct Entry {
    int order;
    uint64_t sequence;
    Component* component;
  };
  // The live components one step hook is called on, in execution order. A component that leaves
  // is cleared from its entry at once and swept out after the step.
  struct StepList {
    std::vector<Entry> entries;
    bool sorted = true;
    bool cleared = false;
  };

  void Register(Component& c);
  void Unregister(Component& c);
  void QueueStart(Component& c);
  void RunStarts();
  template <class F>
  void RunStep(StepHook hook, F&& call);
  void Bury(std::unique_ptr<Object> object);
  void Bury(std::unique_ptr<Component> component);
  void Bury(std::unique_ptr<Scene> scene);
  void FreeBuried();
  void ForEachObject(const std::function<bool(Object&)>& visit) const;

  TimeState time;
  Random random;
  SystemRealClock systemClock;
  SystemWallClock systemWall;
  const RealClock* realClock;
  const WallClock* wallClock;
  double startReal = 0;
  double lastReal = 0;
  double fixedAccumulator = 0;
  bool quitRequested = false;
  bool paused = false;

  std::unique_ptr<TaskScheduler> tasks;
  std::unique_ptr<SceneManager> scenes;
  std::vector<EngineSystem*> systems;
  std::array<StepList, STEP_HOOK_COUNT> stepping;  // by StepHook
  uint64_t sequence = 0;
  std::vector<Ref<Component>> startQueue;
  std::vector<std::unique_ptr<Object>> buriedObjects;
  std::vector<std::unique_ptr<Component>> buriedComponents;
  std::vector<std::unique_ptr<Scene>> buriedScenes;
  std::vector<Ref<Object>> compacting;  // objects that lost a component this frame
  World* previous = nullptr;
};

}  // namespace dravik
