// Where the game's sounds come from: the asset system that the app plugs in, and a clip reference
// that loads by address or holds a clip made in code.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/sound/audio_clip.h"

namespace dravik {

class AudioAssets {
 public:
  // The asset system sounds load through; null unplugs it. Sound components wait until one is plugged.
  static void Plug(Assets* assets);
  static Assets* Get();
  static bool Ready() { return Get() != nullptr; }
};

// A clip by catalogue address ("sounds/ui/menu_click"), loaded for the life of the game, or a clip given directly.
class ClipRef {
 public:
  ClipRef() = default;
  ClipRef(std::string address) : address(std::move(address)) {}  // NOLINT: authored lists read better
  ClipRef(const char* address) : address(address) {}                  // NOLINT
  ClipRef(std::shared_ptr<const AudioClip> clip) : direct(std::move(clip)) {}  // NOLINT

  // Starts the load when there is an address and an asset system; does nothing the second time.
  void Load();
  // The clip once loaded, else null.
  std::shared_ptr<const AudioClip> Get() const;
  const std::string& Address() const { return address; }
  bool Empty() const { return address.empty() && !direct; }

 private:
  std::string address;
  std::shared_ptr<const AudioClip> direct;
  AssetHandle<AudioClip> handle;
  bool loading = false;
};

}  // namespace dravik
