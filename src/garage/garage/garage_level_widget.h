// The garage's level and the points collected toward the next one, as a bar with "points/required";
// at the last level a full bar and the maxed text. A tap opens the garage level page.
//
//   auto widget = GarageLevelWidget::Create(column, "GarageLevel");
//   widget->SetContent(identity);
#pragma once

#include "data/player/player_identity.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class GarageLevelWidget : public Component {
 public:
  Ref<TextLocalized> levelText;
  Ref<ui::Image> tokenSlider;  // its fill amount is the progress
  Ref<ui::Text> tokenSliderText;
  Ref<TextLocalized> rankMaxedText;

  // A card with the level, the bar and its numbers; `tappable` makes it the garage level page's button.
  static ui::Placed<GarageLevelWidget> Create(ui::Node parent, std::string name, bool tappable = true);

  // Nothing before the game data has loaded.
  void SetContent(const PlayerIdentity& identity);
  // The stored (zero-based) level last shown.
  int32_t GetCurrentLevel() const { return level; }
  // Whether SetContent has filled the widget since it was made.
  bool HasContent() const { return filled; }
  void OnClick_OpenGarageLevelPage();

 private:
  int32_t level = 0;
  bool filled = false;
};

}  // namespace dravik
