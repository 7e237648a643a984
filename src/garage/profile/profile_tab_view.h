// The body of one of the profile page's tabs. The page tells it when its tab opens and when it is
// left (or the page hides); the gear tab sends its waiting changes then.
#pragma once

#include "frontend/ui/canvas_behavior.h"

namespace dravik {

class ProfileTabView : public CanvasBehavior {
 public:
  virtual void OnShow() {}
  virtual void OnClose() {}
};

}  // namespace dravik
