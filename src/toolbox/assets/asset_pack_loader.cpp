/*
 * Keeps the pack names and the ready flag as state shared by all callers; CheckPacks sets both and
 * Reset clears them.
 */
#include "toolbox/assets/asset_pack_loader.h"

#include "toolbox/core/logs.h"

namespace dravik {
namespace {
// The content folder is one pack on the desktop.
const std::vector<std::string> DESKTOP_PACKS = {"content"};
std::vector<std::string> names;
bool ready = false;
}  // namespace

std::string_view AssetPackLoader::StatusName(PackStatus status) {
  switch (status) {
    case PackStatus::Unknown: return "Unknown";
    case PackStatus::Pending: return "Pending";
    case PackStatus::Downloading: return "Downloading";
    case PackStatus::Transferring: return "Transferring";
    case PackStatus::Completed: return "Completed";
    case PackStatus::Failed: return "Failed";
    case PackStatus::Canceled: return "Canceled";
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  return "Unknown";
}

bool AssetPackLoader::AssetPacksReady() { return ready; }
const std::vector<std::string>& AssetPackLoader::AssetPackNames() { return names; }

void AssetPackLoader::CheckPacks(const std::function<void(const PackInfo&)>& onUpdate,
                                 const std::function<void(const ErrorInfo&)>& onError) {
  (void)onError;  // nothing is downloaded here, so nothing can fail
  // Names and flag are set before the callbacks, so onUpdate can already rely on them, and an
  // empty onUpdate still leaves the packs ready.
  names = DESKTOP_PACKS;
  ready = true;
  Log::Info(Logs::ASSETS, "asset packs ready: {}", fmt::join(names, ", "));
  if (!onUpdate) return;
  int total = static_cast<int>(names.size());
  // The one pack reports 1 of 1; with both byte counts 0, its Progress() is 0 although it is
  // Completed.
  for (int i = 0; i < total; ++i)
    onUpdate(PackInfo{names[static_cast<size_t>(i)], PackStatus::Completed, i + 1, total, 0, 0});
}

void AssetPackLoader::Reset() {
  names.clear();
  ready = false;
}

}  // namespace dravik
