/*
 * Runs the result screen after a race: score rows, a camera over a podium diorama, the reward
 * layout for the game mode, and the switch between results page and rewards page. Initialize comes
 * first, as it builds the diorama and clears the rows; UpdateScores then fills both, Show starts
 * the camera and InitializeRewardLayout picks and fills the layout. Per frame, Update advances the
 * camera move in progress and starts the next one when the timer runs out, while a swipe drops
 * that move and sets the camera directly.
 */
#include "race/results/result_screen_manager.h"

#include <algorithm>
#include <cmath>

#include "data/static/track.h"
#include "engine/core/random.h"
#include "toolbox/definitions/databases.h"
#include "engine/render/camera.h"
#include "engine/ui/rect.h"
#include "frontend/ads/rewarded_ad_manager.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend/widgets/icons/player_icon_widget.h"
#include "frontend/widgets/lists/page_swiper.h"
#include "online/server_api.h"
#include "race/results/result_rewards.h"
#include "race/session/session_manager.h"
#include "toolbox/time/time_utils.h"

namespace dravik {

// Picks the layout and whether the rewards page is skipped. A PvP player with the FtuePvp flag
// gets the qualifier layout and sees the rewards only in first place: placement 1 gives false,
// while 2, or the 0 that stands for no result, gives true.
ResultScreenManager::LayoutChoice ResultScreenManager::ChooseLayout(const SessionParams& params,
                                                                   const PlayerIdentity& identity, int32_t placement) {
  switch (params.gameMode) {
    case GameMode::PvP:
      if (identity.HasFlag(FeatureFlag::FtuePvp)) return {Layout::Qualifier, placement != 1};
      return {Layout::League, false};
    case GameMode::Career:
      return {Layout::Career, false};
    case GameMode::Event:
      if (params.eventInfo) {
        auto type = params.eventInfo->eventData.uiDefinition.ResultsType();
        if (type == EventResultsType::Tiers) return {Layout::EventTiers, false};
        if (type == EventResultsType::Durability) return {Layout::EventDurability, false};
      }
      return {std::nullopt, true};
    default:
      return {Layout::League, false};
  }
}

// Splits a swipe position into a stretch between two places and the fraction along it: 1.4 gives
// {1, 0.4}, and exactly 2 gives {1, 1}, the end of that stretch. Values below 0 or above 4 give
// fractions outside 0 to 1, which SetSwipePosition clamps. NaN is refused first, since it would
// fail each comparison and end up in the last group.
std::optional<std::pair<int32_t, float>> ResultScreenManager::SwipeGroup(float x) {
  if (std::isnan(x)) return std::nullopt;
  if (x <= 1) return std::pair{0, x};
  if (x <= 2) return std::pair{1, x - 1};
  if (x <= 3) return std::pair{2, x - 2};
  return std::pair{3, x - 3};
}

void ResultScreenManager::Awake() { RaceResultScreen::SetCurrent(this); }

void ResultScreenManager::OnDestroy() {
  // Another screen may have made itself current by now, and that entry must stay.
  if (RaceResultScreen::Current() == this) RaceResultScreen::SetCurrent(nullptr);
  if (hasAdRefreshHandler) {
    RewardedAdManager::UnregisterAvailabilityHandler(AdPlacement::DOUBLE_RACE_REWARDS, this);
    hasAdRefreshHandler = false;
  }
  if (cameraObject) Object::Destroy(cameraObject);
}

void ResultScreenManager::Initialize(Ref<Object> dioramaRoot, const DataTrack& track) {
  diorama = BuildResultsDiorama(dioramaRoot);
  if (diorama) {
    for (size_t i = 0; i < diorama->positionObjects.size(); ++i)
      if (diorama->positionObjects[i]) diorama->positionObjects[i]->SetActive(i == 0);
  }
  rows.clear();
  trackName->SetKey(track.localizationKey);
  if (diorama)
    if (auto start = diorama->GetCameraPosition(1, 0, false)) cameraObject->SetPositionAndRotation(start->Position(), start->Rotation());
}

// Can be called again as results come in: rows already made are refilled and missing ones added.
// Entry i of both lists must be the same racer, and lists of different lengths are ignored
// altogether.
void ResultScreenManager::UpdateScores(const std::vector<SessionScore::ScoreData>& scores,
                                       const std::vector<Ref<PlayerDataRoot>>& racersInOrder) {
  if (scores.size() != racersInOrder.size()) return;
  recordedResults = static_cast<int32_t>(scores.size());
  if (diorama)
    for (int32_t i = 0; i < recordedResults && i < static_cast<int32_t>(diorama->positionObjects.size()); ++i)
      diorama->positionObjects[static_cast<size_t>(i)]->SetActive(true);
  // The camera visits three places at most: five results make five rows but three pages.
  pages = std::min(recordedResults, 3);
  if (pager) pager->SetTotal(pages);
  for (int32_t i = 0; i < recordedResults; ++i) {
    if (static_cast<int32_t>(rows.size()) < i + 1) rows.push_back(MakeRow(i + 1));
    const auto& score = scores[static_cast<size_t>(i)];
    auto& row = rows[static_cast<size_t>(i)];
    row.highlight->SetActive(score.Details && score.Details->IsLocalPlayer());
    row.name->SetText(score.Name());
    row.time->SetText(TimeUtils::GetFormattedSmallTime(score.RaceTime));
    row.stars->SetText(std::to_string(score.TotalStars));
    std::string icon = score.Details ? score.Details->PlayerIcon().IconAddress() : std::string();
    row.iconBadge->SetActive(!icon.empty());
    if (score.Details && !icon.empty()) row.icon->SetIcon(score.Details->PlayerIcon());
    // Three states: no value means no card and a disabled button, an empty string the player's own
    // card, anything else a rival's public id. It is reset first because rows are reused and may
    // hold another racer's id.
    row.card.reset();
    if (score.Details && score.Details->IsLocalPlayer()) row.card = std::string();
    else if (score.Details && !score.Details->PublicID().empty()) row.card = score.Details->PublicID();
    if (row.button) row.button->SetInteractable(row.card.has_value());
    if (diorama) diorama->SetVisualization(i, racersInOrder[static_cast<size_t>(i)]);
  }
}

void ResultScreenManager::Show() {
  Owner().SetActive(true);
  cameraObject->SetActive(true);
  TweenCameraTransform(1, 0, startTweenTime, false, false);
  cycling = true;
}

// The order matters: the layout is chosen, then switched on, then initialized, and the double
// button comes last because it is set on the active layout.
void ResultScreenManager::InitializeRewardLayout(const PlayerIdentity& identity, const answer::RaceResult& response,
                                                 const DataCarConfig& carConfig, int32_t collectedStars, std::shared_ptr<const SessionParams> params,
                                                 std::optional<std::pair<int32_t, SessionScore::ScoreData>> playerResult) {
  if (!params) return;
  int32_t placement = playerResult ? playerResult->first : 0;
  auto choice = ChooseLayout(*params, identity, placement);
  skipRewardsPage = choice.skipRewardsPage;
  if (choice.layout) activeLayout = static_cast<int32_t>(*choice.layout);
  for (size_t i = 0; i < layouts.size(); ++i)
    if (layouts[i]) layouts[i]->Owner().SetActive(static_cast<int32_t>(i) == activeLayout);
  ResultsInfo info{params, identity, response, carConfig, collectedStars, placement,
                   playerResult ? playerResult->second.RaceTime : 0.0f};
  if (auto layout = ActiveRewardsLayout()) layout->Initialize(info);
  canDoubleRewards = response.CanDoubleRewards() && identity.IsAdAvailable(AdPlacement::DOUBLE_RACE_REWARDS);
  // While doubling is possible the button follows what the handler is told; otherwise no handler
  // is registered and it is switched off at once.
  if (canDoubleRewards) {
    RewardedAdManager::RegisterAvailabilityHandler(AdPlacement::DOUBLE_RACE_REWARDS,
                                                   Bind(&ResultScreenManager::RefreshVideoPlacementStatus));
    hasAdRefreshHandler = true;
  } else {
    RefreshVideoPlacementStatus(false);
  }
}

// Both are needed: a report can still arrive after OnClick_DoubleResults has used up the doubling.
void ResultScreenManager::RefreshVideoPlacementStatus(bool available) { SetDoubleButtonAvailable(canDoubleRewards && available); }

Ref<IRewardsLayout> ResultScreenManager::ActiveRewardsLayout() const {
  if (activeLayout < 0 || activeLayout >= static_cast<int32_t>(layouts.size())) return {};
  return layouts[static_cast<size_t>(activeLayout)];
}

void ResultScreenManager::SetDoubleButtonAvailable(bool value) {
  if (auto layout = ActiveRewardsLayout()) layout->SetDoubleButtonAvailable(value);
}

void ResultScreenManager::OnClick_ToRewards() {
  if (skipRewardsPage) {
    OnClick_ReturnToMenu();
    return;
  }
  ShowPage(true);
}

void ResultScreenManager::OnClick_ToResults() { ShowPage(false); }

void ResultScreenManager::ShowPage(bool rewards) {
  if (auto layout = ActiveRewardsLayout()) layout->OnTransition(rewards);
  rewardsToggled = rewards;
  resultsPage->SetActive(!rewards);
  rewardsPage->SetActive(rewards);
  // The podium is swiped on the results page only, as in portrait where its strip lies on that page.
  stage->SetActive(!rewards);
}

void ResultScreenManager::Arrange(Vec2 canvas) {
  arrangedFor = canvas;
  bool landscape = canvas.x > canvas.y;
  float scale = landscape ? LANDSCAPE_COLUMN_SCALE : 1.0f, shown = LANDSCAPE_COLUMN_WIDTH * scale;
  for (const auto& page : {resultsPage, rewardsPage}) {
    auto rect = page->Get<ui::Rect>();
    // Starting from a full fill undoes an earlier landscape arrangement; portrait needs no more
    // than this.
    rect->Fill();
    page->SetLocalScale(Vec3(scale, scale, 1));
    if (!landscape) continue;
    rect->SetAnchors({1, 0.5f}, {1, 0.5f});
    rect->SetPivot({1, 0.5f});
    // The size is applied before the scale, so the height is divided by it: at 0.75, a canvas 900
    // high needs 1200, which is drawn as 900.
    rect->SetSizeDelta({LANDSCAPE_COLUMN_WIDTH, canvas.y / scale});
  }
  auto stageRect = stage->Get<ui::Rect>();
  stageRect->Fill();
  // The stage ends where the column begins. shown is the column's drawn width; half of it, as a
  // share of the canvas, is also the lens shift below: 640 on a canvas of 1600 gives -0.2.
  if (landscape) stageRect->SetOffsets({0, 0}, {-shown, 0});
  podiumStrip->SetParent(landscape ? stage : podiumSpace, false);
  // The camera frames the car in the middle of its picture: slide the picture to the stage's middle.
  if (auto camera = cameraObject->Get<Camera>()) camera->lensShift.x = landscape ? -0.5f * shown / canvas.x : 0.0f;
}

std::optional<std::string> ResultScreenManager::RowCard(int32_t placement) const {
  if (placement < 1 || placement > static_cast<int32_t>(rows.size())) return std::nullopt;
  return rows[static_cast<size_t>(placement - 1)].card;
}

void ResultScreenManager::OnClick_Row(int32_t placement) {
  auto card = RowCard(placement);
  // The card is a screen of the garage, above the race: it is opened by its id, with the public id
  // as the push's parameter (empty: the player's own card).
  if (card && PageManager::HasInstance()) PageManager::Instance()->Push(PageIds::Overlay::PLAYER_CARD, *card);
}

void ResultScreenManager::OnClick_ReturnToMenu() {
  if (SessionManager::HasInstance()) SessionManager::Instance()->ExitSession();
}

// The ad is deferred and the screen left at once, so the callbacks capture nothing: this object
// may be gone when they run.
void ResultScreenManager::OnClick_DoubleResults() {
  if (!canDoubleRewards) return;
  RewardedAdManager::RegisterDeferredAd(AdLocation::ResultScreen, AdPlacement::DOUBLE_RACE_REWARDS, Callback<int>([](int code) {
    if (code != AdResultCode::Success) return;
    // Both the reply and the error callback below have to switch the indicator off again, or it
    // would stay up after a failed request.
    FullscreenBusyIndicator::SetEnabled(true);
    ServerAPI::API_DoubleRaceRewards(
        Callback<const answer::RaceDouble&>(
            [](const answer::RaceDouble&) { FullscreenBusyIndicator::SetEnabled(false); }),
        ErrorCallback([](int, const std::string&) { FullscreenBusyIndicator::SetEnabled(false); }));
  }));
  canDoubleRewards = false;
  OnClick_ReturnToMenu();
}

// Sets up a move that Update carries out, replacing the one in progress. From the current position
// the camera glides to another place; otherwise it jumps to the start of the chosen move. If the
// diorama lacks a position, nothing changes.
void ResultScreenManager::TweenCameraTransform(int32_t index, int32_t tweenIndex, float time, bool startFromCurrentPos,
                                               bool linear) {
  if (!diorama) return;
  auto start = diorama->GetCameraPosition(index, tweenIndex, false);
  auto target = diorama->GetCameraPosition(index, tweenIndex, true);
  if (!start || !target) return;
  Move m;
  m.fromPos = startFromCurrentPos ? cameraObject->Position() : start->Position();
  m.fromRot = startFromCurrentPos ? cameraObject->Rotation() : start->Rotation();
  m.toPos = target->Position();
  m.toRot = target->Rotation();
  m.duration = time;
  m.linear = linear;
  move = m;
  if (pager) pager->SetPage(index);
  currentCameraPosIndex = index;
  currentCameraTweenIndex = tweenIndex;
  ShowPlaceInView(index);
}

void ResultScreenManager::ShowPlaceInView(int32_t place) {
  // With no results pages is 0; raising it to 1 shows "1 / 1" and keeps std::clamp's upper bound
  // from falling below its lower one, which is undefined.
  if (pageDots) pageDots->SetText(std::to_string(std::clamp(place, 1, std::max(pages, 1))) + " / " + std::to_string(std::max(pages, 1)));
}

void ResultScreenManager::SetSwipePosition(float x) {
  cycling = false;  // the cycle is forgotten; the timer starts over
  tweenTimer = 0;
  move.reset();
  if (std::isnan(x)) return;
  // The place nearest the view is the one in view: the pill follows the finger. The automatic moves
  // resume from the place they last went to.
  float places = static_cast<float>(std::max(pages, 1));
  ShowPlaceInView(static_cast<int32_t>(std::lround(std::clamp(x, 1.0f, places))));
  auto group = SwipeGroup(x);
  if (!group || !diorama) return;
  // At 1.4 the camera stands 0.4 of the way from place 1 to place 2.
  auto a = diorama->GetCameraPosition(group->first, 0, false);
  auto b = diorama->GetCameraPosition(group->first + 1, 0, false);
  if (!a || !b) return;
  float f = Clamp01(group->second);
  cameraObject->SetPositionAndRotation(Lerp(a->Position(), b->Position(), f), Nlerp(a->Rotation(), b->Rotation(), f));
}

void ResultScreenManager::Update() {
  // A window turned or resized while the screen shows is laid out again.
  if (auto rect = Owner().Get<ui::Rect>(); rect && rect->Size() != arrangedFor) Arrange(rect->Size());
  if (move) {
    move->t += Time::Delta();
    float v = move->duration > 0 ? Clamp01(move->t / move->duration) : 1.0f;
    float e = move->linear ? v : v * v * (3 - 2 * v);  // the ease of the camera moves
    cameraObject->SetPositionAndRotation(Lerp(move->fromPos, move->toPos, e), Nlerp(move->fromRot, move->toRot, e));
    if (v >= 1) move.reset();
  }
  if (!diorama) return;
  tweenTimer += Time::Delta();
  // The opening pass over the places, run until looped is set. With three results and a
  // chillCycleFrequency of 10, the camera leaves place 1 after 4, place 2 after another 4, and
  // after 4 more the pass ends. A single result skips it.
  if (recordedResults >= 2 && !looped) {
    if (tweenTimer >= chillCycleFrequency / 2.5f) {
      if (currentCameraPosIndex < std::min(recordedResults, 3)) {
        TweenCameraTransform(currentCameraPosIndex + 1, 0, startTweenTime * 0.5f, true, false);
        tweenTimer = 0;
      } else {
        looped = true;
        tweenTimer = 1;
      }
    }
  } else if (tweenTimer >= chillCycleFrequency && !rewardsToggled) {
    // Idle moves stay at place 1 and go through its tweens in turn: with three of them, 0, 1, 2
    // and back to 0.
    int32_t next = currentCameraTweenIndex + 1;
    if (next >= diorama->GetNumberOfTweens(1)) next = 0;
    TweenCameraTransform(1, next, chillTweenTime, false, true);
    tweenTimer = 0;
  }
}

}  // namespace dravik
