/*
 * Lays out the level-up page and defines the animations it plays. Build places a dimmed shade, the
 * rays and a card over one another, then puts the animator on their common parent. MakeController
 * supplies three states: the opening leads to a looping idle, and the "Close" trigger leads from
 * either of them to the closing clip.
 */
#include "engine/animation/animation_clip.h"
#include "engine/ui/theme.h"
#include "garage/garage/garage_levelup_page.h"
#include "garage/garage/garage_widgets.h"
#include "toolbox/text/colors.h"

namespace dravik {

std::shared_ptr<const AnimatorController> GarageLevelupPage::MakeController() {
  // The card springs in under turning rays, rests, and shrinks away on close.
  auto open = std::make_shared<AnimationClip>(std::string(LEVEL_UP_ANIMATION), 0.9f);
  // The card overshoots and settles: from 0.4 of its size to 1.08 at 0.35 s, back to 0.98 at 0.55
  // s and to full size at 0.7 s. The clip lasts 0.9 s, so the card rests for the final 0.2 s.
  Curve pop({{0, 0.4f}, {0.35f, 1.08f}, {0.55f, 0.98f}, {0.7f, 1}});
  open->Track("Card", Channel::ScaleX, pop).Track("Card", Channel::ScaleY, pop);
  open->Scale("Rays", {0.2f, 0.2f, 1}, {1, 1, 1}, 0, 0.6f);
  // The turn ends at 0 degrees just as the clip does, and the idle turn starts from 0, so the rays
  // don't jump between the two.
  open->Track("Rays", Channel::RotationZ, Curve({{0, -40}, {0.9f, 0}}));
  auto idle = std::make_shared<AnimationClip>("Idle", 4);
  idle->Track("Rays", Channel::RotationZ, Curve({{0, 0}, {4, 30}}));
  auto close = std::make_shared<AnimationClip>(std::string(CLOSE_ANIMATION), 0.25f);
  close->Scale("Card", {1, 1, 1}, {0.6f, 0.6f, 1}, 0, 0.25f);
  close->Scale("Rays", {1, 1, 1}, {0, 0, 1}, 0, 0.25f);
  auto c = std::make_shared<AnimatorController>();
  c->Trigger("Close");
  c->State(std::string(LEVEL_UP_ANIMATION), open);
  c->State("Idle", idle).Loop();
  c->State(std::string(CLOSE_ANIMATION), close);
  c->Transition(LEVEL_UP_ANIMATION, "Idle").ExitTime(1);
  // Both states need a way to the closing clip: a close request may come while the opening clip is
  // still the current state or after idle has taken over.
  c->Transition(LEVEL_UP_ANIMATION, CLOSE_ANIMATION).When("Close");
  c->Transition("Idle", CLOSE_ANIMATION).When("Close");
  return c;
}

void GarageLevelupPage::Build(ui::Node content) {
  using namespace theme;
  // A tap anywhere closes (or first hurries the opening).
  auto shade = content.Panel("Shade", palette::DIMMER);
  shade.Fill();
  auto tap = shade.With<ui::Button>();
  tap->useColors = false;
  tap->pressScale = 1;
  *tap->onClick += Bind(&GarageLevelupPage::OnClick_Close);

  auto rays = content.Child("Rays");
  rays.Free().Anchor(ui::Align::Center).At(0, 180).Size(900, 900);
  auto spokes = rays.Panel("Glow", Colors::token_garage.WithAlpha(0.16f), RoundedSprite(450));
  spokes.Fill();
  // The glow lies over the shade, so it must let taps through for them to reach the shade's
  // button.
  spokes.Obj()->Get<ui::Image>()->SetRaycastTarget(false);

  auto card = Card(content, "Card", palette::PANEL);
  card.Free().Anchor(ui::Align::Center).Size(860, 760);
  auto column = card.Column("Column", {.gap = GAP, .padding = ui::Padding::All(MARGIN), .align = ui::Align::Top});
  column.Free().Fill();
  auto title = Heading(column, "Title", "MENU_GARAGE_LEVELUP_TITLE");
  title->SetAlign(HAlign::Center);
  title.Size(-1, 110);
  auto badge = column.Panel("Badge", Colors::token_garage, RoundedSprite(90));
  badge.Size(-1, 180);
  auto icon = IconLabel(badge, "Icon", Icon::Settings, 130, palette::BACKGROUND);
  icon.Free().Fill();
  // Not tappable here, so the widget gets neither the button to the level page nor an attention
  // marker.
  levelWidget = GarageLevelWidget::Create(column, "Level", false).Size(-1, 170);
  auto text = Body(column, "Text", "MENU_GARAGE_LEVELUP_TEXT");
  text->SetAlign(HAlign::Center);
  text.Size(-1, 90);
  PrimaryButton(column, "Continue", "GENERAL_CONTINUE", Bind(&GarageLevelupPage::OnClick_Close)).Size(-1, BUTTON_HEIGHT);

  // The clips address their targets by the names "Card" and "Rays", both children of this node;
  // renaming either one means changing the tracks as well.
  animator = content.With<Animator>();
  animator->SetUnscaledTime(true);
  animator->SetController(MakeController());
}

}  // namespace dravik
