// The app's asset packs: on a phone they are downloaded and mapped before any streamed asset loads.
// On this desktop the content ships with the game, so checking makes them ready at once and reports
// each pack as complete; the download-state records are those a phone's delivery service reports.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

class AssetPackLoader {
 public:
  enum class PackStatus { Unknown, Pending, Downloading, Transferring, Completed, Failed, Canceled };
  static std::string_view StatusName(PackStatus status);

  struct PackInfo {
    std::string packName;
    PackStatus status = PackStatus::Unknown;
    int loadedPacks = 0;
    int totalPacks = 0;
    float totalBytes = 0;
    float downloadedBytes = 0;
    // Downloaded over total; 0 when the total is 0.
    float Progress() const { return totalBytes > 0 ? downloadedBytes / totalBytes : 0; }
  };

  // The service's own error code, or one of ours.
  static constexpr int ERROR_PACK_LIST = 20;
  static constexpr int ERROR_PACK_PATH = 21;
  static constexpr int ERROR_INVALID_OPERATION = 22;
  static constexpr int ERROR_RETRIEVE = 23;
  struct ErrorInfo {
    std::string packName;
    int errorCode = 0;
  };

  // Every pack is available: the precondition of every streamed load.
  static bool AssetPacksReady();
  // Empty until the packs have been checked.
  static const std::vector<std::string>& AssetPackNames();
  // Checks (here: finds) the packs, reporting progress and failures through the callbacks.
  static void CheckPacks(const std::function<void(const PackInfo&)>& onUpdate,
                         const std::function<void(const ErrorInfo&)>& onError);
  // Forgets the packs, as before the first check.
  static void Reset();
};

}  // namespace dravik
