// A stand-in host for the profile's mentors tab in the development pages scene: the tab's body on a
// full page, told when it opens and closes as the profile page will tell it.
#pragma once

#include "frontend/pages/page.h"
#include "garage/mentors/mentors_tab_view.h"

namespace dravik::devtools {

// The page has no id in the game; the scene gives it one.
inline constexpr const char* DEV_MENTORS_ID = "DEV_MENTORS";

class DevMentorsPage : public Page {
 public:
  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void OnClick_Close();

 protected:
  void Build(ui::Node content) override;

 private:
  Ref<MentorsTabView> tab;
};

}  // namespace dravik::devtools
