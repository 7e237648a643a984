// The development page of the pages scene: three buttons, one for each kind of dialog.
#pragma once

#include "frontend/pages/page.h"

namespace dravik::devtools {

class DevPage : public Page {
 public:
  void OnClick_Confirm();
  void OnClick_Input();
  void OnClick_Retry();

 protected:
  void Build(ui::Node content) override;
};

}  // namespace dravik::devtools
