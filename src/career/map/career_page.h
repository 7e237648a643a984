// The career map ("OVERLAY_CAREER"): the career's episodes as numbered blocks of numbered mission
// badges on a scrolling map. Each showing reads the player's career position, paints every badge
// (completed, active, locked, reward waiting, claiming), plays an episode's closing dialogue once the
// player has moved past it, and centres the map on the current mission. A tap on a badge claims a
// won mission's reward or opens the mission sheet, from which the race starts.
// Opened from the main page with no parameter, and after a career race with the raced mission's id.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "career/map/career_map.h"
#include "career/map/career_mission_view.h"
#include "data/common/reward_wrapper.h"
#include "data/enums/item_source.h"
#include "frontend/pages/page.h"
#include "visuals/world/scene_scripts.h"

namespace dravik {

class CareerPage : public Page {
 public:
  // Shows a claimed reward (the reward page, where the game has one); unplugged, the gains fly into
  // the header's counters as every refresh of the player's holdings does.
  using RewardsPresenter = std::function<void(const RewardWrapper& rewards, ItemSource source)>;
  static void PlugRewardsPresenter(RewardsPresenter presenter) { rewardsPresenter = std::move(presenter); }

  static constexpr float CENTER_OFFSET = 250;
  static constexpr float SELECT_OFFSET = 550;
  // The least room between a centred badge's middle and the view's top: its radius and its title.
  static constexpr float BADGE_TOP_CLEARANCE = 220;
  static constexpr float SCROLL_SMOOTH_TIME = 0.2f;
  static constexpr float SCROLL_DONE_DISTANCE = 0.1f;

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;

  void cb_SelectMission(const DataCareerEpisode& episode, Ref<UIMissionBlock> missionBlock);
  void SetMissionSelected(const DataCareerEpisode& episode, Ref<UIMissionBlock> missionBlock);
  void DeselectMission();
  void ClaimReward(Ref<UIMissionBlock> missionBlock);
  // Scrolls so that the badge sits offset units above the view's middle; nothing without a badge.
  void CenterToMission(const std::string& missionId, float offset = CENTER_OFFSET, bool scroll = true);
  void SetProgress(const std::string& currentMissionId);

  bool Ready() const { return ready; }
  Ref<CareerMissionView> Popover() const { return popoverPage; }
  Ref<ui::ScrollView> ScrollRect() const { return scrollRect; }
  const std::vector<Ref<UIEpisodeBlock>>& EpisodeBlocks() const { return blocks; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_InitializeContent(std::string extraParam);
  Task task_Scroll(Vec2 target);
  // Makes the blocks and badges the career needs that the map does not have yet.
  void EnsureBlocks(const std::vector<DataCareerEpisode>& career);
  Ref<UIEpisodeBlock> BuildEpisodeBlock(int32_t number, size_t missions);
  Ref<UIMissionBlock> BuildBadge(ui::Node container, int32_t number, size_t count);

  static inline RewardsPresenter rewardsPresenter;
  Ref<ui::CanvasGroup> episodeContainer;
  ui::Node mapContent;
  Ref<Object> rootLoading;
  Ref<CareerMissionView> popoverPage;
  Ref<ui::ScrollView> scrollRect;
  Ref<Object> progressMask;
  Ref<UIMissionSelector> missionSelector;
  Ref<MapOutlineController> mapOutlineController;  // inflated while a mission is chosen
  Ref<CareerScrollView> culling;
  std::optional<int32_t> careerLoadRequest;
  TaskHandle scroller, initialization;
  std::vector<Ref<UIEpisodeBlock>> blocks;
  bool ready = false;
};

}  // namespace dravik
