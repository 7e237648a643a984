// The mentors tab of the profile: every mentor with its level and the total power the mentors give.
#pragma once

#include "engine/ui/node.h"
#include "garage/profile/profile_tab_view.h"

namespace dravik {

class MentorsTabView : public ProfileTabView {
 public:
  // Builds the tab's body under `body`.
  static Ref<MentorsTabView> Create(ui::Node body);

  void OnShow() override;
  void OnClose() override;
};

}  // namespace dravik
