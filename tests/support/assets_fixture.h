// A world's asset manager over a catalogue a test gives, set up as the game's start-up does: the
// engine's loaders, the addressables manager on an object kept across scene loads, and the asset
// packs checked. Going, it forgets the packs and takes the manager out of the world.
//
// The world outlives it: a handle the test's objects still hold is released when the world goes,
// through the addressables manager if that is still there. A test whose objects hold handles to the
// end keeps the manager in the test's scene instead: made first, it goes first, and the late releases
// find no manager.
#pragma once

#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/host/asset_loaders.h"
#include "toolbox/assets/addressables_manager.h"
#include "toolbox/assets/asset_pack_loader.h"

namespace dravik::testing {

struct WorldAssetsOptions {
  bool engineLoaders = true;  // else only the built-in kinds load (bytes, text, JSON)
  bool keepAcrossLoads = true;
};

class WorldAssets {
 public:
  WorldAssets() = default;
  WorldAssets(const WorldAssets&) = delete;
  WorldAssets& operator=(const WorldAssets&) = delete;
  ~WorldAssets() {
    if (!assets) return;
    AssetPackLoader::Reset();
    world->RemoveSystem(assets.get());
  }

  void Open(World& into, AssetCatalogue catalogue, WorldAssetsOptions options = {}) {
    world = &into;
    assets = std::make_unique<Assets>(std::move(catalogue), &world->Scenes());
    if (options.engineLoaders) RegisterEngineAssetLoaders(*assets);
    world->AddSystem(assets.get());
    auto holder = Object::Create("Managers");
    if (options.keepAcrossLoads) world->Scenes().KeepAcrossLoads(holder);
    holder->Add<AddressablesManager>(*assets);
    AssetPackLoader::CheckPacks({}, {});
  }

  Assets* operator->() const { return assets.get(); }

 private:
  World* world = nullptr;
  std::unique_ptr<Assets> assets;
};

}  // namespace dravik::testing
