// The game's start-up wiring: the toolbox's stores, names and seams plugged into the running host, in
// the order they depend on each other. The host runs it once, before the game server and the first scene.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/errors.h"
#include "engine/core/preferences.h"
#include "engine/host/application.h"

namespace dravik {

class Assets;
class HttpSystem;
struct LaunchOptions;

// The game cannot start (an unusable store, content or server); the message is one line for the user.
class StartUpError : public HostError {
 public:
  using HostError::HostError;
};

// The generated content the game ships with: "content" beside the program's folder.
std::filesystem::path ContentDir();

// What the wiring made that the host keeps until it shuts down.
struct StartUpState {
  std::unique_ptr<Preferences> preferences;
};

// Runs every start-up step against the host's application and its asset and HTTP systems; throws
// StartUpError when the data folder's stores cannot be opened.
StartUpState WireToolbox(const LaunchOptions& options, Application& app, Assets& assets, HttpSystem& http);
// Makes the objects that live for the whole run (managers, the fader, the video player) and applies the
// player's graphics choices; WireToolbox runs it, and the loading scene again after a reload cleared them.
void CreateRunObjects(Application& app, Assets& assets);
// Unplugs what WireToolbox plugged into the host, before the host goes.
void UnwireToolbox(StartUpState& state);

}  // namespace dravik
