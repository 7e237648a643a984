// "RANKING_INFO": a car's ranking ladder. The player's trophies with the car, the badges of the rung
// reached and of the next, the progress toward it, and one row per rung of the static data with its
// badge, its limit and its reward, claimable from the server once reached. The car ranking widget and
// the main page's car widget push it with the car id; every push builds it anew for that car.
//
//   PageManager::Require().Push(PageIds::Overlay::RANKING_INFO, carId);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/player/car_state.h"
#include "data/static/car_config.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frontend/buttons/ui_button.h"
#include "frontend/pages/page.h"
#include "frontend/widgets/resources/ui_resource_layout.h"

namespace dravik {

namespace answer {
struct ClaimCarRankingReward;
}

// One rung: claimable (a claim button), claimed (its reward marked, no button) or out of reach (a lock,
// its reward in grey).
class UIRankingReward : public Component {
 public:
  Ref<UIIconValue> rankDetails;
  Ref<UIResourceLayout> rewardLayout;
  Ref<Object> rewardRoot;  // what holds the reward card; hidden without a reward
  Ref<SpinnerButton> buttonRoot;
  Ref<Object> lockRoot;
  Ref<Object> claimedRoot;  // optional: a check shown on a claimed rung

  void Initialize(const DataCarConfig& data, const DataCarState* state, const DataCarRanking& ranking);
  void SetClaiming(bool value);
  void OnClick_Collect();

  bool Claimable() const { return claimRequest.has_value(); }
  bool Claiming() const { return claiming; }
  const std::string& CarId() const { return carId; }
  const std::string& RewardId() const { return rewardId; }

  // A claim's answer. The row may be gone by then (the page rebuilt or closed): the rewards are shown
  // and the claim counted whatever became of it, and the row is marked only while it lives.
  static void OnClaimed(Ref<UIRankingReward> row, const std::string& carId, const std::string& rewardId,
                        const answer::ClaimCarRankingReward& answer);
  static void OnClaimFailed(Ref<UIRankingReward> row);

 private:
  void MarkClaimed();

  struct ClaimRequest {
    std::string carId, rewardId;
  };
  std::optional<ClaimRequest> claimRequest;
  std::string carId, rewardId;
  bool claiming = false;
};

class RankingInfoPage : public Page {
 public:
  // Shows the loading state, stops a build under way and builds the page for this car.
  void Initialize(const DataCarConfig& carData);
  // The parameter is the car id; an id the static data lacks shows the page's error.
  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void OnClick_Close();

  bool Ready() const { return ready; }
  bool Failed() const { return errorRoot && errorRoot->ActiveSelf(); }
  const std::vector<Ref<UIRankingReward>>& RewardItems() const { return rewardItems; }
  const std::string& CarId() const { return carId; }
  Ref<ui::Image> IconCurrent() const { return iconCurrent; }
  Ref<ui::Image> IconNext() const { return iconNext; }
  Ref<ui::Image> ProgressSlider() const { return progressSlider; }
  Ref<ui::Text> ProgressText() const { return progressText; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_Initialize(DataCarConfig carData);
  Task task_WaitForData();
  void ShowLayout(bool loading, bool failed);
  void ClearRows();
  Ref<UIRankingReward> MakeRow(const std::string& rungId);

  Ref<Object> loadingRoot, readyRoot, errorRoot;
  Ref<Object> rowParent;
  Ref<ui::Image> iconCurrent, iconNext;
  Ref<ui::Image> progressSlider;  // its fill amount is the progress
  Ref<ui::Text> progressText;
  TaskHandle initRoutine;
  std::vector<Ref<UIRankingReward>> rewardItems;
  std::string carId;
  bool ready = false;
};

}  // namespace dravik
