// A button that marks itself selected, for a choice among a few (the orientation page). It never
// deselects itself: its owner deselects the others from the select action.
#pragma once

#include <functional>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace dravik {

class SelectableUIItem : public Component {
 public:
  Ref<ui::Button> button;
  Ref<ui::Graphic> selectionImage;      // shown while selected, optional
  Ref<ui::Graphic> selectionHighlight;  // shown while selected, optional

  bool Selected() const { return selected; }
  // Shows the selection; selecting runs the select action.
  void SetSelected(bool value);
  // Sets the state without the action, then keeps the action for later selections. The first call
  // also makes a click on the unselected item select it.
  void Initialize(bool isSelected, std::function<void()> selectCallback);
  void Deselect() { SetSelected(false); }

 private:
  std::function<void()> onSelect;
  bool selected = false;
  bool initialized = false;
};

}  // namespace dravik
