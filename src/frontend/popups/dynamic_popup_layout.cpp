#include "engine/ui/theme.h"
#include "frontend/popups/dynamic_popup.h"
#include "frontend/widgets/loading_spinner.h"

namespace dravik {

void DynamicPopup::Build(ui::Node content) {
  using namespace theme;
  content.Panel("Dimmer", palette::DIMMER).Fill();
  auto card = Card(content, "Frame", palette::PANEL);
  card.Free().Anchor(ui::Align::Center).Size(PICTURE_WIDTH, PICTURE_HEIGHT);
  frame = card.Obj();

  // A web picture comes as a texture, one of the game's own as a sprite; both fill the frame.
  auto raw = card.Add<ui::RawImage>("Raw").Fill();
  raw->SetRaycastTarget(false);
  auto sprite = card.Add<ui::Image>("Sprite").Fill();
  sprite->SetRaycastTarget(false);
  auto busy = LoadingSpinner(card, "Busy", 24);
  image = card.With<WebImage>();
  image->rawTarget = raw;
  image->simpleTarget = sprite;
  image->processing = busy.Obj();

  auto texts = card.Child("Texts");
  texts.Fill();
  textRoot = texts.With<ui::CanvasGroup>();

  IconButton(card, "Close", Icon::Close, Bind(&DynamicPopup::OnClick_Close))
      .Free()
      .Anchor(ui::Align::TopRight)
      .At(-24, -24);
}

}  // namespace dravik
