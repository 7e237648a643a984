// The mentors tab of the profile: a card for every mentor of the game data, those the player has
// unlocked first and the locked ones after them, under a bar with the total stat power the mentors
// give against the most they could give.
#pragma once

#include <vector>

#include "data/player/player_identity.h"
#include "data/static/mentor.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"
#include "garage/mentors/mentor_item.h"
#include "garage/profile/profile_tab_view.h"

namespace dravik {

class MentorsTabView : public ProfileTabView {
 public:
  // Builds the tab's body under `body`.
  static Ref<MentorsTabView> Create(ui::Node body);

  Ref<ui::Image> powerSlider;  // its fill amount is the share of the maximum
  Ref<ui::Text> powerAmountText;
  Ref<ui::Text> totalPowerText;

  void OnShow() override;
  void OnClose() override;
  // The first identity after opening builds the cards; every one sets the power bar. None changes nothing.
  void OnPlayerIdentityRefreshed(const PlayerIdentity* identity);
  // Nothing is sent for this tab.
  void SendAnalytics() {}

  // Locked while at level 0 with fewer tokens than the first level needs; a mentor without levels
  // never is.
  static bool IsMentorLocked(const DataMentorState& mentorState, const DataMentor& dataMentor);

  const std::vector<Ref<MentorItem>>& Cards() const { return cards; }
  bool IsActive() const { return isActive; }

 private:
  void CreateMentors(const PlayerIdentity& identity);
  void SetupMentorPowerSlider(const PlayerIdentity& identity);
  // The card templates (the layout file): an unlocked and a locked mentor's card in the grid.
  Ref<MentorItem> CreateMentorCard(const DataMentor& mentor);
  Ref<MentorItem> CreateLockedMentorCard(const DataMentor& mentor);
  Task task_ScrollToTop();

  Ref<Object> mentorItemGrid;
  Ref<ui::ScrollView> scroll;
  Ref<Object> refreshHolder;  // carries the identity subscription while the tab is open
  std::vector<DataMentor> allMentors;
  std::vector<Ref<MentorItem>> cards;
  TaskHandle scrollToTop;
  bool areMentorsCreated = false;
  bool isActive = false;
};

}  // namespace dravik
