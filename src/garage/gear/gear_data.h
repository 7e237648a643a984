// The static data the gear tab dresses from: the logged-in session's, once it has loaded.
#pragma once

#include "data/static/static_data_blob.h"
#include "online/login_manager.h"

namespace dravik::gear {

// None before the static data has loaded.
inline const StaticDataBlob* LoadedData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

}  // namespace dravik::gear
