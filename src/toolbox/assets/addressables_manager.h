// Loading assets by address for the game: handles with a lifetime (the scene, the whole run, or the
// signed-in player) over the engine's shared, reference-counted asset cache. A handle is invalid, done
// at once and without an asset, for an empty address or while the asset packs are not ready.
//
//   icon = AddressablesManager::LoadAsset<Texture>("ui/icons/fuel", AssetLoadMode::Scene);
//   icon.Completed(Bind([this](std::shared_ptr<const Texture> t) { if (t) image->SetTexture(t); }));
//   ...
//   icon.Release();
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "toolbox/assets/asset_pack_loader.h"
#include "toolbox/core/singleton.h"

namespace dravik {

enum class AssetLoadMode {
  Scene = 0,   // released at the next single scene load
  Global = 1,  // kept across scene loads until released
  Player = 2,  // released when the player changes
};

// One handle on a cached asset. Copies share the handle: releasing one releases it for all.
template <class T>
class AssetInstance {
 public:
  using Asset = std::shared_ptr<const T>;

  // An invalid handle: done, no asset.
  AssetInstance() : state(std::make_shared<State>()) {}

  bool IsValid() const { return state->live; }
  // Loaded, failed, invalid or released.
  bool IsDone() const { return !state->live || state->handle.IsDone(); }
  bool IsAssetValid() const { return state->live && state->handle.Ok(); }
  // The asset once loaded; none before, on failure and after release.
  Asset GetAsset() const { return IsAssetValid() ? state->handle.Shared() : nullptr; }
  const std::string& Address() const { return state->address; }

  // Calls back once when the load ends: with the asset, or none when it failed. At once when it has ended.
  void Completed(Callback<Asset> callback) const {
    if (IsDone()) {
      callback(GetAsset());
      return;
    }
    state->subscribers.push_back(std::move(callback));
  }
  // A wait for a task: co_await handle.Yield();
  Until Yield() const {
    return Until{[s = state] { return !s->live || s->handle.IsDone(); }};
  }
  // Gives the handle back (callbacks not yet called are dropped); the asset unloads with its last handle.
  void Release();

 private:
  friend class AddressablesManager;
  struct State {
    std::string address;
    AssetHandle<T> handle;
    bool live = false;  // a load was started and not released
    std::vector<Callback<Asset>> subscribers;
  };
  std::shared_ptr<State> state;
};

class AddressablesManager : public Singleton<AddressablesManager> {
 public:
  explicit AddressablesManager(Assets& assets) : assets(&assets) {}

  // Starts or joins the load of the address. Invalid handle for an empty address or packs not ready.
  template <class T>
  static AssetInstance<T> LoadAsset(std::string_view address, AssetLoadMode mode = AssetLoadMode::Scene);

  // Releases every handle of the player lifetime (the account changed).
  static void ReleasePlayerAssets();

  Assets& Cache() { return *assets; }

 private:
  static AssetLifetime LifetimeOf(AssetLoadMode mode);
  static bool CanLoad(std::string_view address);
  Assets* assets;
};

template <class T>
AssetInstance<T> AddressablesManager::LoadAsset(std::string_view address, AssetLoadMode mode) {
  AssetInstance<T> instance;
  instance.state->address = std::string(address);
  if (!CanLoad(address)) return instance;
  instance.state->live = true;
  std::weak_ptr<typename AssetInstance<T>::State> weak = instance.state;
  instance.state->handle = Instance()->assets->template Load<T>(
      address, LifetimeOf(mode), Callback<const AssetHandle<T>&>([weak](const AssetHandle<T>& done) {
        auto s = weak.lock();
        if (!s || !s->live) return;
        auto subscribers = std::move(s->subscribers);
        s->subscribers.clear();
        for (auto& callback : subscribers) callback(done.Shared());
      }));
  return instance;
}

template <class T>
void AssetInstance<T>::Release() {
  if (!state->live) return;
  state->live = false;
  state->subscribers.clear();
  if (AddressablesManager::HasInstance()) AddressablesManager::Instance()->Cache().Release(state->handle);
}

}  // namespace dravik
