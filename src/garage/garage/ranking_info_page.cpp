/*
 * Runs a car's ranking page and the reward rows on it. OnShow looks the car up, waiting for the
 * static data if it must, and Initialize starts a task that asks the server for the player's
 * identity, fills in the trophies and makes one row per rung. Both tasks live in initRoutine, so a
 * new car or a hidden page stops the one under way. A row sends its own claim, and the answer
 * comes back through static functions that can do without the row.
 */
#include "garage/garage/ranking_info_page.h"

#include <algorithm>

#include "analytics/catalogue/analytics_hit.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/rewards_popup.h"
#include "garage/garage/garage_support.h"
#include "online/server_api.h"
#include "online/server_query.h"

namespace dravik {
namespace {

// The offset moves along the ladder from the score's own rung: the page passes 0 for the badge
// reached and 1 for the next. The result is empty if the car gives no sprite id or the bank has no
// instance yet.
std::optional<ui::Sprite> RankingSprite(const DataCarConfig& car, int32_t score, int32_t offset = 0) {
  auto id = car.GetRankingSprite(score, offset);
  if (!id || !UIBank::HasInstance()) return std::nullopt;
  return UIBank::Instance()->FindSprite(*id);
}

// Without a sprite the image is made clear instead of being deactivated, so it keeps its place in
// the layout. The earlier sprite stays set but can't be seen.
void ShowSprite(const Ref<ui::Image>& image, const std::optional<ui::Sprite>& sprite) {
  if (!image) return;
  if (sprite) image->SetSprite(*sprite);
  image->SetColor(sprite ? Color::White() : Color::Clear());
}

}  // namespace

// --- One rung ---

void UIRankingReward::Initialize(const DataCarConfig& data, const DataCarState* state, const DataCarRanking& ranking) {
  // A rung opens at its limit exactly: with a limit of 300, a rank of 299 is locked and 300 can be
  // claimed. A missing state or rank counts as 0. Claimed wins over locked, so a rung already
  // collected keeps its mark even if the trophies fall below the limit again.
  carId = data.id;
  rewardId = ranking.id;
  bool claimed = state && std::find(state->claimedRewards.begin(), state->claimedRewards.end(), rewardId) !=
                              state->claimedRewards.end();
  int32_t rank = state ? state->matchmakingRank.value_or(0) : 0;
  bool locked = rank < ranking.limit;
  // The request doubles as the claimable flag, so it must be cleared first: a row set up a second
  // time would otherwise keep the ids of its former rung.
  claimRequest.reset();
  if (!claimed && !locked) claimRequest = ClaimRequest{carId, rewardId};
  SetClaiming(false);
  if (buttonRoot) buttonRoot->Owner().SetActive(claimRequest.has_value());
  if (lockRoot) lockRoot->SetActive(locked && !claimed);
  if (claimedRoot) claimedRoot->SetActive(claimed);
  if (rankDetails) rankDetails->SetDirect(RankingSprite(data, ranking.limit), std::to_string(ranking.limit));
  // What gets hidden is the cell around the reward card if there is one, or else the card's own
  // object.
  Ref<Object> holder = rewardRoot ? rewardRoot : rewardLayout ? rewardLayout->OwnerRef() : Ref<Object>();
  if (ranking.reward && rewardLayout) {
    if (holder) holder->SetActive(true);
    rewardLayout->Initialize(*ranking.reward);
    rewardLayout->SetSelected(claimed);
    rewardLayout->MakeGrayscale(locked && !claimed);
  } else if (holder) {
    holder->SetActive(false);
  }
}

void UIRankingReward::SetClaiming(bool value) {
  claiming = value;
  if (buttonRoot)
    buttonRoot->SetButtonState(value ? SpinnerButton::State::Processing : SpinnerButton::State::Active);
}

void UIRankingReward::OnClick_Collect() {
  // Drops the tap if there is nothing to claim or a claim is still unanswered, so a double tap
  // sends one request.
  if (!claimRequest || claiming) return;
  SetClaiming(true);
  request::ClaimCarRankingReward claim{.carId = claimRequest->carId, .rewardId = claimRequest->rewardId};
  // The answer may come after the row is gone: it holds the ids itself and the row only weakly.
  Ref<UIRankingReward> row(this);
  std::string car = claim.carId, rung = claim.rewardId;
  ServerAPI::API_ClaimCarRankingReward(
      claim,
      [row, car, rung](const answer::ClaimCarRankingReward& answer) { OnClaimed(row, car, rung, answer); },
      [row](int, const std::string&) { OnClaimFailed(row); });
}

void UIRankingReward::OnClaimed(Ref<UIRankingReward> row, const std::string& carId, const std::string& rewardId,
                                const answer::ClaimCarRankingReward& answer) {
  // The ids are compared as well, because a living row may have been initialized for another rung
  // while the claim was on its way.
  if (row && row->carId == carId && row->rewardId == rewardId) row->MarkClaimed();
  RewardsPopup::Show(answer.rewards, ItemSource::CarRanking, {});
  AnalyticsHit::CarRankingClaim(carId, rewardId);
}

void UIRankingReward::OnClaimFailed(Ref<UIRankingReward> row) {
  // The request stays: the player may try again (the queue has told of the error itself).
  if (row) row->SetClaiming(false);
}

void UIRankingReward::MarkClaimed() {
  // With the request gone, OnClick_Collect returns at its first check, so the rung can't be
  // claimed again from this row.
  claimRequest.reset();
  if (rewardLayout) rewardLayout->SetSelected(true);
  if (buttonRoot) buttonRoot->Owner().SetActive(false);
  if (claimedRoot) claimedRoot->SetActive(true);
  SetClaiming(false);
}

// --- The page ---

void RankingInfoPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  // Kept before the lookup, because task_WaitForData reads the id from this field once the data is
  // in.
  carId = extraParam;
  auto* blob = garage::StaticBlob();
  auto* config = blob ? blob->GetDataWithID<DataCarConfig>(carId) : nullptr;
  if (config) {
    Initialize(*config);
    return;
  }
  // No config was found, so a build still running for an earlier car must stop, or it would later
  // fill the page with that car's rungs.
  initRoutine.Stop();
  ClearRows();
  if (!blob && !carId.empty()) {
    // The game data is still on its way: the car is looked up once it is in.
    ShowLayout(true, false);
    initRoutine = StartTask(task_WaitForData());
    return;
  }
  ShowLayout(false, true);
}

