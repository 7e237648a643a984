// The skin-tone picker of driver creation and the gear tab: one round swatch per offered colour, the
// chosen one highlighted (and not pressable again), and a preview of the chosen colour.
//
//   skinTones->Initialize(colors, current, Bind(&Page::OnSkinToneSelected));
#pragma once

#include <functional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/callback.h"
#include "engine/core/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"

namespace dravik {

// One swatch.
class IdentityWidgetItem : public Component {
 public:
  Ref<ui::Image> imageMain, imageHighlight;
  Ref<ui::Button> button;

  // A round swatch of the theme, `size` across, ringed in the accent while it is the chosen one.
  static Ref<IdentityWidgetItem> MakeRound(ui::Node parent, float size);

  void SetHighlighted(bool value);
  bool Highlighted() const { return highlighted; }
  void Initialize(Color color, Callback<> onClick);

 private:
  bool highlighted = false;
};

class SkinToneWidget : public Component {
 public:
  static constexpr const char* ANIM_TOGGLE = "Toggle";
  // Colours closer than this (squared distance of their RGBA vectors) are the same colour.
  static constexpr float SAME_COLOR = 9.99999944e-11f;

  Ref<ui::Image> imageSelectedColor;
  // The swatch template: makes one swatch under the parent.
  std::function<Ref<IdentityWidgetItem>(ui::Node parent)> makeWidgetItem;
  Ref<Object> itemParent;  // where the swatches go
  Ref<Animator> animator;                    // optional

  // The swatches of the colours in order; the last one equal to `chosen` starts highlighted (the first
  // when none is).
  void Initialize(const std::vector<Color>& colors, Color chosen, Callback<Color> onColorSelect);
  bool Initialized() const { return initialized; }
  Color ActiveColor() const { return colors.empty() ? Color::White() : colors[static_cast<size_t>(activeIndex)]; }
  int ActiveIndex() const { return activeIndex; }
  const std::vector<Ref<IdentityWidgetItem>>& Widgets() const { return widgets; }

  void RefreshSelection();
  void OnClick_Select(int index);
  void OnClick_Open();
  void OnClick_Close();

 private:
  std::vector<Ref<IdentityWidgetItem>> widgets;
  std::vector<Color> colors;
  int activeIndex = 0;
  Callback<Color> onColorSelect;
  bool initialized = false;
};

}  // namespace dravik
