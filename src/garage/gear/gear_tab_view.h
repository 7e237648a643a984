// The driver's gear tab of the profile: clothing, gender and skin tone, seen on the driver at once and
// sent when the tab closes.
#pragma once

#include <vector>

#include "engine/ui/node.h"
#include "garage/profile/profile_tab_view.h"

namespace dravik {

class GearTabView : public ProfileTabView {
 public:
  // Builds the tab's body under `body`.
  static Ref<GearTabView> Create(ui::Node body);

  void OnShow() override;
  void OnClose() override;

  // The 3D driver preview; the profile page keeps these active only while the gear tab is open.
  std::vector<Ref<Object>> previewObjects;
};

}  // namespace dravik
