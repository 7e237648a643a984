/*
 * Runs one showing of the career map from fetch to reveal, then answers taps until the page hides.
 * OnShow starts a task that waits for the player and the static data, fills the shared
 * CareerProgressHelper and CareerMissionBlocks, binds the episode blocks one after another and
 * only then uncovers the map. Taps come back through cb_SelectMission, which claims a reward or
 * opens the sheet. Badges are looked up by mission id in CareerMissionBlocks, so centring and the
 * progress marker come after the binding. OnHide stops the tasks and empties both shared stores,
 * while the built blocks stay for the next showing.
 */
#include "career/map/career_page.h"

#include <cmath>
#include <utility>

#include "data/api/answers/progress.h"
#include "data/api/requests/progress.h"
#include "data/enums/feature_flag.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/ui/layout.h"
#include "frontend/pages/mentor/mentor_dialog_page.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "race/session/career_progress_helper.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

using MissionState = UIMissionBlock::MissionState;

// Does nothing without tags or a page manager, and a push that yields no page is dropped quietly,
// so callers needn't check first.
void OpenMentorDialog(const std::string& mentorId, std::vector<std::string> tags) {
  if (tags.empty() || !PageManager::HasInstance()) return;
  if (auto mentor = PageManager::Require().Push<MentorDialogPage>(PageIds::Popup::MENTOR))
    mentor->InitializeLarge(mentorId, std::move(tags), "GENERAL_CONTINUE", {});
}

// Null until the login manager exists and its data is initialized; the loading task polls it for
// that reason.
const ServerStaticData* StaticData() {
  if (!LoginManager::HasInstance()) return nullptr;
  auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() ? &data : nullptr;
}

}  // namespace

// The map stays invisible and deaf to touch until the task is through. A load still running from
// an earlier showing is stopped first, so that two tasks don't bind the same blocks.
void CareerPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  ready = false;
  rootLoading->SetActive(true);
  episodeContainer->alpha = 0;
  episodeContainer->blocksRaycasts = false;
  initialization.Stop();
  initialization = StartTask(task_InitializeContent(extraParam));
  // Looking at the map is seeing the career's news.
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Feature,
                                               {std::string(json::EnumToString(FeatureFlag::Career))});
}

// Takes extraParam by value: the coroutine runs on after OnShow has returned, and a reference
// could dangle by then.
Task CareerPage::task_InitializeContent(std::string extraParam) {
  ServerQuery<PlayerIdentity> identity([this](auto ok, auto fail) {
    careerLoadRequest = ServerAPI::API_GetIdentity(Priority::Major, std::move(ok), std::move(fail), "career_identity");
  });
  // A failed fetch closes the page at once; the game data may still be loading then.
  co_await Until([&] { return identity.IsDone() && (identity.IsError() || StaticData() != nullptr); });
  // The request has been answered, so OnHide must find nothing left to cancel.
  careerLoadRequest.reset();
  const auto& player = identity.Data();
  if (identity.IsError() || !player) {
    if (PageManager::HasInstance()) PageManager::Require().ClosePage(*this);
    co_return;
  }
  // StaticData() needs no null check here: the wait ends without it only on a failed fetch, and
  // that path has already returned.
  auto career = StaticData()->Blob().CareerData();
  auto state = player->career;
  CareerMissionBlocks::Clear();
  CareerProgressHelper::SetContent(career, state);

  // The closing words of an episode the player has just left behind.
  if (auto episode = CareerProgressHelper::IsLastMissionInEpisode(extraParam);
      episode && (episode->episodeId != state.currentEpisode || state.finished))
    OpenMentorDialog(episode->missions.back().opponentId, episode->EndDialogTags());

  // Block ids count from 1 while the career is indexed from 0, so career[0] is matched with the
  // block whose id is 1.
  EnsureBlocks(career);
  for (size_t i = 0; i < career.size(); ++i) {
    Ref<UIEpisodeBlock> block;
    for (auto& b : blocks)
      if (b && b->id == static_cast<int32_t>(i) + 1) {
        block = b;
        break;
      }
    if (block) {
      block->Owner().SetActive(true);
      auto binding = block->StartTask(
          block->task_Initialize(career[i], state, [self = Ref<CareerPage>(this)](const DataCareerEpisode& e,
                                                                                 Ref<UIMissionBlock> b) {
            if (self) self->cb_SelectMission(e, b);
          }));
      // One episode is bound to its end before the next begins, and the extra frame after each
      // spreads the work of a long career.
      co_await WaitFor{binding};
    }
    co_await NextFrame{};
  }
  rootLoading->SetActive(false);
  episodeContainer->alpha = 1;
  episodeContainer->blocksRaycasts = true;
  if (culling) culling->OnScrollViewUpdate();
  CenterToMission(state.currentMission, SELECT_OFFSET, true);
  SetProgress(state.currentMission);
  ready = true;
  co_await NextFrame{};
}

