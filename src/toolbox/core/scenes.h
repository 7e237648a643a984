// The names of the game's scenes, and the track scenes among the scenes a build carries.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

namespace Scenes {
inline constexpr std::string_view PRELOAD = "scene_Preload";
inline constexpr std::string_view START_MENU = "scene_MainMenu";
inline constexpr std::string_view MATCHMAKING = "scene_MatchMake";
inline constexpr std::string_view DEBUG_MENU = "scene_DebugMenu";
inline constexpr std::string_view DEV_VFX = "scene_DevVFXScene";
inline constexpr std::string_view DEV_SNAPSHOT = "scene_DebugSnapshot";
inline constexpr std::string_view TUTORIAL_TRACK = "track_TutorialB";
}  // namespace Scenes

namespace SceneNameRef {
// The names holding "track_", in the order given (the build's scene list), without the tutorial track
// unless includeTutorial.
std::vector<std::string> GetTracks(std::span<const std::string> buildScenes, bool includeTutorial);
}  // namespace SceneNameRef

}  // namespace dravik
