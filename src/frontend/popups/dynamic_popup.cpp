#include "frontend/popups/dynamic_popup.h"

#include <algorithm>

#include "data/messages/dynamic_text.h"
#include "engine/ui/layout.h"
#include "toolbox/ext/transform_extension.h"
#include "toolbox/ui/canvas_group_extension.h"

namespace dravik {

void DynamicPopup::Initialize(const DataDynamicPopup& data) {
  if (!textRoot) return;
  TransformExtension::Ext_ClearChildren(textRoot->Owner());
  CanvasGroupExtension::Ext_SetVisiblity(*textRoot, false);
  // An empty address reports failure at once, so such texts show straight away.
  if (image) image->DownloadImage(data.imageUrl, STORAGE_TAG, Bind(&DynamicPopup::OnImageLoaded));
  for (auto& text : data.texts) GenerateText(ui::Node(textRoot->OwnerRef()), text);
}

void DynamicPopup::OnShow(const std::string& extraParam) {
  ui::EnsureLayout();
  // The picture takes the room under the menu header's strip, which stays drawn above the pages.
  constexpr float HEADER = 176, MARGIN = 32;
  Vec2 room = Owner().Get<ui::Rect>()->Size() - Vec2(2 * MARGIN, HEADER + 2 * MARGIN);
  float scale = std::min({1.0f, room.x / PICTURE_WIDTH, room.y / PICTURE_HEIGHT});
  if (frame && scale > 0) {
    frame->SetLocalScale(Vec3(scale));
    frame->Get<ui::Rect>()->SetAnchoredPosition({0, -HEADER / 2});
  }
  Page::OnShow(extraParam);
}

void DynamicPopup::OnImageLoaded(bool) {
  if (textRoot) CanvasGroupExtension::Ext_SetVisiblity(*textRoot, true);
}

}  // namespace dravik
