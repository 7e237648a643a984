// The overlay "ACTIVE_PERKS": the perks the player has claimed on the reputation track, each once at its
// highest claimed level, with the chance that it triggers at that level. It follows the cached identity
// while it shows; its rows are kept between showings.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/player/player_identity.h"
#include "data/static/perks.h"
#include "data/static/reward_tracks.h"
#include "engine/core/task.h"
#include "frontend/pages/page.h"
#include "frontend/widgets/perk_item.h"
#include "online/refresh_handler.h"
#include "toolbox/ui/text_autosize_group.h"

namespace dravik {

class ActivePerksPage : public Page {
 public:
  struct PerkValue {
    std::string tagTitle;
    std::string tagDesc;
    int32_t value = 0;  // the highest claimed level
  };

  // The perks of the claimed rewards, by id in first-claim order, each at its highest level; rewards
  // that do not parse and perks the data lacks are left out.
  static std::vector<std::pair<std::string, PerkValue>> ClaimedPerks(const PlayerIdentity& identity,
                                                                     const std::vector<DataCareerRewardTrackItem>& track,
                                                                     const DataPerks& perks);

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void OnClick_Close();
  void OnIdentityRefreshed(const PlayerIdentity* identity);

  const std::vector<Ref<UIPerkItem>>& PerkItems() const { return perkItems; }
  bool SpinnerShown() const;
  bool NoPerksShown() const;

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_Initialize();

  Ref<Object> spinner;
  Ref<Object> noPerksItem;
  std::function<Ref<UIPerkItem>(ui::Node parent)> makePerkItem;
  Ref<Object> perkParent;
  Ref<TextAutosizeGroup> autosizeGroupTitle, autosizeGroupDescription;
  Ref<RefreshHandler> refreshHandler;
  std::vector<Ref<UIPerkItem>> perkItems;
  std::optional<std::vector<DataCareerRewardTrackItem>> reputationRewards;  // none until the data is in
  TaskHandle initializeTask;
};

}  // namespace dravik
