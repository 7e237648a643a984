#include "audio/audio_assets.h"

namespace dravik {
namespace {
Assets* plugged = nullptr;
}  // namespace

void AudioAssets::Plug(Assets* assets) { plugged = assets; }
Assets* AudioAssets::Get() { return plugged; }

void ClipRef::Load() {
  if (loading || direct || address.empty() || !AudioAssets::Ready()) return;
  handle = AudioAssets::Get()->Load<AudioClip>(address, AssetLifetime::Global);
  loading = true;
}

std::shared_ptr<const AudioClip> ClipRef::Get() const { return direct ? direct : handle.Shared(); }

}  // namespace dravik
