// The pause button and pause menu of the race HUD, and the one place where a race is paused: a registry
// of named pause sources. The first source stops time and moves the sound to the pause mix; when the
// last one is released the time scale and the fixed step saved at that first pause come back (the
// tutorial's slow motion scales both), with the race mix. Nothing pauses once the race has finished.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "frontend/ui/canvas_behavior.h"
#include "frontend/ui/toggle_widget.h"

namespace dravik {

// One arrangement of the menu's controls (portrait or landscape).
class PauseHUDLayout : public Component {
 public:
  Ref<ToggleWidget> sounds, music, driftInvert, hoodCam;
  Ref<ui::Button> buttonQuit;
  Ref<Object> hoodCamGroup;

  void InitButtons();
  // The toggles from the settings; the quit button except in the tutorial.
  void UpdateStates();

  static void OnToggleChanged_Sound(bool on);
  static void OnToggleChanged_Music(bool on);
  static void OnToggleChanged_InvertDrift(bool on);
  static void OnToggleChanged_HoodCam(bool on);
};

class PauseHUD : public CanvasBehavior {
 public:
  static constexpr std::string_view ID_PAUSEHUD = "PauseHUD",
                                    ID_DRIFTINVERT = "DriftInvertHelper", ID_GAMESESSION = "GameSession",
                                    ID_STATSMENU = "Debug_StatsMenu", ID_FTUEMANAGER = "FTUEManager";

  // Builds the button and the menu (closed) on a HUD node that fills the screen, for landscape racing
  // or portrait.
  static Ref<PauseHUD> Create(ui::Node parent, bool landscape);

  // Pauses (true) or releases (false) under the source's name.
  static void PauseGame(bool value, std::string_view source);
  static bool GamePaused() { return !pauseSources.empty(); }
  static const std::vector<std::string>& PauseSources() { return pauseSources; }
  // Forgets every source without restoring anything: for a race that is left or a game that reloads,
  // whose sources can no longer release themselves. The caller puts time back.
  static void ClearPauseSources() { pauseSources.clear(); }

  void OnClick_ToggleMenu();
  void OnClick_Quit();
  bool MenuOpen() const { return menuRoot && menuRoot->ActiveSelf(); }

  void Start() override;

 private:
  void Build(ui::Node root);
  Task task_Start();

  Ref<Object> menuRoot;
  Ref<PauseHUDLayout> layoutPortrait, layoutLandscape;
  bool landscapeRacing = false;

  static inline float latestTimeScale = 1, latestFixedDeltaTime = 1.0f / 45.0f;
  static inline std::vector<std::string> pauseSources;
};

}  // namespace dravik
