// The showcase's dialog: a list of tracks to pick from, a name field, a button that kicks the ball,
// and a status line that tells what happened. It moves to the bottom of a portrait screen and to the
// right of a landscape one.
#pragma once

#include <vector>

#include "devtools/showcase/showcase_world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"

namespace dravik::devtools {

class ShowcaseDialog : public Component {
 public:
  Ref<RollingBall> ball;
  Ref<MoreBalls> moreBalls;

  // Builds the dialog under a root canvas (showcase_dialog_layout.cpp).
  void Build(ui::Node root);
  void Start() override;
  void Update() override;

 private:
  void OnClick_Row(int index);
  void OnClick_Kick();
  void OnNameChanged(const std::string& name);
  void OnBack();
  void PlaceForScreen(bool landscape);

  ui::Node card;
  ui::Placed<ui::ScrollView> list;
  std::vector<Ref<Object>> rowChecks;
  Ref<ui::InputField> nameField;
  Ref<ui::Text> status;
  int selected = -1;
  int kicks = 0;
  int placedFor = -1;  // 0 portrait, 1 landscape
};

}  // namespace dravik::devtools
