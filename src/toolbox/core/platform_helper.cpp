/*
 * Answers every query from two file-level values, which Initialize overwrites together.
 */
#include "toolbox/core/platform_helper.h"

namespace dravik::PlatformHelper {

namespace {
// Production is the starting value, so development features stay off until Initialize has run.
Flavor flavor = Flavor::Production;
MobilePlatform platform = MobilePlatform::Android;
}  // namespace

void Initialize(const LaunchOptions& options) {
  flavor = options.flavor;
  platform = options.platform;
}

bool IsEditor() { return flavor == Flavor::Editor; }
bool IsMacEditor() { return false; }
bool IsProduction() { return flavor == Flavor::Production; }
bool EnableDev() { return flavor != Flavor::Production; }
bool DisableDev() { return !EnableDev(); }
bool IsAndroid() { return platform == MobilePlatform::Android; }
bool IsiOS() { return platform == MobilePlatform::Ios; }

PlatformType CurrentPlatform() {
  // The editor flavour wins over the platform: an editor launched as iOS reports Editor here,
  // while IsiOS() is still true.
  if (IsEditor()) return PlatformType::Editor;
  return platform == MobilePlatform::Ios ? PlatformType::iOS : PlatformType::Android;
}

// Staging is never returned; the editor flavour counts as Development.
BuildType CurrentBuild() { return IsProduction() ? BuildType::Production : BuildType::Development; }

std::string_view PlatformName(PlatformType p) {
  switch (p) {
    case PlatformType::Undefined: return "Undefined";
    case PlatformType::Editor: return "Editor";
    case PlatformType::iOS: return "iOS";
    case PlatformType::Android: return "Android";
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  return "Undefined";
}

}  // namespace dravik::PlatformHelper
