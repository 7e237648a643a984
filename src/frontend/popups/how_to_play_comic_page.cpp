#include "frontend/popups/how_to_play_comic_page.h"

#include "engine/ui/layout.h"
#include "engine/ui/theme.h"

namespace dravik {

void HowToPlayComicPage::OnShow(const std::string& extraParam) {
  ui::EnsureLayout();
  // The canvas is unscaled, so its size is the screen's in pixels. A phone narrower than the comic
  // scales it by the width instead, so that nothing is cut off.
  Vec2 screen = Owner().Get<ui::Rect>()->Size();
  auto comic = comicTransform->Get<ui::Rect>();
  float scale = screen.y / REFERENCE_HEIGHT;
  float width = comic->Size().x + 2 * MARGIN;
  if (width * scale > screen.x) scale = screen.x / width;
  // The menu header's strip stays clear: on a short screen (landscape) the comic shrinks to the space
  // under it, and it is centred in that space.
  float header = theme::HEADER_HEIGHT * ui::ExpandScale(screen, {1080, 1920});
  float height = comic->Size().y + 2 * MARGIN;
  if (height * scale > screen.y - header) scale = std::max(screen.y - header, 1.0f) / height;
  comic->SetAnchoredPosition({0, -header / 2});
  comicTransform->SetLocalScale(Vec3(scale));
  Page::OnShow(extraParam);
}

void HowToPlayComicPage::OnHide() {
  Page::OnHide();
  if (onClose) onClose();
}

}  // namespace dravik
