// One row of the mentor info page: a level of the mentor with its number, description, icon and the
// stat boost it gives, coloured by whether it is reached, next or further away. The next level's row
// offers the level-up for its soft-currency price; the server decides, and its answer redraws every
// mentor view through the cached identity.
#pragma once

#include <functional>
#include <string>

#include "data/player/player_identity.h"
#include "data/static/mentor.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "frontend/buttons/ui_button.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

// The boost line of a row: the level's title and "+" with the boost's display number.
class BoostAmountBlock : public Component {
 public:
  Ref<TextLocalized> titleLabel;
  Ref<ui::Text> amountLabel;

  void SetTitleLabel(const std::string& key);
  std::string AmountLabel() const;
  void SetAmountLabel(const std::string& text);
};

class BoostLevelBlock : public Component {
 public:
  enum class LevelBlockState { Unlocked = 0, LevelUp = 1, Locked = 2 };
  static constexpr float WAIT_LEVEL_UP_TIME = 0.3f;
  static constexpr float LEVEL_UP_ANIMATION_TIME = 0.6f;

  Ref<ui::Text> levelNumberText;
  Ref<TextLocalized> descriptionText;
  Ref<ui::Image> iconImage;
  Ref<ui::Text> upgradeCostText;
  Ref<ui::Image> background;
  Ref<ui::Image> levelBackground;
  Ref<Object> lockImage;
  // Makes a boost line under the parent (the row's template for it).
  std::function<Ref<BoostAmountBlock>(ui::Node parent)> amountBlockPrefab;
  Ref<Object> amountParent;
  float waitLevelUpTime = WAIT_LEVEL_UP_TIME;  // game seconds before the next level lights up as buyable
  Ref<ui::Image> levelUpBG;
  Ref<SpinnerButton> button;

  // Fills the row for mentorLevels[index - 1] of the mentor.
  void Init(int32_t index, const DataMentorLevel& level, std::string mentorId);
  // Reads the mentor's level, the soft currency and the mentor's tokens; none changes nothing.
  void OnRefresh(const PlayerIdentity* identity);
  void OnClick_LevelUp();

  LevelBlockState State() const { return state; }
  int32_t Index() const { return index; }
  const std::string& MentorId() const { return mentorId; }
  bool LightingUp() const { return levelUpRoutine.IsRunning(); }
  bool PlayingLevelUp() const { return levelUpAnimation.IsRunning(); }
  // A level-up of this row waits for the server's answer.
  bool RequestPending() const { return requestPending; }

 private:
  void SetState();
  void SetLevelUp();
  // The server's answer (or its failure) to this row's request: the button follows the state again.
  void OnLevelUpAnswered(bool success);
  Task task_LightUp();
  Task task_PlayLevelUp();

  LevelBlockState state = LevelBlockState::Locked;
  DataMentorLevel dataMentorLevel;
  int32_t index = 0;
  std::string mentorId;
  int32_t currentMoney = 0;
  int32_t currentTokens = 0;
  int32_t currentLevel = 0;
  TaskHandle levelUpRoutine;
  TaskHandle levelUpAnimation;
  bool requestPending = false;
  Color priceGround;  // the price's background as the template made it
};

}  // namespace dravik
