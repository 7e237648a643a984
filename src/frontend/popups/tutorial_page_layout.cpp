/*
 * Builds the tutorial card and fills the references that the paging code works on. No dots are
 * made here: proto_Dot is left as a factory that Initialize calls once per page, with dotRoot as
 * the parent.
 */
#include "engine/ui/theme.h"
#include "frontend/popups/popup_layout.h"
#include "frontend/popups/tutorial_page.h"
#include "frontend/widgets/loading_spinner.h"

namespace dravik {

void TutorialPage::Build(ui::Node content) {
  using namespace theme;
  auto card = Dialog(content, "");
  textTitle = popup_layout::Localized(card.Obj()->Find("Title/Heading"));

  auto picture = card.Child("Picture");
  picture.FullWidth(560);
  picture.Panel("Frame", palette::RAISED, RoundedSprite()).Fill();
  image = picture.Add<ui::Image>("Image").Fill(12);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  // Invisible until RefreshImage finds a sprite for the current page and raises the alpha to 1.
  image->SetAlpha(0);
  auto busy = LoadingSpinner(picture, "Spinner", 24);
  spinner = busy.Obj();
  spinner->SetActive(false);

  textDescription = popup_layout::Localized(Body(card, "Description", ""));

  auto dotsRow = card.Row("Dots", {.gap = 14, .align = ui::Align::Center, .stretch = false});
  dotRoot = dotsRow.Obj();
  // Captures nothing, so it can still be called long after Build has returned.
  proto_Dot = [](ui::Node parent) {
    auto dot = parent.Panel("Dot", Color::White(), RoundedSprite(12));
    dot.Size(24, 24);
    return dot.Obj()->Get<ui::Image>();
  };

  auto buttons = popup_layout::ButtonRow(card);
  buttonPrev = QuietButton(buttons, "Prev", "GENERAL_BACK", Bind(&TutorialPage::OnClick_Prev));
  buttonNext = PrimaryButton(buttons, "Next", "GENERAL_NEXT", Bind(&TutorialPage::OnClick_Next));
}

}  // namespace dravik
