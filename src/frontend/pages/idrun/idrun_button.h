// What a sign-in button shows of the identity service: "sign in" while the player is not signed in,
// and as whom they are signed in once they are. It refreshes itself each time it is enabled, and when
// a sign-in completes while it shows (the page beneath the sign-in page stays open); the button it
// decorates carries the action.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace dravik {

class IdrunButton : public Component {
 public:
  Ref<Object> layoutLogin, layoutLogout;
  Ref<ui::Text> idrunUserName;

  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
  void OnClick() {}
};

}  // namespace dravik