Task RankingInfoPage::task_WaitForData() {
  co_await Until([] { return garage::StaticBlob() != nullptr; });
  if (auto* car = garage::StaticBlob()->GetDataWithID<DataCarConfig>(carId)) {
    Initialize(*car);
  } else {
    ShowLayout(false, true);
  }
}

// Stopping the task keeps a late identity answer from building rows on a hidden page.
void RankingInfoPage::OnHide() {
  initRoutine.Stop();
  initRoutine = {};
  Page::OnHide();
}

void RankingInfoPage::Initialize(const DataCarConfig& carData) {
  carId = carData.id;
  ShowLayout(true, false);
  initRoutine.Stop();
  // The task takes its own copy of the config, since it runs on across waits after the caller's
  // reference may have ended.
  initRoutine = StartTask(task_Initialize(carData));
}

// The two flags give three states: (true, false) is loading, (false, true) is the error, and
// (false, false) is ready.
void RankingInfoPage::ShowLayout(bool loading, bool failed) {
  ready = !loading && !failed;
  if (loadingRoot) loadingRoot->SetActive(loading);
  if (readyRoot) readyRoot->SetActive(ready);
  if (errorRoot) errorRoot->SetActive(failed);
}

void RankingInfoPage::ClearRows() {
  for (auto& row : rewardItems)
    if (row) Object::Destroy(row->OwnerRef());
  rewardItems.clear();
}

Task RankingInfoPage::task_Initialize(DataCarConfig carData) {
  ServerQuery<PlayerIdentity> query([](auto ok, auto fail) {
    ServerAPI::API_GetIdentity(Priority::Minor, std::move(ok), std::move(fail), "ranking_identity");
  });
  // Both conditions must hold before going on: the answer may come before the static data or after
  // it.
  co_await Until([&] { return query.IsDone() && garage::StaticBlob() != nullptr; });
  const auto& identity = query.Data();
  if (query.IsError() || !identity) {
    // Without the identity there are no trophies to measure the rungs against.
    ClearRows();
    ShowLayout(false, true);
    initRoutine = {};
    co_return;
  }
  // The state points into the identity held by the query, which lives as long as this task. Rows
  // read it during Initialize and must not keep the pointer.
  const DataCarState* state = identity->FindCarState(carData.id);
  int32_t score = state ? state->matchmakingRank.value_or(0) : 0;
  ShowSprite(iconCurrent, RankingSprite(carData, score));
  ShowSprite(iconNext, RankingSprite(carData, score, 1));
  if (progressText) progressText->SetText(std::to_string(score));
  if (progressSlider) progressSlider->SetFillAmount(carData.GetRankProgress(score));
  ClearRows();
  for (auto& rung : carData.rankings) {
    auto row = MakeRow(rung.id);
    row->Initialize(carData, state, rung);
    // The row is made inactive and switched on after it is filled, so its empty texts and three
    // end markers are never shown together.
    row->Owner().SetActive(true);
    rewardItems.push_back(row);
  }
  ShowLayout(false, false);
  initRoutine = {};
}

void RankingInfoPage::OnClick_Close() { PopSelf(); }

}  // namespace dravik
