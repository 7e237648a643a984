/*
 * Runs scene loading: registered builders fill scenes with root objects, either at once or from a
 * queue drained by ProcessPending. While a builder runs, its scene is the creation target;
 * otherwise the active scene is. Two scenes live outside the loaded list: one whose objects
 * survive single loads, and one that stands in as active when nothing is loaded.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace dravik {

Scene::Scene(std::string n) : name(std::move(n)) {}

Scene::~Scene() = default;

std::vector<Ref<Object>> Scene::RootObjects() const {
  std::vector<Ref<Object>> out;
  out.reserve(roots.size());
  for (auto& r : roots) out.emplace_back(r.get());
  return out;
}

void Scene::DestroyAll() {
  // Walks a copy made of Refs, because destroying a root takes it out of roots. A root that an
  // earlier one's teardown destroyed is just a dead Ref here, which Destroy accepts.
  for (auto& root : RootObjects()) Object::Destroy(root);
  loaded = false;
}

SceneManager::SceneManager()
    : persistent(std::make_unique<Scene>("Persistent")), emptyScene(std::make_unique<Scene>("Empty")) {
  persistent->loaded = true;
  emptyScene->loaded = true;
  active = emptyScene.get();
}

SceneManager::~SceneManager() {
  for (auto& s : scenes) s->DestroyAll();
  persistent->DestroyAll();
  emptyScene->DestroyAll();
}

void SceneManager::Register(std::string name, Builder builder) { builders[std::move(name)] = std::move(builder); }

SceneLoad SceneManager::Load(std::string name, LoadMode mode) {
  SceneLoad load;
  load.state = std::make_shared<SceneLoad::State>(SceneLoad::State{std::move(name), mode, false});
  pending.push_back(load.state);
  return load;
}

Scene& SceneManager::LoadNow(const std::string& name, LoadMode mode) {
  auto it = builders.find(name);
  // Checked before any teardown, so an unknown name leaves the current scenes intact.
  if (it == builders.end()) throw EngineError("no scene named \"" + name + "\"");
  if (mode == LoadMode::Single) {
    // The old scenes die before the new one's objects are created.
    auto old = std::move(scenes);
    scenes.clear();
    // With no builder running, roots created during teardown join this scene, which is emptied
    // below.
    active = emptyScene.get();
    for (auto& s : old) {
      s->DestroyAll();
      onSceneUnloaded.Invoke(s->Name());
    }
    emptyScene->DestroyAll();
    emptyScene->loaded = true;
    // Freed at the frame's end with their objects.
    for (auto& s : old) World::Get().Bury(std::move(s));
  }
  auto scene = std::make_unique<Scene>(name);
  Scene* raw = scene.get();
  scenes.push_back(std::move(scene));
  if (mode == LoadMode::Single || active == emptyScene.get()) active = raw;
  // Saved so that a builder which loads another scene gets its own scene back as creation target.
  Scene* outer = building;
  building = raw;
  // A copy, so registering the same name again from inside the builder does not replace the
  // function while it runs.
  auto builder = it->second;
  CatchAtEdge("building scene " + name, [&] { builder(*raw); });
  building = outer;
  raw->loaded = true;
  Log::Info("Scenes", "loaded {} ({})", name, mode == LoadMode::Single ? "single" : "additive");
  onSceneLoaded.Invoke(name, mode);
  return *raw;
}

void SceneManager::Unload(const std::string& name) {
  auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s->Name() == name; });
  if (it == scenes.end()) return;
  auto scene = std::move(*it);
  scenes.erase(it);
  if (active == scene.get()) active = scenes.empty() ? emptyScene.get() : scenes.front().get();
  scene->DestroyAll();
  onSceneUnloaded.Invoke(name);
  World::Get().Bury(std::move(scene));
}

Scene& SceneManager::Active() { return *active; }

void SceneManager::SetActive(const std::string& name) {
  if (Scene* s = Find(name)) active = s;
}

Scene* SceneManager::Find(const std::string& name) {
  for (auto& s : scenes)
    if (s->Name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::Loaded() {
  std::vector<Scene*> out;
  out.reserve(scenes.size());
  for (auto& s : scenes) out.push_back(s.get());
  out.push_back(persistent.get());
  if (!emptyScene->roots.empty()) out.push_back(emptyScene.get());
  return out;
}

Scene& SceneManager::CreationTarget() { return building ? *building : *active; }

void SceneManager::KeepAcrossLoads(Ref<Object> ref) {
  Object* o = ref.Get();
  if (!o) return;
  if (o->parent) o->SetParent({}, true);
  Scene* from = o->scene;
  // Past this point the two root lists are distinct, so the push_back below cannot invalidate the
  // iterator.
  if (from == persistent.get()) return;
  auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](auto& p) { return p.get() == o; });
  if (it == from->roots.end()) return;
  persistent->roots.push_back(std::move(*it));
  from->roots.erase(it);
  o->SetSceneRecursive(persistent.get());
}

void SceneManager::ProcessPending() {
  // Taken out first, so a Load made while this batch runs waits for the next call instead of
  // growing the list under the loop.
  auto batch = std::move(pending);
  pending.clear();
  for (auto& load : batch) {
    CatchAtEdge("scene load", [&] { LoadNow(load->name, load->mode); });
    load->done = true;
  }
}

}  // namespace dravik
