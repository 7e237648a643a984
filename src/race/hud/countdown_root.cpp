/*
 * Drives the countdown and finish texts from the race's state and clock, checked once per frame.
 * CountdownRoot turns the race time into an item index and activates that item, and FinishRoot
 * shows its text when the race finishes. Both use HudPop, which shrinks a text to its normal size
 * and then fades it out. An item stays active after fading, and that is what keeps it from popping
 * again on the next frame.
 */
#include "race/hud/countdown_root.h"

#include <algorithm>
#include <cmath>

#include "audio/ui_sounds.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "race/ftue/ftue_manager.h"
#include "race/hud/hud_race.h"
#include "toolbox/settings/settings.h"

namespace dravik {

void HudPop::Restart() {
  startTime = Time::Now();
  Owner().SetActive(true);
  // The first frame shown already starts the pop, rather than showing the item at its size once.
  Update();
}

// Picks the largest starting scale that still fits the parent: a text 800 wide in a parent 1000
// wide has 960 of room and starts at 1.2. A text wider than the room starts at 1 and is not
// shrunk. Without a parent, a text or a usable width, the maximum is used.
float HudPop::StartScale() {
  auto parent = ui::ParentRectOf(Owner());
  auto text = Owner().GetInChildren<ui::Text>();
  if (!parent || !text) return MAX_START_SCALE;
  // The drawn width: the laid-out glyphs and, on a slanted text, the lean of its top and bottom.
  Vec2 size = text->Layout().size;
  float width = size.x;
  if (auto slant = text->Owner().Get<ui::Slant>()) width += size.y * std::abs(slant->shift);
  float room = parent->Size().x * 0.96f;
  if (width <= 0 || room <= 0) return MAX_START_SCALE;
  return std::clamp(room / width, 1.0f, MAX_START_SCALE);
}

void HudPop::Update() {
  float t = static_cast<float>(Time::Now() - startTime);
  float grow = std::clamp(t / 0.18f, 0.0f, 1.0f);
  float start = grow < 1 ? StartScale() : 1.0f;
  // Eases out from the start scale to 1 over 0.18 seconds. From 1.2, halfway through, grow is 0.5,
  // the eased part 0.75 and the scale 1.05.
  Owner().SetLocalScale(Vec3(start - (start - 1) * (grow * (2 - grow))));
  // Full opacity lasts for holdSeconds, then drops to zero over 0.3 seconds; 0.15 seconds into the
  // fade alpha is 0.5.
  float fade = std::clamp((t - holdSeconds) / 0.3f, 0.0f, 1.0f);
  if (auto group = Owner().Get<ui::CanvasGroup>()) group->alpha = 1 - fade;
}

// Rounds the remaining time up: an adjusted time of -2.4 gives 3, exactly -2 gives 2, and 0 or
// later gives 0.
int32_t CountdownRoot::IndexFor(float raceTime) {
  return static_cast<int32_t>(std::ceil(std::abs(std::min(raceTime + ANIMATION_ADJUST, 0.0f))));
}

void CountdownRoot::SetItemsActive(bool value) {
  for (auto& item : countdownItems)
    if (item) item->SetActive(value);
  if (countDownIntroText) countDownIntroText->SetActive(value);
}

void CountdownRoot::ActivateIntroText() {
  if (!countDownIntroText || countDownIntroText->ActiveSelf()) return;
  if (auto pop = countDownIntroText->Get<HudPop>()) pop->Restart();
  countDownIntroText->SetActive(true);
}

void CountdownRoot::ActivateItem(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(countdownItems.size())) return;
  auto& item = countdownItems[index];
  // Update asks for the same item frame after frame, and without this check the pop would restart
  // each time.
  if (!item || item->ActiveSelf()) return;
  if (auto pop = item->Get<HudPop>()) pop->Restart();
  // Restart has already activated an item that has a HudPop; this covers one without.
  item->SetActive(true);
}

void CountdownRoot::StartCountDown() {
  if (countdownSet) return;
  UISounds::Play(AudioEnum::Countdown);
  countdownSet = true;
}

void CountdownRoot::Update() {
  auto* race = HudRace::Current();
  if (finished || !race || race->SessionState() < HudRace::State::Countdown) return;
  float t = race->RaceTime();
  int32_t index = IndexFor(t);
  bool firstTutorial = race->ActiveMode() == GameMode::FTUE && FtueManager::HasInstance() &&
                       FtueManager::Instance()->CurrentState() == FtueState::A_TutorialTrack_1;
  if (firstTutorial && index == static_cast<int32_t>(countdownItems.size()) + 1) {
    showIntroText = true;
    ActivateIntroText();
  }
  // Indices past the last item are ignored, so nothing appears while the countdown is still too
  // far off.
  ActivateItem(index);
  if (index < static_cast<int32_t>(countdownItems.size())) StartCountDown();
  // Item 0 stays up past the start for this delay, then everything is hidden and later frames
  // return early.
  if (t > HIDE_DELAY) {
    SetItemsActive(false);
    finished = true;
  }
}

void FinishRoot::Start() {
  if (finishText) finishText->SetActive(false);
}

void FinishRoot::Update() {
  auto* race = HudRace::Current();
  if (finished || !race || race->SessionState() != HudRace::State::RaceFinished) return;
  // Set before the animation, which may decline to run, so the finish is handled a single time.
  finished = true;
  StartFinishAnimation();
}

void FinishRoot::StartFinishAnimation() {
  if (Settings::LandscapeRacing() || !finishText) return;
  if (auto pop = finishText->Get<HudPop>()) pop->Restart();
  finishText->SetActive(true);
}

}  // namespace dravik
