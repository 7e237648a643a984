// The page behind the main page's race button ("OVERLAY_MATCHMAKE"): it gathers the opponents of a
// league race and hands the race to the session manager. It fetches the player, asks the game server
// for the matchmaking parameters, joins or creates a room of up to four through the room layer, shows
// every player who joins, lets the room's master wait the server's time and then fill the free slots
// with recorded opponents, and starts the race for the whole room. Without a room service it races
// the recorded opponents alone after the same wait. The qualifier races of the first-time flow never
// use a room: three named bots join at once.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "data/api/answers/race.h"
#include "data/player/car_state.h"
#include "engine/core/random.h"
#include "frontend/pages/page.h"
#include "frontend/tabs/main_page.h"
#include "race/rooms/matchmake_driver_view.h"
#include "race/rooms/room_manager.h"

namespace dravik {

class MatchmakePage final : public Page, public IMatchmakeStarter {
 public:
  static constexpr float START_DELAY = 2.0f;       // s of the start fade's pre-delay
  static constexpr float BOT_FILL_SECONDS = 1.6f;  // s over which the bots' rows appear
  static constexpr float QUALIFIER_WAIT = 1.0f;    // s before the qualifier's bots join
  static constexpr const char* QUALIFIER_RIVAL = "OPPONENT_1";  // the first-time flow's rival, of the NPC table

  // One row of the list: a player, a bot or a recorded opponent.
  struct Row {
    Ref<Object> root, connecting, visible;
    Ref<ui::Text> name;
    std::optional<RoomData_PlayerInfo> info;
    bool Initialized() const { return info.has_value(); }
  };

  void StartMatchmaking(bool isFtue, int qualifierProgress) override;
  void OnClick_Cancel();
  void OnBackButtonPressed() override;
  void OnShow(const std::string& extraParam) override;
  void OnHide() override;

  bool IsMatching() const { return matchingStartTime > 0; }
  float MatchingDuration() const;
  // What the page shows, for tests and scripts.
  const std::string& StatusKey() const { return statusKey; }
  std::string ProgressText() const;
  std::vector<std::string> RowNames() const;
  bool CancelShown() const;
  bool ErrorShown() const;
  // The server request the run waits for; -1 when none.
  int32_t PendingCall() const { return activeCall; }
  bool FuelShown() const;
  std::string FuelText() const;
  Ref<MatchmakeDriverView> DriverView() const { return driverView; }

 protected:
  void Build(ui::Node content) override;

 private:
  void Clear();
  void LaunchMatchingProcess();
  void OnIdentitySuccess(const PlayerIdentity& identity);
  void OnParamsSuccess(const answer::MatchmakingParams& params);
  void OnConnected();
  void OnMatchmakingSuccess();
  void OnBecameMaster();
  void OnRoomChange(const RoomManager::Players& players);
  void OnLevelStart(const RoomData_Matchmake& matchData);
  void OnMatchmakingError(const std::string& message);
  void StopMatching(const std::string& message);
  void RefreshPlayerInfos(const RoomManager::Players& players);
  void SetStatus(std::string_view key);
  void SetProgress(int32_t count, int32_t max);
  void StartGhostTask();
  void ClearGhosts();
  Row& AddRow(std::vector<Row>& into);
  Row MakeRow();
  void InitializeRow(Row& row, const RoomData_PlayerInfo& info);
  void DestroyRow(Row& row);
  int32_t PlayerRowCount() const { return static_cast<int32_t>(playerInfos.size()); }
  int32_t RoomMaxPlayers() const;
  // A run still current: answers of a cancelled or failed run are dropped.
  bool Current(uint32_t run) const { return IsMatching() && run == runId; }
  // Keeps the request as the pending one while it waits in the queue.
  void TrackCall(int32_t requestId);

  Task task_FillWithGhostsAndLaunch(answer::MatchmakingParams params, uint32_t run);
  Task task_FillBots(std::vector<RoomData_PlayerInfo> bots, int32_t maxPlayers, uint32_t run);
  Task task_Start(uint32_t run);
  void StartLeague(const RoomData_Matchmake& matchData, SessionGhosts ghosts, int32_t positions);
  // The qualifier's three bots: the rival of the first-time flow, then two named drivers in cars drawn
  // from the starter pool (tier C or D, uncommon), none in the rival's car.
  std::vector<VisualOverride> QualifierBotOverrides();
  void ShowFuel(const PlayerIdentity& identity);
  void ShowStage(bool on);

  // Layout (matchmake_page_layout.cpp).
  Ref<ui::Text> infoText, progressText;
  Ref<Object> matchingRoot, errorRoot, cancelButton, fuelFloater;
  Ref<ui::Text> fuelText;
  Ref<MatchmakeDriverView> driverView;
  ui::Node listContent;

  std::optional<answer::MatchmakingParams> matchmakingParams;
  std::optional<RoomData_PlayerInfo> playerInfo;
  std::optional<DataCarState> playerCarState;
  double matchingStartTime = -1;
  bool roomLocked = false;
  bool levelStartAsked = false;  // this run has asked the room for its level start
  bool roomless = false;         // no room service: the run races recorded opponents alone
  std::map<int32_t, Row> playerInfos;
  std::vector<Row> ghostInfos;
  bool isFtue = false;
  int qualifierProgress = -1;
  uint32_t runId = 0;
  int32_t activeCall = -1;  // the pending server request, -1 when none
  std::string statusKey;
  TaskHandle ghostRoutine, botRoutine, startRoutine;
  Random random{0x5EA7u};
};

}  // namespace dravik