// Also reached when the page closes in mid-load: the pending fetch is cancelled and the task
// stopped before the shared content it fills is cleared.
void CareerPage::OnHide() {
  Page::OnHide();
  if (careerLoadRequest && ConnectionManager::HasInstance())
    ConnectionManager::Instance()->CancelRequest(*careerLoadRequest);
  careerLoadRequest.reset();
  initialization.Stop();
  scroller.Stop();
  if (popoverPage) popoverPage->Owner().SetActive(false);
  DeselectMission();
  CareerProgressHelper::ClearContent();
  CareerMissionBlocks::Clear();
  ready = false;
}

// Completed and Claiming badges fall to the default, so a second tap during a claim sends no
// second request. The opening dialogue plays by itself once per mission: only the latest mission
// id is stored, and it is stored before the dialogue opens.
void CareerPage::cb_SelectMission(const DataCareerEpisode& episode, Ref<UIMissionBlock> block) {
  if (!block) return;
  switch (block->State()) {
    case MissionState::Unclaimed: ClaimReward(block); break;
    case MissionState::Locked: SetMissionSelected(episode, block); break;
    case MissionState::Active: {
      SetMissionSelected(episode, block);
      auto& mission = block->Data();
      if (!mission.DialogStartTags().empty() && Settings::LatestCareerDialog() != mission.missionId) {
        Settings::SetLatestCareerDialog(mission.missionId);
        OpenMentorDialog(mission.opponentId, mission.DialogStartTags());
      }
      break;
    }
    default: break;
  }
}

void CareerPage::SetMissionSelected(const DataCareerEpisode& episode, Ref<UIMissionBlock> block) {
  popoverPage->Owner().SetActive(true);
  // Whatever isn't Active is shown as locked; from cb_SelectMission that is only the Locked state.
  popoverPage->Initialize(episode, block->Data(), Ref<CareerPage>(this), block->State() != MissionState::Active);
  if (mapOutlineController) mapOutlineController->Explode(true);
  missionSelector->Initialize(block);
  CenterToMission(block->Data().missionId, SELECT_OFFSET, true);
}

void CareerPage::DeselectMission() {
  if (mapOutlineController) mapOutlineController->Explode(false);
  if (missionSelector) missionSelector->Hide();
}

// The badge turns to Claiming before the request leaves. Success completes it; failure puts it
// back to Unclaimed, so another tap tries again. The answer may outlive the badge, hence the
// checks on block, while the presenter is static and needs neither badge nor page.
void CareerPage::ClaimReward(Ref<UIMissionBlock> block) {
  block->SetState(MissionState::Claiming);
  ServerAPI::API_ClaimCareerReward({.missionId = block->Data().missionId},
                                   Bind([block](const answer::CareerRewardClaim& claim) {
                                     if (rewardsPresenter) rewardsPresenter(claim.resourceReward, ItemSource::Career);
                                     if (block) block->SetState(MissionState::Completed);
                                     if (block) block->SetTitle();
                                   }),
                                   Bind([block](int, const std::string&) {
                                     if (block) block->SetState(MissionState::Unclaimed);
                                   }));
}

