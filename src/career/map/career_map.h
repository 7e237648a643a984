// The career map's parts: an episode block per episode, holding a numbered badge per mission, the
// selector ring over the chosen badge, and the culling that fades out blocks far from the view.
// Blocks and badges are numbered where they are made (episode n of the career, mission m of its
// episode); the page binds the career's records to them by those numbers.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/player/progress_states.h"
#include "data/static/career.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "career/map/reward_chip.h"

namespace dravik {

class UIButtonData;

class UIMissionBlock : public Component {
 public:
  enum class MissionState : int32_t { Undefined = 0, Completed = 1, Active = 2, Locked = 3, Unclaimed = 4, Claiming = 5 };

  // What the badge shows; the layout fills it.
  struct BadgeGraphics {
    Color completed, active, locked, unclaimed, selectedActive, selectedDisabled, claiming;
    Ref<ui::Image> background;
    Ref<ui::Image> backgroundTip;
    Ref<Object> iconLock, iconCheck, iconPlay;
    RewardChip rewardLayout;  // the first claimable reward
    Ref<Object> rewardSlot;  // shown in its place once the mission is completed
    Ref<Object> collectButton;
    Ref<ui::CanvasGroup> shadowCanvas;
    Ref<Object> glow;
    Ref<Object> spinner;
    MissionState currentState = MissionState::Undefined;
    bool hasRewards = false;

    std::map<MissionState, Color> MappedColors() const;
    Ref<Object> GetIconFromState(MissionState state) const;
    void Initialize(const std::vector<ResourceValue>& rewards);
    void SetState(MissionState state);
    void SetSelected(bool value);
    void SetBackgroundColor(Color color);
  };

  using SelectionCallback = std::function<void(Ref<UIMissionBlock>)>;

  BadgeGraphics badgeGraphics;
  Ref<Object> title;  // shown on the active mission only
  Ref<ui::Text> bigNumber;
  Ref<UIButtonData> button;
  int32_t id = 0;  // 1-based within the episode

  int32_t Id() const { return id; }
  MissionState State() const { return state; }
  const DataCareerMission& Data() const { return data; }
  bool HasRewards() const { return badgeGraphics.hasRewards; }
  bool IsInitialized() const { return initialized; }

  void Initialize(const DataCareerMission& mission, const DataCareerState& progress, SelectionCallback callback);
  void RefreshData(const DataCareerMission& mission, const DataCareerState& progress);
  void SetState(MissionState value);
  void SetState(const DataCareerState& progress);
  void SetTitle();
  void SetSelected(bool value) { badgeGraphics.SetSelected(value); }
  void OnClick_Select();

 private:
  MissionState state = MissionState::Undefined;
  DataCareerMission data;
  SelectionCallback selectionCallback;
  bool initialized = false;
};

class UIEpisodeBlock : public Component {
 public:
  static constexpr double MAX_MILLIS = 5;  // binding work per frame, milliseconds
  using SelectionCallback = std::function<void(const DataCareerEpisode&, Ref<UIMissionBlock>)>;

  Ref<ui::Text> textTitle, textSubtitle, textNumber;
  Ref<Object> missionContainer;
  int32_t id = 0;  // the episode's 1-based place in the career
  Ref<ui::CanvasGroup> canvasGroup;

  bool Initialized() const { return initialized; }
  const DataCareerEpisode& Data() const { return data; }

  // Binds the episode's missions to the badges of their numbers, yielding a frame whenever a slice
  // of work ran over MAX_MILLIS; the badges go to the mission registry.
  Task task_Initialize(DataCareerEpisode episode, DataCareerState progress, SelectionCallback callback);
  void cb_Select(Ref<UIMissionBlock> block);
  void InitChildren(const std::vector<Ref<UIMissionBlock>>& missions);
  void SetEpisodeBlockAlpha(float value);
  // The world y halfway between its highest and lowest badge; 0 without badges.
  float GetCurrentYPosition() const;

 private:
  DataCareerEpisode data;
  SelectionCallback selectionCallback;
  Ref<Object> highestChild, lowestChild;
  bool initialized = false;
};

// The map's badges by mission id, as the episode blocks bind them; emptied with the career cache.
class CareerMissionBlocks {
 public:
  static void AddMissionBlocks(const std::vector<Ref<UIMissionBlock>>& blocks);
  // The badge of the mission; none when the map has no badge for it.
  static Ref<UIMissionBlock> GetMissionBlock(std::string_view missionId);
  static void LockCurrentMission();
  static void Clear() { blocks.clear(); }

 private:
  static inline std::map<std::string, Ref<UIMissionBlock>, std::less<>> blocks;
};

// The ring over the selected badge.
class UIMissionSelector : public Component {
 public:
  void Initialize(Ref<UIMissionBlock> block);
  void Hide();
  Ref<UIMissionBlock> CurrentSelection() const { return currentSelection; }

 private:
  Ref<UIMissionBlock> currentSelection;
};

// Fades out the episode blocks that lie more than a viewport's height above or below the view's middle.
class CareerScrollView : public Component {
 public:
  static constexpr double WAIT_MILLIS = 100;

  Ref<ui::ScrollView> scrollRect;
  std::vector<Ref<UIEpisodeBlock>> episodeBlocks;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnScrollViewUpdate() { updateVisibility = true; }
  void UpdateBlockElements();
  void SetVisibility(UIEpisodeBlock& block) const;
  void SetEpisodeBlocks(std::vector<Ref<UIEpisodeBlock>> blocks) { episodeBlocks = std::move(blocks); }

 private:
  Task task_UpdateVisibility();
  void ReadCamera();

  float maxDistance = 0;
  float yPosition = 0;
  TaskHandle updateVisibilityRoutine;
  bool updateVisibility = false;
};

}  // namespace dravik
