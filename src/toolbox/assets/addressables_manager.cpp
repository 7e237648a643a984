/*
 * Decides whether an asset may be loaded and how long it is kept: LoadAsset asks CanLoad first and
 * returns an invalid handle on a refusal, else it passes on the lifetime from LifetimeOf.
 */
#include "toolbox/assets/addressables_manager.h"

#include "toolbox/core/logs.h"

namespace dravik {

AssetLifetime AddressablesManager::LifetimeOf(AssetLoadMode mode) {
  switch (mode) {
    case AssetLoadMode::Global: return AssetLifetime::Global;
    case AssetLoadMode::Player: return AssetLifetime::Player;
    case AssetLoadMode::Scene: break;
  }
  return AssetLifetime::Scene;
}

bool AddressablesManager::CanLoad(std::string_view address) {
  // An empty address is refused without a warning, unlike the cases below.
  if (address.empty()) return false;
  if (!AssetPackLoader::AssetPacksReady()) {
    Log::Warning(Logs::ASSETS, "asset \"{}\" asked for before the asset packs are ready", address);
    return false;
  }
  if (!HasInstance()) {
    Log::Warning(Logs::ASSETS, "asset \"{}\" asked for without an asset manager", address);
    return false;
  }
  return true;
}

void AddressablesManager::ReleasePlayerAssets() {
  if (HasInstance()) Instance()->assets->ReleasePlayer();
}

}  // namespace dravik
