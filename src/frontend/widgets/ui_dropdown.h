// A fold-out section: the button on its object toggles whether its content shows, and one of two
// images (open, closed) tells which. It starts closed unless opened before it was first shown.
#pragma once

#include <optional>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace dravik {

class UIDropdown : public Component {
 public:
  Ref<ui::Graphic> imageOpen, imageClosed;
  Ref<Object> content;

  bool IsOpen() const { return isOpen.value_or(false); }
  void SetOpen(bool open);
  void Toggle() { SetOpen(!IsOpen()); }

  void OnEnable() override;

 private:
  std::optional<bool> isOpen;
  bool wired = false;
};

}  // namespace dravik
