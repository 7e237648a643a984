#include "frontend/popups/how_to_play_comic_page.h"

#include "engine/ui/layout.h"

namespace dravik {

void HowToPlayComicPage::OnShow(const std::string& extraParam) {
  ui::EnsureLayout();
  // The canvas is unscaled, so its size is the screen's in pixels. A phone narrower than the comic
  // scales it by the width instead, so that nothing is cut off.
  Vec2 screen = Owner().Get<ui::Rect>()->Size();
  float scale = screen.y / REFERENCE_HEIGHT;
  float width = comicTransform->Get<ui::Rect>()->Size().x + 2 * MARGIN;
  if (width * scale > screen.x) scale = screen.x / width;
  comicTransform->SetLocalScale(Vec3(scale));
  Page::OnShow(extraParam);
}

void HowToPlayComicPage::OnHide() {
  Page::OnHide();
  if (onClose) onClose();
}

}  // namespace dravik
