/*
 * Drives the career map's badges, episode blocks and culling from the player's progress. An
 * episode block binds its missions to the badges with matching numbers, measures how far they
 * reach vertically and registers them by mission id. Each badge works out its state from its
 * mission's place relative to the current one and passes it to its graphics. Clicks travel back
 * up: the badge calls its block, which adds the episode. The scroll view reads a block's position
 * only once its binding has finished.
 */
#include "career/map/career_map.h"

#include <algorithm>
#include <chrono>

#include "engine/core/time.h"
#include "engine/ui/rect.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "race/session/career_progress_helper.h"

namespace dravik {
namespace {

using MissionState = UIMissionBlock::MissionState;

void Show(const Ref<Object>& object, bool on) {
  if (object && object->ActiveSelf() != on) object->SetActive(on);
}

}  // namespace

std::map<MissionState, Color> UIMissionBlock::BadgeGraphics::MappedColors() const {
  return {{MissionState::Completed, completed},
          {MissionState::Active, active},
          {MissionState::Locked, locked},
          {MissionState::Unclaimed, unclaimed},
          {MissionState::Claiming, claiming}};
}

Ref<Object> UIMissionBlock::BadgeGraphics::GetIconFromState(MissionState value) const {
  if (value == MissionState::Locked) return iconLock;
  if (value == MissionState::Completed) return iconCheck;
  return {};
}

void UIMissionBlock::BadgeGraphics::SetBackgroundColor(Color color) {
  if (background) background->SetColor(color);
  if (backgroundTip) backgroundTip->SetColor(color);
}

void UIMissionBlock::BadgeGraphics::Initialize(const std::vector<ResourceValue>& rewards) {
  hasRewards = !rewards.empty();
  if (hasRewards && rewardLayout) rewardLayout.Show(rewards.front());
}

void UIMissionBlock::BadgeGraphics::SetState(MissionState value) {
  if (background) Show(background->OwnerRef(), true);
  auto colors = MappedColors();
  if (auto it = colors.find(value); it != colors.end()) SetBackgroundColor(it->second);
  Show(collectButton, value == MissionState::Unclaimed || value == MissionState::Claiming);
  Show(spinner, value == MissionState::Claiming);
  // The old icon goes off before the new one comes on; in the reverse order, setting the same
  // state twice would leave a locked badge without its lock.
  Show(GetIconFromState(currentState), false);
  Show(GetIconFromState(value), true);
  Show(iconPlay, value == MissionState::Active);
  if (rewardLayout) {
    Show(rewardLayout.root, value != MissionState::Completed && hasRewards);
    Show(rewardSlot, value == MissionState::Completed && hasRewards);
  }
  // The shadow marks a badge that was completed before this change.
  if (shadowCanvas) shadowCanvas->alpha = currentState == MissionState::Completed ? 0.25f : 1.0f;
  Show(glow, value == MissionState::Active);
  currentState = value;
}

void UIMissionBlock::BadgeGraphics::SetSelected(bool value) {
  if (value) {
    SetBackgroundColor(currentState == MissionState::Active ? selectedActive : selectedDisabled);
    return;
  }
  auto colors = MappedColors();
  if (auto it = colors.find(currentState); it != colors.end()) SetBackgroundColor(it->second);
}

void UIMissionBlock::Initialize(const DataCareerMission& mission, const DataCareerState& progress,
                                SelectionCallback callback) {
  // A badge bound before only takes the new data: its callback and reward chip stay those of the
  // first call.
  if (initialized) {
    RefreshData(mission, progress);
    return;
  }
  selectionCallback = std::move(callback);
  badgeGraphics.Initialize(mission.ClaimableResources());
  if (button) button->Initialize(mission.missionId);
  RefreshData(mission, progress);
  initialized = true;
}

// The order matters: the state is worked out from data.missionId, and the title reads the state.
void UIMissionBlock::RefreshData(const DataCareerMission& mission, const DataCareerState& progress) {
  data = mission;
  SetState(progress);
  SetTitle();
}

// Compares places in the career. With the current mission at index 5, index 7 is Locked, 5 is
// Active, and 3 is Unclaimed if its id is among the available rewards, else Completed. Once the
// career is finished, the current mission and those after it take the reward check too.
void UIMissionBlock::SetState(const DataCareerState& progress) {
  if (progress.currentMission.empty()) return;
  auto current = CareerProgressHelper::GetMissionIndex(progress.currentMission);
  auto own = CareerProgressHelper::GetMissionIndex(data.missionId);
  if (current < 0 || own < 0) return;  // a position the map does not know changes nothing
  if (own >= current && !progress.finished) {
    SetState(own == current ? MissionState::Active : MissionState::Locked);
    return;
  }
  auto& rewards = progress.AvailableRewards();
  bool unclaimed = std::find(rewards.begin(), rewards.end(), data.missionId) != rewards.end();
  SetState(unclaimed ? MissionState::Unclaimed : MissionState::Completed);
}

void UIMissionBlock::SetState(MissionState value) {
  state = value;
  badgeGraphics.SetState(value);
  // Locked badges stay clickable, so a mission can be looked at before it can be raced.
  if (button) button->SetInteractable(value != MissionState::Completed);
}

void UIMissionBlock::SetTitle() {
  if (bigNumber) {
    bigNumber->SetText(std::to_string(id));
    bigNumber->SetColor(Color(1, 1, 1, state == MissionState::Completed ? 0.5f : 1.0f));
  }
  Show(title, state == MissionState::Active);
}

void UIMissionBlock::OnClick_Select() {
  if (selectionCallback) selectionCallback(Ref<UIMissionBlock>(this));
}

// May run over several frames. The episode and progress come by value because the caller's objects
// may be gone when it resumes.
Task UIEpisodeBlock::task_Initialize(DataCareerEpisode episode, DataCareerState progress, SelectionCallback callback) {
  data = std::move(episode);
  selectionCallback = std::move(callback);
  if (textTitle) textTitle->SetKey(data.TitleTag());
  if (textSubtitle) textSubtitle->SetKey(data.SubtitleTag());
  std::vector<Ref<UIMissionBlock>> badges;
  if (missionContainer)
    for (auto& child : missionContainer->Children())
      if (auto badge = child->Get<UIMissionBlock>(); badge && child->ActiveSelf()) badges.push_back(badge);
  std::vector<Ref<UIMissionBlock>> bound;
  auto started = std::chrono::steady_clock::now();
  for (size_t m = 0; m < data.missions.size(); ++m) {
    for (auto& badge : badges) {
      // Badge numbers start at 1: missions[0] goes to the badge with id 1. The empty test is
      // repeated for each mission because a badge may vanish while the task yields.
      if (!badge || badge->Id() != static_cast<int32_t>(m) + 1) continue;
      badge->Initialize(data.missions[m], progress, [self = Ref<UIEpisodeBlock>(this)](Ref<UIMissionBlock> b) {
        if (self) self->cb_Select(b);
      });
      bound.push_back(badge);
    }
    auto spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // The clock is read after each mission, so a slice can pass the limit by one mission's work;
    // the next slice is timed from after the yield.
    if (spent > MAX_MILLIS) {
      co_await NextFrame{};
      started = std::chrono::steady_clock::now();
    }
  }
  InitChildren(bound);
  CareerMissionBlocks::AddMissionBlocks(bound);
  // Set last: the scroll view skips the block until then, as its height is read from the badges
  // InitChildren found.
  initialized = true;
}

void UIEpisodeBlock::cb_Select(Ref<UIMissionBlock> block) {
  if (selectionCallback && block) selectionCallback(data, block);
}

// Finds the top and bottom badge by local y; a single badge is both. Starting from empty refs
// keeps badges of an earlier binding out.
void UIEpisodeBlock::InitChildren(const std::vector<Ref<UIMissionBlock>>& missions) {
  highestChild = {};
  lowestChild = {};
  for (auto& badge : missions) {
    if (!badge) continue;
    auto y = badge->Owner().LocalPosition().y;
    if (!highestChild || y > highestChild->LocalPosition().y) highestChild = badge->OwnerRef();
    if (!lowestChild || y < lowestChild->LocalPosition().y) lowestChild = badge->OwnerRef();
  }
}

void UIEpisodeBlock::SetEpisodeBlockAlpha(float value) {
  if (canvasGroup) canvasGroup->alpha = value;
}

// With the highest badge at local y 300 and the lowest at -200, the middle is 50, which the
// container turns into world units to compare with the view.
float UIEpisodeBlock::GetCurrentYPosition() const {
  if (!highestChild || !lowestChild || !missionContainer) return 0;
  auto middle = (highestChild->LocalPosition() + lowestChild->LocalPosition()) * 0.5f;
  return missionContainer->TransformPoint(middle).y;
}

void CareerMissionBlocks::AddMissionBlocks(const std::vector<Ref<UIMissionBlock>>& list) {
  for (auto& block : list)
    if (block) blocks[block->Data().missionId] = block;
}

Ref<UIMissionBlock> CareerMissionBlocks::GetMissionBlock(std::string_view missionId) {
  auto it = blocks.find(missionId);
  return it == blocks.end() || !it->second ? Ref<UIMissionBlock>() : it->second;
}

void CareerMissionBlocks::LockCurrentMission() {
  if (auto block = GetMissionBlock(CareerProgressHelper::CareerState().currentMission))
    block->SetState(MissionState::Locked);
}

// Hides first so the badge selected before gets its state's colour back; without a block the ring
// then stays hidden.
void UIMissionSelector::Initialize(Ref<UIMissionBlock> block) {
  Hide();
  if (!block) return;
  currentSelection = block;
  block->SetSelected(true);
  Owner().SetPosition(block->Owner().Position());
  Show(OwnerRef(), true);
}

void UIMissionSelector::Hide() {
  if (currentSelection) currentSelection->SetSelected(false);
  currentSelection = {};
  Show(OwnerRef(), false);
}

void CareerScrollView::ReadCamera() {
  // The view's middle and height in world units, the same units the blocks' positions are read in.
  if (!scrollRect) return;
  auto* view = scrollRect->viewport ? scrollRect->viewport.Get() : scrollRect->Owner().Get<ui::Rect>().Get();
  if (!view) return;
  auto corners = view->WorldCorners();
  // Corners 0 and 2 are opposite: with y of 200 and 1000 the middle is 600 and the height 800, so
  // blocks from -200 to 1400 stay visible.
  yPosition = (corners[0].y + corners[2].y) * 0.5f;
  maxDistance = std::abs(corners[2].y - corners[0].y);
}

void CareerScrollView::Start() { ReadCamera(); }

void CareerScrollView::OnEnable() {
  updateVisibilityRoutine.Stop();
  updateVisibilityRoutine = StartTask(task_UpdateVisibility());
  updateVisibility = true;
}

void CareerScrollView::OnDisable() { updateVisibilityRoutine.Stop(); }

// Scroll updates only raise a flag; this loop answers them at most once per WAIT_MILLIS, so many
// updates in between cost one pass. The first pass also comes that long after the start.
Task CareerScrollView::task_UpdateVisibility() {
  double since = Time::Realtime();
  while (Owner().ActiveInHierarchy()) {
    if (updateVisibility && (Time::Realtime() - since) * 1000 >= WAIT_MILLIS) {
      UpdateBlockElements();
      updateVisibility = false;
      since = Time::Realtime();
    }
    co_await NextFrame{};
  }
}

void CareerScrollView::UpdateBlockElements() {
  ReadCamera();
  for (auto& block : episodeBlocks)
    if (block && block->Initialized()) SetVisibility(*block);
}

// Only the alpha changes, so a faded block stays active and its position can still be read on the
// next pass.
void CareerScrollView::SetVisibility(UIEpisodeBlock& block) const {
  float y = block.GetCurrentYPosition();
  bool near = yPosition - maxDistance <= y && y <= yPosition + maxDistance;
  block.SetEpisodeBlockAlpha(near ? 1.0f : 0.0f);
}

}  // namespace dravik
