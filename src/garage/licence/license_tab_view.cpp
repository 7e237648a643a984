/*
 * Draws one licence level at a time from two kept inputs: the static licence given to Initialize
 * and the player's state given to RefreshState. Showing the tab, turning a page and a successful
 * claim all pick a page index and then end in RefreshState, which throws the rows and cards away
 * and builds them anew. What a page looks like follows from comparing its index with that of the
 * player's current level. A level claim in flight is remembered apart from the button, so redraws
 * in between do not free it.
 */
#include "garage/licence/license_tab_view.h"

#include <algorithm>

#include "analytics/catalogue/analytics_hit.h"
#include "data/enums/item_source.h"
#include "frontend/pages/rewards_popup.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "online/server_api.h"

namespace dravik {

Ref<LicenseTabView> LicenseTabView::Create(ui::Node body) {
  auto view = body.With<LicenseTabView>();
  view->Build(body);
  return view;
}

std::string LicenseTabView::LevelArtAddress(const std::string& levelId) { return "ui/licence/" + levelId; }

// Runs again whenever the layout changes shape, so it has to be repeatable: the old final cards
// are destroyed first and new ones made at the present reward scale.
void LicenseTabView::Initialize(const DataLicense& license) {
  licenseData = license;
  int32_t levels = static_cast<int32_t>(licenseData.levels.size());
  if (dotPageIndicator) dotPageIndicator->Initialize(levels);
  if (buttonClaimLevel && !levelClaimInFlight) buttonClaimLevel->SetButtonState(SpinnerButton::State::Inactive);
  for (auto* items : {&finalPageItems, &finalPageItemsLocked}) {
    for (auto& item : *items) RemoveReward(item);
    items->clear();
  }
  // Without levels there is no last level to read, and back() on an empty list is undefined.
  if (licenseData.levels.empty()) return;
  for (auto& reward : licenseData.levels.back().rewards) {
    auto visual = ResourceVisual::Get(reward);
    // Each final reward gets two cards, one in the open row and one in the locked row;
    // RefreshState later shows just one of the rows.
    auto open = MakeFinalReward(false);
    open->Initialize(visual);
    finalPageItems.push_back(open);
    auto locked = MakeFinalReward(true);
    locked->Initialize(visual);
    finalPageItemsLocked.push_back(locked);
  }
  if (stateReceived) RefreshState(licenseState);
}

void LicenseTabView::OnShow() {
  if (stateReceived) SetPage(licenseState.currentLevel);
}

void LicenseTabView::SetPage(const std::string& levelId) {
  // A negative index falls back to the first page.
  currentPage = std::max(0, licenseData.GetLevelIndex(levelId));
  RefreshState(licenseState);
}

void LicenseTabView::ChangePage(int32_t offset) {
  // With no levels this is 0, not -1, which keeps the clamp's bounds in order. With 5 levels,
  // going forward from page 4 gives 5 and is clamped back to 4.
  int32_t last = std::max(0, static_cast<int32_t>(licenseData.levels.size()) - 1);
  currentPage = std::clamp(currentPage.value_or(0) + offset, 0, last);
  RefreshState(licenseState);
}

void LicenseTabView::RefreshState(const DataLicenseState& state) {
  licenseState = state;
  stateReceived = true;
  // The rows are shared out with claim callbacks only as weak handles: destroying them here is safe.
  for (auto& item : missionItems)
    if (item) Object::Destroy(item->OwnerRef());
  missionItems.clear();
  for (auto& item : rewardItems) RemoveReward(item);
  rewardItems.clear();
  const auto& levels = licenseData.levels;
  const int32_t n = static_cast<int32_t>(levels.size());
  const int32_t l = licenseData.GetLevelIndex(state.currentLevel);
  // Only the first draw picks the page here; later refreshes keep the one the player turned to.
  if (!currentPage) currentPage = std::max(0, l);
  const int32_t p = *currentPage;
  // Reached with no levels, or when a new licence has fewer levels than the kept page; the old
  // rows are already gone by now.
  if (p < 0 || p >= n) return;
  const auto& level = levels[static_cast<size_t>(p)];
  const bool finalPage = p + 1 == n;

  if (rootPage) rootPage->SetActive(!finalPage);
  // There is one claim node for both kinds of page, moved to whichever is shown.
  auto home = finalPage ? finalClaimHome : levelClaimHome;
  if (rootFinalPageClaim && home && rootFinalPageClaim->Parent() != home) rootFinalPageClaim->SetParent(home, false);
  if (rootFinalPage) rootFinalPage->SetActive(finalPage);
  if (finalPage) {
    if (rootFinalPageClaim) rootFinalPageClaim->SetActive(!state.claimed);
    if (rootFinalPageLocked) rootFinalPageLocked->SetActive(l < p);
    if (rootFinalPageOpen) rootFinalPageOpen->SetActive(l >= p);
  } else if (rootFinalPageClaim) {
    // The same node may have been hidden on the final page, so it is switched on again here.
    rootFinalPageClaim->SetActive(true);
  }

  if (textPage) textPage->SetText(std::to_string(p + 1) + " / " + std::to_string(n));
  if (textRank) textRank->SetTag(level.rankTag);
  if (levelArt) levelArt->InitializeAddressable(LevelArtAddress(level.id));
  if (finalPage && finalLevelArt) finalLevelArt->InitializeAddressable(LevelArtAddress(level.id));

  for (auto& mission : level.missions) {
    auto item = MakeMissionItem();
    // Added at once because MakeMissionItem names the next row by the list's size.
    missionItems.push_back(item);
    auto entry = state.missionProgress.find(mission.missionId);
    if (p == l && entry != state.missionProgress.end())
      item->SetProgress(mission, entry->second);
    else if (p < l)
      item->SetClaimed(mission);
    else
      item->SetContent(mission, 0, false, true);  // a current mission the server did not list draws locked too
  }

  if (rewardsCanvas) rewardsCanvas->alpha = p < l ? PAST_ALPHA : 1.0f;
  if (dotPageIndicator) dotPageIndicator->SetPage(p);

  const auto missions = static_cast<int32_t>(level.missions.size());
  std::string progress;
  if (p == l) {
    if (imageLevelClaimed) imageLevelClaimed->SetEnabled(state.claimed);
    if (buttonClaimLevel) {
      // A claim waiting for its answer keeps the button busy through any redraw.
      if (!levelClaimInFlight)
        buttonClaimLevel->SetButtonState(state.AllMissionsClaimed() ? SpinnerButton::State::Active
                                                                    : SpinnerButton::State::Locked);
      buttonClaimLevel->Owner().SetActive(!state.claimed);
    }
    progress = std::to_string(state.MissionsClaimedCount()) + "/" + std::to_string(missions);
  } else {
    if (imageLevelClaimed) imageLevelClaimed->SetEnabled(p < l);
    if (buttonClaimLevel) buttonClaimLevel->Owner().SetActive(false);
    progress = (p < l ? std::to_string(missions) : std::string("0")) + "/" + std::to_string(missions);
  }
  if (textProgress) textProgress->SetText(progress);

  // Rewards can be seen up to maxPeek levels ahead: with the current index 2 and maxPeek 1, page 3
  // has cards and page 4 has none.
  if (p <= l + licenseData.maxPeek)
    for (auto& reward : level.rewards) {
      auto item = MakeLevelReward();
      item->Owner().SetActive(true);
      item->Initialize(ResourceVisual::Get(reward));
      rewardItems.push_back(item);
    }

  if (missionBackground) missionBackground->SetColor(p > l ? colorMissionsLocked : colorMissionsActive);
  if (missionsProgressItem) missionsProgressItem->SetActive(p <= l);
  if (missionsLockedItem) missionsLockedItem->SetActive(p > l);
  if (rewardsLockedItem) rewardsLockedItem->SetActive(false);
  // The note depends on the cards just built, so it also appears for a level that has no rewards.
  if (rewardsLockedDescription) rewardsLockedDescription->SetActive(rewardItems.empty());
}

void LicenseTabView::OnClick_ClaimLevel() {
  // A button still processing an earlier claim also ends here, so a second tap sends no second
  // claim.
  if (!buttonClaimLevel || buttonClaimLevel->ButtonState() != SpinnerButton::State::Active) {
    TooltipManager::Show(std::nullopt, "LICENSE_REWARDS_LOCKED_TOOLTIP", {});
    return;
  }
  buttonClaimLevel->SetButtonState(SpinnerButton::State::Processing);
  levelClaimInFlight = true;
  // The answer's refresh redraws the tab first; the tab may be gone by the time the answer comes, but
  // the rewards are the server's and are shown whatever became of it.
  Ref<LicenseTabView> view(this);
  // Copied now, since the state may already name the next level when the answer is handled.
  std::string levelId = licenseState.currentLevel;
  ServerAPI::API_ClaimLicenseLevel(
      {.claimId = levelId},
      [view, levelId](const answer::LicenseClaim& claim) {
        if (view) {
          // Cleared before SetPage, whose redraw would otherwise leave the button processing.
          view->levelClaimInFlight = false;
          view->SetPage(claim.licenseState.currentLevel);
        }
        RewardsPopup::Show(claim.rewards, ItemSource::License, {});
        AnalyticsHit::LicenseLevelClaimed(levelId);
      },
      [view](int, const std::string&) {
        if (!view) return;
        view->levelClaimInFlight = false;
        // A refused claim brings no redraw from here, so the button is made active by hand and can
        // be tapped again.
        if (view->buttonClaimLevel) view->buttonClaimLevel->SetButtonState(SpinnerButton::State::Active);
      });
}

}  // namespace dravik
