// Build flags and platform, set once at start-up from the launch options, so one build runs every
// branch. Before Initialize the flags are those of a production Android build.
#pragma once

#include <string_view>

#include "platform/launch_options.h"

namespace dravik::PlatformHelper {

// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
enum class PlatformType { Undefined = 0, Editor = 1, iOS = 2, Android = 3 };
enum class BuildType { Development = 0, Staging = 1, Production = 2 };

void Initialize(const LaunchOptions& options);

bool IsEditor();      // the editor flavour: development tools and authoring
bool IsMacEditor();   // never on this desktop
bool IsProduction();  // a player build
bool EnableDev();     // development features on
bool DisableDev();    // always !EnableDev()
bool IsAndroid();
bool IsiOS();
PlatformType CurrentPlatform();
BuildType CurrentBuild();
// The platform's member name, as the login sends it ("Android", "iOS", "Editor").
std::string_view PlatformName(PlatformType platform);

}  // namespace dravik::PlatformHelper
