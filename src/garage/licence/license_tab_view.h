// The racing licence tab of the profile: the licence levels, their missions, claims and go-to buttons.
#pragma once

#include "data/player/progress_states.h"
#include "data/static/license.h"
#include "engine/ui/node.h"
#include "garage/profile/profile_tab_view.h"

namespace dravik {

class LicenseTabView : public ProfileTabView {
 public:
  // Builds the tab's body under `body`.
  static Ref<LicenseTabView> Create(ui::Node body);

  void Initialize(const DataLicense& license);
  void RefreshState(const DataLicenseState& state);
  void OnShow() override;
};

}  // namespace dravik
