/*
 * Runs the game one frame at a time and owns what a frame works on: clocks, tasks, scenes and the
 * lists of components to step. Code called during a frame may create, disable or destroy almost
 * anything, so changes are put off: new components wait in a start queue, departing ones leave a
 * null entry in their step list, and destroyed things are buried. Frame picks these up at fixed
 * points and frees the buried last. Worlds can nest, each putting its predecessor back when it is
 * destroyed.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/errors.h"
#include "engine/core/main_thread.h"
#include "engine/core/object.h"

namespace dravik {
namespace {
// Each world remembers the one it replaced, so nested worlds must be destroyed in reverse order of
// creation.
World* current = nullptr;
// A scene replaced the others this frame: once they are freed, the heap hands their memory back.
bool returnFreedMemory = false;
}  // namespace

World::World(Setup setup)
    : random(setup.seed),
      realClock(setup.realClock ? setup.realClock : &systemClock),
      wallClock(setup.wallClock ? setup.wallClock : &systemWall),
      previous(current) {
  // Set before the scheduler and the scenes are built, so World::Get already returns this world;
  // previous took the old value in the initializer list.
  current = this;
  startReal = lastReal = realClock->Now();
  tasks = std::make_unique<TaskScheduler>();
  scenes = std::make_unique<SceneManager>();
  scenes->onSceneLoaded.Add([](const std::string&, LoadMode mode) {
    if (mode == LoadMode::Single) returnFreedMemory = true;
  });
}

// Tasks go first, while the objects their locals may refer to still exist. Tearing down scenes can
// run code that starts or leaves tasks, hence the second stop. The world stays current to the end,
// because destructors and Finish may call World::Get.
World::~World() {
  tasks->StopAll();
  tasks->Sweep();
  scenes.reset();
  tasks->StopAll();
  tasks->Sweep();
  FreeBuried();
  tasks.reset();
  current = previous;
}

World& World::Get() {
  if (!current) throw EngineError("no world is running");
  return *current;
}

bool World::Exists() { return current != nullptr; }

// The list does not own the system, so it must outlive its entry here.
void World::AddSystem(EngineSystem* system) { systems.push_back(system); }

void World::RemoveSystem(EngineSystem* system) { std::erase(systems, system); }

void World::RaisePause(bool value) {
  if (paused == value) return;
  // Set before the event, so that handlers read the new value from Paused.
  paused = value;
  onPause.Invoke(value);
}

void World::RaiseFocus(bool focused) {
  if (focused) RaisePause(false);
  onFocus.Invoke(focused);
  if (!focused) RaisePause(true);
}

void World::RequestQuit() {
  if (quitRequested) return;
  // Set before the events, so a handler that requests quit again returns at once and onQuit is
  // raised a single time. Frame does not look at this flag; the caller has to.
  quitRequested = true;
  RaisePause(true);
  onQuit.Invoke();
}

// Adds one entry for each hook bit: stepHooks of 5 (bits 0 and 2) puts the component in lists 0
// and 2. The rising sequence keeps components of equal order in the order they were registered.
void World::Register(Component& c) {
  Entry entry{c.ExecutionOrder(), ++sequence, &c};
  for (size_t hook = 0; hook < stepping.size(); ++hook) {
    if (!(c.stepHooks & (1u << hook))) continue;
    StepList& list = stepping[hook];
    // A sorted list ends with its highest order, even when that entry has since been unregistered.
    if (!list.entries.empty() && list.entries.back().order > entry.order) list.sorted = false;
    list.entries.push_back(entry);
  }
}

// Reads the same stepHooks bits as Register, so they must not change in between, or an entry would
// keep pointing at the component.
void World::Unregister(Component& c) {
  for (size_t hook = 0; hook < stepping.size(); ++hook) {
    if (!(c.stepHooks & (1u << hook))) continue;
    StepList& list = stepping[hook];
    for (auto& e : list.entries)
      if (e.component == &c) {
        // Cleared rather than erased, since RunStep may be walking this list by index and erasing
        // would make it skip a component.
        e.component = nullptr;
        list.cleared = true;
      }
  }
}

void World::QueueStart(Component& c) { startQueue.emplace_back(&c); }

void World::RunStarts() {
  while (!startQueue.empty()) {
    // A Start may queue more components. They go into the emptied queue, and the outer loop starts
    // them in this same call.
    auto batch = std::move(startQueue);
    startQueue.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      // A destroyed component reads as null through its Ref, and one queued twice is started once.
      if (!c || c->started || !c->live) continue;
      // Set before the call, so a Start that throws is not tried again.
      c->started = true;
      CatchAtEdge("Start", [&] { c->Start(); });
    }
  }
}

template <class F>
void World::RunStep(StepHook hook, F&& call) {
  StepList& list = stepping[static_cast<size_t>(hook)];
  if (!list.sorted) {
    std::sort(list.entries.begin(), list.entries.end(), [](const Entry& a, const Entry& b) {
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    list.sorted = true;
  }
  // Components enabled during the step wait for the next one.
  size_t count = list.entries.size();
  for (size_t i = 0; i < count; ++i) {
    // Read by index each time, because a component registered during the step can reallocate the
    // list. One whose Start has not run is passed over.
    Component* c = list.entries[i].component;
    if (c && c->started) CatchAtEdge("step", [&] { call(*c); });
  }
  if (std::exchange(list.cleared, false))
    std::erase_if(list.entries, [](const Entry& e) { return e.component == nullptr; });
}

void World::Frame() {
  // Time. A long frame (a stall, a slow software renderer) is cut to keep springs stable.
  double nowReal = realClock->Now();
  // A clock that steps back gives a delta of 0, not a negative one.
  float realDelta = static_cast<float>(std::max(0.0, nowReal - lastReal));
  lastReal = nowReal;
  ++time.frameCount;
  time.realtime = nowReal - startReal;
  // Only the deltas are cut, not realtime. A stall of 0.4 s with a maximum of 0.25 adds 0.25 to
  // unscaledTime and 0.4 to realtime; at a time scale of 0.5, game time gains 0.125.
  time.unscaledDeltaTime = std::min(realDelta, time.maximumDeltaTime);
  time.deltaTime = time.unscaledDeltaTime * time.timeScale;
  time.unscaledTime += time.unscaledDeltaTime;
  time.time += time.deltaTime;

  scenes->ProcessPending();
  MainThread::RunPosted();
  for (auto* s : systems) CatchAtEdge("input", [&] { s->BeginFrame(); });
  RunStarts();
  for (auto* s : systems) CatchAtEdge("events", [&] { s->DispatchEvents(); });

  // At scale 0 the accumulator and fixedAlpha stay as they were, so stepping picks up from the
  // same point later.
  if (time.timeScale > 0) {
    // With frames of 1/60 s and steps of 1/45 s, the first frame runs no step. The second reaches
    // 1/30, runs one and leaves 1/90, so fixedAlpha becomes 0.5.
    fixedAccumulator += time.deltaTime;
    // Bounds the steps of one frame: 0.25 s at 1/45 gives 11 + 2 = 13. A high time scale can ask
    // for more, and the time left over is then dropped below instead of piling up.
    int guard = static_cast<int>(time.maximumDeltaTime / time.fixedDeltaTime) + 2;
    while (fixedAccumulator >= time.fixedDeltaTime && guard-- > 0) {
      fixedAccumulator -= time.fixedDeltaTime;
      time.inFixedStep = true;
      time.fixedTime += time.fixedDeltaTime;
      // Counted before the fixed pass, which resumes only waits armed in an earlier step.
      ++time.fixedStepCount;
      RunStarts();
      RunStep(StepHook::Fixed, [](Component& c) { c.FixedUpdate(); });
      float dt = time.fixedDeltaTime;
      for (auto* s : systems) CatchAtEdge("physics", [&] { s->FixedStep(dt); });
      tasks->RunFixedPass(time.fixedStepCount);
      time.inFixedStep = false;
    }
    if (guard <= 0) fixedAccumulator = 0;
    time.fixedAlpha = static_cast<float>(std::clamp(fixedAccumulator / time.fixedDeltaTime, 0.0, 1.0));
  }
  for (auto* s : systems) CatchAtEdge("after fixed steps", [&] { s->AfterFixedSteps(); });

  RunStarts();
  RunStep(StepHook::Update, [](Component& c) { c.Update(); });
  tasks->RunFramePass(time.frameCount, time.time, time.realtime);
  RunStep(StepHook::Late, [](Component& c) { c.LateUpdate(); });
  for (auto* s : systems) CatchAtEdge("late step", [&] { s->LateStep(); });
  for (auto* s : systems) CatchAtEdge("render", [&] { s->Render(); });
  tasks->RunEndOfFramePass(time.frameCount);
  for (auto* s : systems) CatchAtEdge("end of frame", [&] { s->EndFrame(); });
  // Ended tasks' frames go before the buried objects, so their locals are destroyed while those
  // objects still exist.
  tasks->Sweep();
  for (auto& ref : std::exchange(compacting, {}))
    if (Object* o = ref.Get()) std::erase(o->components, nullptr);
  FreeBuried();
  // Has to follow FreeBuried, as only memory already freed can be handed back.
  if (std::exchange(returnFreedMemory, false)) {
    // The allocator keeps what a whole scene freed in its free lists, where the next scene's
    // differently sized blocks leave much of it unused: without this a race after a race holds both.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  }
}

// Takes ownership and holds the object until FreeBuried, so code still running inside it can
// return first. Null is ignored, here and in the overloads below.
void World::Bury(std::unique_ptr<Object> object) {
  if (object) buriedObjects.push_back(std::move(object));
}

void World::Bury(std::unique_ptr<Component> component) {
  if (component) buriedComponents.push_back(std::move(component));
}

void World::Bury(std::unique_ptr<Scene> scene) {
  if (scene) buriedScenes.push_back(std::move(scene));
}

void World::FreeBuried() {
  // Destructors may bury more; free until nothing is left.
  while (!buriedObjects.empty() || !buriedComponents.empty() || !buriedScenes.empty()) {
    // Moved to locals, so that a destructor that buries something adds to the member lists and not
    // to the one being cleared.
    auto objects = std::move(buriedObjects);
    auto components = std::move(buriedComponents);
    auto sceneList = std::move(buriedScenes);
    buriedObjects.clear();
    buriedComponents.clear();
    buriedScenes.clear();
    components.clear();
    objects.clear();
    sceneList.clear();
  }
}

// Visits depth first, parents before children, in the order of the loaded scenes. An inactive
// object hides its whole subtree, and a visitor that returns false ends the walk everywhere. The
// visitor must not add or remove objects, since the loops iterate the live lists.
void World::ForEachObject(const std::function<bool(Object&)>& visit) const {
  std::function<bool(Object&)> walk = [&](Object& o) {
    if (!o.ActiveInHierarchy()) return true;
    if (!visit(o)) return false;
    for (auto& c : o.Children())
      if (!walk(*c)) return false;
    return true;
  };
  for (Scene* s : scenes->Loaded())
    for (auto& root : s->RootObjects())
      if (!walk(*root)) return;
}

// The first match in walk order wins; with no match the Ref is empty.
Ref<Object> World::FindByName(std::string_view name) const {
  Ref<Object> found;
  ForEachObject([&](Object& o) {
    if (o.Name() != name) return true;
    found = Ref<Object>(&o);
    return false;
  });
  return found;
}

Ref<Object> World::FindWithTag(std::string_view tag) const {
  Ref<Object> found;
  ForEachObject([&](Object& o) {
    if (o.Tag() != tag) return true;
    found = Ref<Object>(&o);
    return false;
  });
  return found;
}

std::vector<Ref<Object>> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Ref<Object>> out;
  ForEachObject([&](Object& o) {
    if (o.Tag() == tag) out.emplace_back(&o);
    return true;
  });
  return out;
}

}  // namespace dravik
