// The first-time flow's hold on the menus: every control it may point at registers here by id, so the
// flow can lock buttons (all, all but a few, or a named few), highlight targets above a full-screen
// dimmer and take over their click, and clear that again. Buttons whose feature flags the player lacks
// are locked here too. Targets learn of every change through their IHighlight; they never poll.
//
//   ButtonRegistry::Require().SetHighlight("TAB_GARAGE", Bind([this] { NextStep(); }), true, true);
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/player/player_identity.h"
#include "engine/ui/canvas.h"
#include "frontend/buttons/highlight.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class ButtonRegistry : public Singleton<ButtonRegistry>, public IButtonRegistry {
 public:
  struct HighlightDetails {
    std::vector<std::string> buttonIds;
    Callback<> onClick;
    bool preserveOnClick = false;
    bool useDimmer = false;
  };

  // The manager with its dimmer on a canvas of its own, made the controls' registry.
  static Ref<ButtonRegistry> Create(std::string name = "ButtonRegistry");

  Ref<ui::Canvas> canvas;  // the dimmer, shown while a highlight with dimmer is in force

  // IButtonRegistry: the first registration under an id wins.
  void RegisterButton(Ref<IHighlight> data) override;
  void UnregisterButton(const IHighlight& data) override;
  static void Unregister(const IHighlight& data);

  void RefreshLockState(IHighlight& data);
  void RefreshLockStates();
  void LockAllButtons(std::vector<std::string> exceptions);
  void LockButtons(std::vector<std::string> ids);
  void UnlockButtons();

  void SetHighlight(const std::string& highlightId, const Callback<>& onClick, bool preserveOnClick, bool useDimmer);
  void SetHighlight(std::vector<std::string> buttonIds, const Callback<>& onClick, bool preserveOnClick,
                    bool useDimmer);
  void ClearHighlight();
  std::vector<Ref<IHighlight>> GetHighlightedButtons() const;
  bool HasLockedOrHighlightedButtons() const;
  bool DimmerShown() const;
  Ref<IHighlight> Find(const std::string& id) const;

  // New feature flags from a refreshed identity re-evaluate every lock.
  void OnIdentityRefreshed(const PlayerIdentity* identity);
  void SetFeatureFlags(std::vector<FeatureFlag> flags);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetDimmer(bool on);

  std::map<std::string, Ref<IHighlight>> highlights;
  std::optional<std::vector<std::string>> lockAllExceptions;
  std::optional<std::vector<std::string>> lockedButtons;
  std::vector<FeatureFlag> featureFlags;
  std::optional<HighlightDetails> highlightDetails;
};

}  // namespace dravik
