// The home tab: the race button (matchmaking, or the no-fuel page on an empty tank), the career and the
// mini-game entries, and in development builds the development menu, server, room and mini-game buttons.
#pragma once

#include <functional>
#include <vector>

#include "frontend/tabs/main_view_page.h"

namespace dravik {

// The matchmaking page, as the race button starts it (built with the rooms).
class IMatchmakeStarter {
 public:
  virtual ~IMatchmakeStarter() = default;
  virtual void StartMatchmaking(bool isFtue, int currentQualifier) = 0;
};

class MainPage : public MainViewPage {
 public:
  // Builds the panel about the selected car into the page (the garage has it); without one the page
  // shows none.
  using CarPanelBuilder = std::function<Ref<Object>(ui::Node parent)>;
  static void PlugCarPanel(CarPanelBuilder builder) { carPanelBuilder = std::move(builder); }

  // Where the development menu button leads.
  static inline std::string debugMenuScene = "scene_DebugMenu";

  void OnClick_RaceButton();
  void OnClick_CareerButton();
  void OnClick_Zelva();
  void HideCarVisuals(bool hide);
  void ShowQualifierTag();
  void OnClick_DebugMenuButton();
  void OnClick_DebugServerButton();
  void OnClick_DebugMatchMake();
  void OnClick_DebugZelva();
  // Opens the selected car's upgrade page by id, until the garage's cards lead there.
  void OnClick_DebugUpgrade();
  bool RaceStarting() const { return startRoutine.IsRunning(); }

  void Awake() override;
  void OnFocusGained() override;
  void OnFocusLost() override;

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_StartRace();
  void ShowReachableEntries();

  Ref<Object> zelvaButton, debugButtonMenu, debugButtonCommands, debugButtonMatchMake, debugButtonZelva, debugButtonUpgrade, bottomBar;
  std::vector<Ref<Object>> fuelFloaters;
  Ref<Object> qualifierTag;
  Ref<ui::Text> qualifierText;
  Ref<Object> carVisuals;
  static inline CarPanelBuilder carPanelBuilder;
  TaskHandle startRoutine;
};

}  // namespace dravik