void CareerPage::CenterToMission(const std::string& missionId, float offset, bool scroll) {
  auto block = CareerMissionBlocks::GetMissionBlock(missionId);
  if (!block || !scrollRect || !scrollRect->content) return;
  auto viewRect = scrollRect->Owner().Get<ui::Rect>();
  // Freshly built blocks have no final positions until the layout has run, and the corners read
  // below depend on them.
  ui::RebuildNow(viewRect);
  // In the view's own space: how far the badge lies below the content's top, and the view's height.
  auto& view = viewRect->Owner();
  float contentTop = -INFINITY;
  for (auto& corner : scrollRect->content->WorldCorners())
    contentTop = std::max(contentTop, view.InverseTransformPoint(corner).y);
  // Content top and badge move together, so their difference is the same wherever the map is
  // scrolled, even in mid-scroll.
  float badge = view.InverseTransformPoint(block->Owner().Position()).y;
  float h = scrollRect->ViewBounds().Size().y;
  auto current = scrollRect->content->AnchoredPosition();
  // The badge lands offset units above the view's middle, as far as the content's ends allow, and
  // never so far that its episode's banner goes under the top of the view while the badge would fit
  // below it.
  // On a short (landscape) view the offset is capped, so that the badge and its title stay below the
  // view's top.
  offset = std::min(offset, h * 0.5f - BADGE_TOP_CLEARANCE);
  // With h = 1600 and offset 550 the cap is 580, so a badge 3000 below the content's top gives
  // 3000 - 800 + 550 = 2750 and lands 250 below the view's top. With h = 1000 the cap cuts the
  // offset to 280 and the badge lands 220 below it.
  float target = (contentTop - badge) - h * 0.5f + offset;
  // Two parents up from a badge is its episode block: badge, missions container, episode.
  if (auto episode = block->Owner().Parent() ? block->Owner().Parent()->Parent() : Ref<Object>())
    if (auto episodeRect = episode->Get<ui::Rect>()) {
      float episodeTop = -INFINITY;
      for (auto& corner : episodeRect->WorldCorners())
        episodeTop = std::max(episodeTop, view.InverseTransformPoint(corner).y);
      if (episodeTop - badge < h * 0.85f) target = std::min(target, contentTop - episodeTop);
    }
  // Content shorter than the view would make this negative, and std::clamp needs its upper bound
  // no lower than its lower one.
  float maxY = std::max(scrollRect->ContentBounds().Size().y - h, 0.0f);
  target = std::clamp(target, 0.0f, maxY);
  Vec2 goal(current.x, target);
  // An earlier scroll would otherwise go on writing the position against this one.
  scroller.Stop();
  if (scroll)
    scroller = StartTask(task_Scroll(goal));
  else
    scrollRect->content->SetAnchoredPosition(goal);
}

// Eases towards the target with the speeds kept in vx and vy between frames, and ends within
// SCROLL_DONE_DISTANCE of it without snapping. Culling is refreshed by hand after each step.
Task CareerPage::task_Scroll(Vec2 target) {
  auto content = scrollRect->content;
  Vec2 position = content->AnchoredPosition();
  float vx = 0, vy = 0;
  scrollRect->Stop();
  while (content && glm::length(target - position) > SCROLL_DONE_DISTANCE) {
    float dt = Time::Delta();
    position.x = SmoothDamp(position.x, target.x, vx, SCROLL_SMOOTH_TIME, dt);
    position.y = SmoothDamp(position.y, target.y, vy, SCROLL_SMOOTH_TIME, dt);
    content->SetAnchoredPosition(position);
    if (culling) culling->OnScrollViewUpdate();
    co_await NextFrame{};
    if (scrollRect->IsDragging()) co_return;  // the finger takes over
  }
}

void CareerPage::SetProgress(const std::string& currentMissionId) {
  auto block = CareerMissionBlocks::GetMissionBlock(currentMissionId);
  if (!block || !progressMask) return;
  progressMask->SetActive(true);
  // The marker moves under the badge's own parent first, because the badge's local position means
  // the same place only there. An unknown mission leaves the marker as it was.
  progressMask->SetParent(block->Owner().Parent(), false);
  progressMask->SetLocalPosition(block->Owner().LocalPosition());
}

// Adds only the numbers not yet built, so showing the same career again builds nothing; the
// culling list is handed over each time.
void CareerPage::EnsureBlocks(const std::vector<DataCareerEpisode>& career) {
  for (size_t i = 0; i < career.size(); ++i) {
    auto number = static_cast<int32_t>(i) + 1;
    bool found = false;
    for (auto& b : blocks) found = found || (b && b->id == number);
    if (!found) blocks.push_back(BuildEpisodeBlock(number, career[i].missions.size()));
  }
  if (culling) culling->SetEpisodeBlocks(blocks);
}

}  // namespace dravik
