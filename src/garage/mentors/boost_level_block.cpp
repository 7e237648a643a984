#include "garage/mentors/boost_level_block.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analytics/catalogue/analytics_hit.h"
#include "data/api/answers/car.h"
#include "data/api/requests/car.h"
#include "data/static/car_config.h"
#include "engine/core/time.h"
#include "frontend/buttons/ui_bank.h"
#include "online/server_api.h"
#include "toolbox/text/colors.h"

namespace dravik {

void BoostAmountBlock::SetTitleLabel(const std::string& key) {
  if (titleLabel) titleLabel->SetTag(key);
}

std::string BoostAmountBlock::AmountLabel() const { return amountLabel ? amountLabel->GetText() : std::string(); }

void BoostAmountBlock::SetAmountLabel(const std::string& text) {
  if (amountLabel) amountLabel->SetText(text);
}

void BoostLevelBlock::Init(int32_t levelIndex, const DataMentorLevel& level, std::string mentor) {
  index = levelIndex;
  dataMentorLevel = level;
  if (levelUpBG) priceGround = levelUpBG->GetColor();
  mentorId = std::move(mentor);
  // The row keeps exactly one boost line, whatever the template held.
  if (amountParent && amountBlockPrefab) {
    amountParent->DestroyChildren();
    if (auto line = amountBlockPrefab(ui::Node(amountParent))) {
      line->SetAmountLabel("+" + std::to_string(DataCarStats::MultiplyByDisplayValue(level.statBoost.value)));
      line->SetTitleLabel(level.titleTag);
    }
  }
  if (descriptionText) descriptionText->SetTag(level.descriptionTag);
  if (levelNumberText) levelNumberText->SetText(std::to_string(index));
  if (!level.iconId.empty() && iconImage) {
    auto sprite = UIBank::HasInstance() ? UIBank::Instance()->FindSprite(level.iconId) : std::nullopt;
    if (sprite) {
      iconImage->SetSprite(*sprite);
      iconImage->SetEnabled(true);
      iconImage->Owner().SetActive(true);
    } else {
      iconImage->SetEnabled(false);
      iconImage->Owner().SetActive(false);
    }
  }
}

void BoostLevelBlock::OnRefresh(const PlayerIdentity* identity) {
  if (!identity) return;
  currentLevel = identity->GetMentorLevel(mentorId);
  currentMoney = static_cast<int32_t>(
      std::clamp<int64_t>(identity->GetResourceCount(ResourceType::SoftCurrency), 0, INT32_MAX));
  currentTokens = identity->GetMentorTokenCount(mentorId);
  SetState();
}

void BoostLevelBlock::SetState() {
  // Levels only rise: a row moves from Locked to LevelUp to Unlocked.
  if (index == currentLevel + 1)
    state = LevelBlockState::LevelUp;
  else if (currentLevel >= index)
    state = LevelBlockState::Unlocked;
  if (lockImage) lockImage->SetActive(false);
  if (button) button->Owner().SetActive(false);
  if (levelUpBG) levelUpBG->Owner().SetActive(false);
  levelUpRoutine.Stop();
  switch (state) {
    case LevelBlockState::Unlocked:
      if (background) background->SetColor(Colors::mentor_level_unlocked);
      break;
    case LevelBlockState::Locked:
      if (background) background->SetColor(Colors::mentor_level_locked);
      if (lockImage) lockImage->SetActive(true);
      break;
    case LevelBlockState::LevelUp: SetLevelUp(); break;
  }
}

void BoostLevelBlock::SetLevelUp() {
  if (button) button->Owner().SetActive(true);
  if (levelUpBG) levelUpBG->Owner().SetActive(true);
  if (upgradeCostText) upgradeCostText->SetText(std::to_string(dataMentorLevel.levelUpCost));
  bool enoughTokens = currentTokens >= dataMentorLevel.tokenLimit;
  bool enoughMoney = currentMoney >= dataMentorLevel.levelUpCost;
  if (!enoughTokens) {
    if (levelUpBG) levelUpBG->SetColor(Colors::mentor_level_locked_text);
  } else {
    if (levelUpBG) levelUpBG->SetColor(priceGround);
    levelUpRoutine = StartTask(task_LightUp());
  }
  if (upgradeCostText) upgradeCostText->SetColor(enoughMoney ? Color::White() : Color(1, 0, 0, 1));
  if (!button) return;
  // While this row's request is in flight no refresh may offer the button again: a second tap would
  // buy the level after it.
  if (requestPending)
    button->SetButtonState(SpinnerButton::State::Processing);
  else
    button->SetButtonState(enoughTokens && enoughMoney ? SpinnerButton::State::Active
                                                       : SpinnerButton::State::Inactive);
}

Task BoostLevelBlock::task_LightUp() {
  co_await Seconds{waitLevelUpTime};
  if (background) background->SetColor(Colors::mentor_level_up);
}

void BoostLevelBlock::OnClick_LevelUp() {
  if (requestPending || !button || button->ButtonState() != SpinnerButton::State::Active) return;
  button->SetButtonState(SpinnerButton::State::Processing);
  requestPending = true;
  int32_t levelBefore = currentLevel;
  request::LevelUpMentor levelUp;
  levelUp.mentorId = mentorId;
  // The answer outlives the row: a reopening of the page rebuilds every row. The callbacks keep what
  // they report by value and touch the row only while it lives.
  Ref<BoostLevelBlock> row(this);
  ServerAPI::API_LevelUpMentor(
      levelUp,
      Success<answer::LevelUpMentor>([row, id = mentorId, levelBefore](const answer::LevelUpMentor&) {
        // The answer has already replaced the cached mentor states and redrawn every mentor view.
        AnalyticsHit::MentorLevelUp(id, levelBefore);
        if (row) row->OnLevelUpAnswered(true);
      }),
      ErrorCallback([row](int, const std::string&) {
        if (row) row->OnLevelUpAnswered(false);
      }));
}

void BoostLevelBlock::OnLevelUpAnswered(bool success) {
  requestPending = false;
  if (success) {
    levelUpAnimation.Stop();
    levelUpAnimation = StartTask(task_PlayLevelUp());
  }
  // A failure leaves the identity as it was, so the button is offered again.
  if (state == LevelBlockState::LevelUp && button) SetLevelUp();
}

Task BoostLevelBlock::task_PlayLevelUp() {
  // The reached level swells once and settles.
  for (float t = 0; t < LEVEL_UP_ANIMATION_TIME; t += Time::Delta()) {
    float swell = 1 + 0.06f * std::sin(std::numbers::pi_v<float> * t / LEVEL_UP_ANIMATION_TIME);
    Owner().SetLocalScale({swell, swell, 1});
    co_await NextFrame{};
  }
  Owner().SetLocalScale({1, 1, 1});
}

}  // namespace dravik
