// The player's car and driver standing in a menu scene outside a race: built from the cached identity,
// kept in step with identity refreshes (a new car or gender rebuilds it, new clothes and paint change
// in place), with its wheels turning slowly. A screen may show another car in its place with a
// placeholder driver, and then return to the player's own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/identity/locked_player_state.h"
#include "data/player/player_identity.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "visuals/car/player_visualization.h"

namespace dravik {

class RefreshHandler;
struct StaticDataBlob;

class StandalonePlayerVisualLoader : public Component {
 public:
  Ref<Animator> animator;         // optional: re-bound whenever the display is shown or rebuilt
  float wheelRotationSpeed = 3;   // degrees per frame
  std::vector<Ref<Object>> extraAssets;  // decorations shown only while a racer is fully loaded

  // With a car id: that car with a placeholder driver. Empty: the player's own racer again.
  void OverrideVisual(const std::string& carId);
  void OnIdentityRefreshed(const PlayerIdentity* identity);

  // The racer's root, made when the loader is first enabled; the shown racer beneath it.
  Ref<Object> Root() const { return activePlayerDataRoot; }
  Ref<PlayerVisualization> Display() const { return visualization; }
  // What the racer was last built from; none before the first build.
  const std::optional<LockedPlayerState>& Shown() const { return shown; }
  bool RootInitialized() const;
  float WheelAngle() const { return wheelAngle; }
  int Builds() const { return builds; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Task task_RefreshIdentity(std::optional<PlayerIdentity> identity);
  Task task_LoadVisuals(LockedPlayerState playerState);
  void StartLoad(LockedPlayerState playerState);
  void ShowExtraAssets(bool show);
  void RebindAnimator();
  void ResetRoot();
  static const StaticDataBlob* Blob();

  Ref<RefreshHandler> refreshHandler;
  Ref<Object> activePlayerDataRoot;
  Ref<PlayerVisualization> visualization;
  Ref<Chassis> activeChassis;
  std::optional<LockedPlayerState> shown;
  TaskHandle loadTask;
  float wheelAngle = 0;
  int builds = 0;
  bool rootMade = false;
};

}  // namespace dravik
