// The strip at the top of the menu screens: the player's icon and name (the way to the profile), the
// team's name and emblem, the currency counters, a back button and the settings button. The focused
// page chooses which groups show (HeaderState). The header keeps the player and team names fresh
// from the server and, after a failed refresh, tries again after RetryDelay.
#pragma once

#include <vector>

#include "data/api/answers/team.h"
#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "frontend/pages/page_hooks.h"
#include "frontend/widgets/counters/currency_view.h"
#include "frontend/widgets/counters/hoover_resource_target.h"
#include "frontend/widgets/icons/player_icon_widget.h"
#include "frontend/widgets/icons/team_icon_widget.h"
#include "online/refresh_handler.h"
#include "toolbox/core/singleton.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class MenuHeader : public Singleton<MenuHeader>, public IMenuHeader {
 public:
  enum class TeamsState { Uninitialized = 0, Initializing = 1, Initialized = 2 };
  static constexpr float RETRY_SECONDS = 10;
  static constexpr float RETRY_SECONDS_FORCED_ERRORS = 0.1f;

  // The strip on its own canvas above the pages, plugged into the scene's page stack.
  static Ref<MenuHeader> Create(std::string name = "MenuHeader");

  Ref<ui::CanvasGroup> rootCanvas, profileCanvas, backCanvas, repCanvas;
  std::vector<Ref<ui::CanvasGroup>> currencyCanvases;
  Ref<TextLocalized> textPlayerName;
  Ref<PlayerIconWidget> playerIconWidget;
  Ref<TextLocalized> textTeamName;
  Ref<TeamIconWidget> teamIconWidget;
  std::vector<Ref<CurrencyView>> counters;
  Ref<HooverResourceTarget> gainSpot;  // where the gains without a counter land

  HeaderState State() const { return headerState; }
  TeamsState Teams() const { return teamsState; }
  // Nothing for Inherit or without a header.
  static void SetHeaderState(HeaderState state);
  void SetState(HeaderState state) override;
  // 10 s; 0.1 s while forced network errors are switched on for development.
  static float RetryDelay();
  static inline bool forcedNetworkErrors = false;
  bool RetryPending() const { return retryTask.IsRunning(); }
  Ref<RefreshHandler> TeamsHandler() const { return teamsHandler; }

  void OnClick_OpenSettingsMenu();
  void OnClick_OpenProfilePage();
  void OnClick_BackButton();

  void OnIdentityRefreshed(const PlayerIdentity* identity);
  void OnTeamTrackWrapperRefreshed(const answer::TeamsTrackWrapper* wrapper);

  void Awake() override;
  void OnEnable() override;

 private:
  Task task_Retry(float delay);
  void StartRetry();

  HeaderState headerState = HeaderState::CurrencyProfile;
  TeamsState teamsState = TeamsState::Uninitialized;
  Ref<RefreshHandler> identityHandler;
  Ref<RefreshHandler> teamsHandler;
  TaskHandle retryTask;
  bool started = false;
};

}  // namespace dravik
