// The how-to-play comic: a few panels that show the controls, and a close button. Its canvas is in
// screen pixels and the comic is scaled with the screen's height (1500 pixels is scale 1), so it keeps
// its proportions on every phone; on a phone too narrow for that, the width decides.
#pragma once

#include <functional>

#include "frontend/pages/page.h"

namespace dravik {

class HowToPlayComicPage : public Page {
 public:
  static constexpr float REFERENCE_HEIGHT = 1500;  // pixels of screen height at scale 1
  static constexpr float MARGIN = 24;              // pixels at scale 1 kept free left and right

  // Runs when the page hides; kept until set again.
  void Initialize(std::function<void()> onClose) { this->onClose = std::move(onClose); }
  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void OnClick_Close() { PopSelf(); }
  Ref<Object> Comic() const { return comicTransform; }

 protected:
  void Build(ui::Node content) override;

 private:
  Ref<Object> comicTransform;
  std::function<void()> onClose;
};

}  // namespace dravik
