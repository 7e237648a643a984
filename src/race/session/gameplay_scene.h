// The race scenes: one scene per track, named by the track's id, built from the track's description
// with its world dressing, and the gameplay around it: the game session with the player's session,
// the race controls, the race camera and its blur, the in-race fader, the page stack with the race's
// popups, and the race's side of the simulation and the visuals. The HUD, results and ghosts add
// their parts through the scene's hooks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace dravik {

class GameSession;

namespace GameplayScene {

inline constexpr std::string_view NAME = "scene_Gameplay";

// What a part of the race builds into a race scene: under `root`, for the session being built.
struct Context {
  Ref<Object> root;
  Ref<GameSession> session;
  bool landscape = false;
};
using Part = std::function<void(const Context&)>;

// A part every race scene builds (the HUD, the result screen, the ghost recorder...), in plug order.
void AddPart(Part part);

// Registers a race scene for each "<id>.track" description in the folder.
void RegisterTrackScenes(SceneManager& scenes, const std::filesystem::path& tracksFolder);
// The track ids registered.
const std::vector<std::string>& TrackIds();

}  // namespace GameplayScene
}  // namespace dravik
