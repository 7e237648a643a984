// A popup the server defines: one picture (an asset address or a web address) with localised texts laid
// over it at the server's places. The texts stay hidden until the picture has come or failed, so they
// are never seen without the picture they were laid out on. Opened by the markers' promo task.
//
//   if (auto popup = PageManager::Require().Push<DynamicPopup>(PageIds::Overlay::DYNAMIC_POPUP))
//     popup->Initialize(event.uiDefinition.promoPopup.value());
#pragma once

#include "data/messages/player_messages.h"
#include "engine/ui/canvas.h"
#include "frontend/pages/page.h"
#include "frontend/widgets/web_image.h"

namespace dravik {

class DynamicPopup : public Page {
 public:
  static constexpr const char* STORAGE_TAG = "DynamicPopup";  // where downloaded pictures are kept

  static constexpr float PICTURE_WIDTH = 900, PICTURE_HEIGHT = 1200;  // the server's layout units

  void Initialize(const DataDynamicPopup& data);
  // Scales the picture down where the window is smaller than it (a landscape window).
  void OnShow(const std::string& extraParam) override;
  void OnClick_Close() { PopSelf(); }

  Ref<WebImage> Image() const { return image; }
  Ref<ui::CanvasGroup> TextRoot() const { return textRoot; }

 protected:
  void Build(ui::Node content) override;

 private:
  void OnImageLoaded(bool ok);

  Ref<Object> frame;
  Ref<WebImage> image;
  Ref<ui::CanvasGroup> textRoot;
};

}  // namespace dravik
