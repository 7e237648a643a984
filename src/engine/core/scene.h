// Scenes: sets of root objects, built by code and loaded singly or additively. A single load
// destroys every loaded scene (persistent objects aside) before the new one is built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ref.h"

namespace dravik {

class Object;

enum class LoadMode { Single, Additive };

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name; }
  bool IsLoaded() const { return loaded; }
  std::vector<Ref<Object>> RootObjects() const;
  size_t RootCount() const { return roots.size(); }

 private:
  friend class Object;
  friend class SceneManager;
  void DestroyAll();

  std::string name;
  bool loaded = false;
  std::vector<std::unique_ptr<Object>> roots;
};

// The progress of an asynchronous load.
class SceneLoad {
 public:
  bool IsDone() const { return state && state->done; }
  const std::string& SceneName() const { return state->name; }

 private:
  friend class SceneManager;
  struct State {
    std::string name;
    LoadMode mode;
    bool done = false;
  };
  std::shared_ptr<State> state;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();

  // Scenes are code: a builder makes the root objects of a scene.
  void Register(std::string name, Builder builder);
  bool IsRegistered(const std::string& name) const { return builders.contains(name); }

  // Loads at the start of the next frame, never inside the caller: safe from any callback or task.
  SceneLoad Load(std::string name, LoadMode mode = LoadMode::Single);
  // Builds at once (start-up and tests).
  Scene& LoadNow(const std::string& name, LoadMode mode = LoadMode::Single);
  void Unload(const std::string& name);

  Scene& Active();
  // A scene was loaded (before the first load the active scene is an empty stand-in).
  bool HasLoadedScene() const { return active != emptyScene.get(); }
  const std::string& ActiveName() { return Active().Name(); }
  void SetActive(const std::string& name);
  Scene* Find(const std::string& name);
  std::vector<Scene*> Loaded();
  // The scene that new root objects join: the one being built, else the active one.
  Scene& CreationTarget();
  // Keeps a root object across single loads.
  void KeepAcrossLoads(Ref<Object> root);
  Scene& Persistent() { return *persistent; }

  // Runs pending loads; the world calls this once a frame.
  void ProcessPending();
  // After each load, with the scene's name and mode.
  Event<const std::string&, LoadMode> onSceneLoaded;
  Event<const std::string&> onSceneUnloaded;

 private:
  std::map<std::string, Builder> builders;
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> emptyScene;
  Scene* active = nullptr;
  Scene* building = nullptr;
  std::vector<std::shared_ptr<SceneLoad::State>> pending;
};

}  // namespace dravik
