/*
 * Builds the message popup's widgets and keeps the references that Initialize and ShowPage fill
 * later. No message is read here: texts, picture and reward cards get their content when a page is
 * shown, and the dots when the message is initialized. The arrows call back into the page, which
 * checks the range itself.
 */
#include "engine/ui/theme.h"
#include "frontend/pages/messages/messages_page.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/popup_layout.h"
#include "frontend/widgets/loading_spinner.h"

namespace dravik {

void MessagesPage::Build(ui::Node content) {
  using namespace theme;
  auto card = Dialog(content, "");
  // The heading is found by its path inside the shared dialog, so this depends on the node names
  // Dialog gives it.
  textTitle = popup_layout::Localized(card.Obj()->Find("Title/Heading"));

  // The picture, fitted to the card's width; a busy sign while it comes.
  auto picture = card.Child("Picture");
  picture.FullWidth(420);
  auto raw = picture.Add<ui::RawImage>("Raw").Free().Anchor(ui::Align::Center).Size(840, 420);
  // Pictures from the game's own assets come as sprites, fitted inside the same frame.
  auto sprite = picture.Add<ui::Image>("Sprite").Free().Anchor(ui::Align::Center).Size(840, 420);
  // The sprite is display only and takes no pointer hits.
  sprite->SetRaycastTarget(false);
  auto busy = LoadingSpinner(picture, "Busy", 20);
  // The component sits on the frame, not on one of the images, so when ShowPage deactivates its
  // owner the raw image, sprite and spinner disappear together.
  webImage = picture.With<WebImage>();
  webImage->rawTarget = raw;
  webImage->simpleTarget = sprite;
  webImage->processing = busy.Obj();
  webImage->conformToWidth = true;

  textContent = popup_layout::Localized(Body(card, "Content", ""));

  auto rewardRow = card.Row("Rewards", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  rootRewards = rewardRow.Obj();
  // Kept as a factory because the number of cards differs by page: ShowPage calls it once per
  // reward and destroys the cards at the next page change.
  proto_RewardItem = [](ui::Node parent) { return resource_layout::RewardCard(parent, "Reward"); };

  // Page dots between two arrows, for messages of several pages.
  auto pager = card.Row("Pager", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  auto prev = IconButton(pager, "Prev", Icon::Back, Bind(&MessagesPage::OnClick_PrevPage));
  auto dots = pager.Row("Dots", {.gap = 14, .align = ui::Align::Center, .stretch = false});
  auto next = IconButton(pager, "Next", Icon::Play, Bind(&MessagesPage::OnClick_NextPage));
  // Placed on the pager row, so hiding the indicator's owner for a single-page message hides the
  // arrows along with the dots.
  pageIndicator = pager.With<DotPageIndicator>();
  pageIndicator->dotRow = dots.Obj();
  pageIndicator->colorDotActive = palette::ACCENT;
  pageIndicator->colorDotInactive = palette::TEXT.WithAlpha(0.3f);
  pageIndicator->proto_Dot = [](Ref<Object> parent) {
    auto dot = ui::Node(parent).Panel("Dot", palette::TEXT, RoundedSprite(12));
    dot.Size(24, 24);
    return dot.Obj()->Get<ui::Image>();
  };
  pageIndicator->arrowLeft = prev->Owner().Get<ui::Graphic>();
  pageIndicator->arrowRight = next->Owner().Get<ui::Graphic>();
  pageIndicator->buttonLeft = prev->Owner().Add<UIButtonData>();
  pageIndicator->buttonRight = next->Owner().Add<UIButtonData>();

  // Closes this page by reference; without a page manager the button does nothing.
  auto close = PrimaryButton(card, "Close", "GENERAL_CLOSE", Bind([this] {
    if (PageManager::HasInstance()) PageManager::Instance()->ClosePage(*this);
  }));
  popup_layout::Localized(close->Owner().Find("Label"))->SetTag("GENERAL_CLOSE");
}

}  // namespace dravik
