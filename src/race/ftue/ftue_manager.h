// Leads a new player through the first sessions of the game. The server owns the player's place in
// that flow (the first-time-flow state of the player's identity); whenever the identity shows a new
// state, the manager appends that state's steps to a queue. A step is a condition polled once a frame
// and a callback run once when it holds. The manager lives for the whole run and is made anew by a
// reload of the game.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/enums/feature_flag.h"
#include "data/enums/ftue_state.h"
#include "data/player/player_identity.h"
#include "frontend/startup/startup_seams.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class FtueManager;

// The script of the flow: the steps each state adds (and the immediate state changes it sends).
class IFtueScript {
 public:
  virtual ~IFtueScript() = default;
  virtual void AppendSteps(FtueManager& manager, FtueState state) = 0;
};

// The flow's hold on the menu's buttons: locks, highlights and feature tutorials, refreshed from the
// identity and dropped by Clear.
class IFtueButtons {
 public:
  virtual ~IFtueButtons() = default;
  virtual void RefreshLocks(const std::vector<FeatureFlag>& flags) = 0;
  virtual void RefreshFeatureTutorials(const PlayerIdentity& identity) = 0;
  virtual void UnlockAllAndClearHighlight() = 0;
};

class FtueManager : public Singleton<FtueManager>, public IFirstTimeFlow {
 public:
  static constexpr const char* FTUE_MENTOR_ID_ULVA = "MENTOR_1";
  static constexpr const char* FTUE_MENTOR_ID_DORIMAN = "MENTOR_2";
  static constexpr const char* FTUE_MENTOR_ID_SELKE = "MENTOR_10";
  static constexpr const char* FTUE_OPPONENT_ID = "OPPONENT_1";
  // The states at which a qualifier race stands.
  static const std::vector<FtueState>& QualifierStates();

  struct FtueStep {
    std::function<bool()> condition;  // none counts as true
    std::function<void()> callback;
    bool executeNextStep = false;
  };

  // Makes the manager on an object kept across scene loads.
  static Ref<FtueManager> Create();
  static void PlugScript(IFtueScript* script);
  static void PlugButtons(IFtueButtons* buttons);

  FtueState CurrentState() const { return currentState; }
  const std::vector<FeatureFlag>& FeatureFlags() const { return featureFlags; }
  const std::string& HighestBlueprintCarId() const { return highestBlueprintCarId; }
  const std::string& SelectedCarId() const { return selectedCarId; }
  size_t PendingSteps() const { return sequence.size(); }
  size_t PendingOneOffs() const { return oneOffs.size(); }

  // IFirstTimeFlow
  void Clear() override;
  void GetQualifierProgress(int& currentQualifier, int& lastQualifier) const override;

  // The script's operations.
  void AddStep(std::function<bool()> condition, std::function<void()> callback, bool executeNextStep = false,
               bool addToFirst = false);
  void AddOneOff(std::function<bool()> condition, std::function<void()> callback);
  // Immediate: sent now, its answer ignored. Otherwise a step that sends it once the menu has no popups.
  void AddStep_FtueStateChange(FtueState nextState, bool immediate);
  // The tutorial race's way out, which the flow takes when no script is plugged: at its result, on to the
  // driver's creation and back to the main menu.
  void AddStep_LeaveTutorial();
  // Between the tutorial and the first league race the driver and the first car are chosen on screens
  // of the script. Without one a player would land in the menu with no car and nothing to race: the
  // flow then takes the first starter car for them and moves on to the first qualifier race, so the
  // menu stays usable.
  void AddStep_StarterCar();

  void OnIdentityChanged(const PlayerIdentity* identity);
  void OnFtueStateChanged(FtueState state);
  // One frame of the step machine.
  void RunSteps();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Task task_Start();
  void NextStep();

  std::string highestBlueprintCarId;
  std::string selectedCarId;
  bool starterCarAsked = false;  // once a run: its own answers move the state again
  FtueState currentState = FtueState::Undefined;
  std::vector<std::shared_ptr<FtueStep>> oneOffs;
  std::vector<std::shared_ptr<FtueStep>> sequence;
  std::vector<FeatureFlag> featureFlags;
};

}  // namespace dravik
