#include "audio/audio_assets.h"

#include <map>

namespace dravik {
namespace {
Assets* plugged = nullptr;

// One claim for each address: a clip stays for the life of the game however many sounds ask for it, and
// a car's sounds made again for every race add no claim of their own.
std::map<std::string, AssetHandle<AudioClip>, std::less<>>& Claimed() {
  static std::map<std::string, AssetHandle<AudioClip>, std::less<>> claimed;
  return claimed;
}
}  // namespace

void AudioAssets::Plug(Assets* assets) {
  plugged = assets;
  Claimed().clear();  // the claims were the last system's
}
Assets* AudioAssets::Get() { return plugged; }

void ClipRef::Load() {
  if (loading || direct || address.empty() || !AudioAssets::Ready()) return;
  auto& claimed = Claimed();
  auto it = claimed.find(address);
  if (it == claimed.end())
    it = claimed.emplace(address, AudioAssets::Get()->Load<AudioClip>(address, AssetLifetime::Global)).first;
  handle = it->second;
  loading = true;
}

std::shared_ptr<const AudioClip> ClipRef::Get() const { return direct ? direct : handle.Shared(); }

}  // namespace dravik
