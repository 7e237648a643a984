// One button of the main menu's tab bar: it opens its tab, and grows, lifts and lights up while its
// tab is the current one (and shrinks back when another is chosen).
#pragma once

#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "frontend/buttons/ui_button_data.h"

namespace dravik {

class MainTabButton : public Component {
 public:
  std::string pageId;
  float activeWidth = 0, passiveWidth = 0;
  std::vector<Ref<ui::Graphic>> activeImages, passiveImages;
  std::vector<Ref<Object>> scaledTransforms;
  Curve animationCurve = Curve::EaseInOut(0, 0, 1, 1);
  Ref<ui::LayoutElement> layoutElement;
  Ref<ui::Text> text;
  Color activeTextColor = Color::White(), passiveTextColor = Color::White();
  float activeScale = 1.3f;
  float passiveScale = 1;
  Vec2 activeOffset{0, 10};
  Vec2 passiveOffset{0, 0};
  float activationDuration = 0.1f;

  const std::string& PageId() const { return pageId; }
  Ref<UIButtonData> ButtonData();
  bool Highlighted() const { return highlighted; }
  void SetSelected(bool value) { ActivateButton(value, activationDuration); }
  void ActivateButton(bool activate, float time);
  void OnClick();

 private:
  Task task_ActivateAnimation(bool activate, float time);
  void Place(float scale, Vec2 offset, float width);
  bool highlighted = false;
  Ref<UIButtonData> buttonData;
};

}  // namespace dravik
