/*
 * Builds the objects of one stat tab and the animation that folds its gain and bar rows. Create
 * makes everything that does not depend on the car and leaves the bar row empty; SetMaxBarElements
 * fills that row from the car's caps once SetTabType has stored the car. The fold animation finds
 * its rows by object path, so the names given in Create and those in the clips have to change
 * together.
 */
#include "engine/animation/animation_clip.h"
#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "garage/upgrade/car_upgrade_tabs.h"
#include "garage/upgrade/upgrade_icons.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float FOLD_SECONDS = 0.25f;

// The tab's bar and gain rows: folded flat ("Shrink", the Tuning page, which shows neither) or grown to
// their height ("Expand", the Power page). A trigger for the look the tab has is used up.
std::shared_ptr<const AnimatorController> TabFoldController() {
  // Made on first use and shared by all tabs; each tab has its own Animator running it.
  static const auto made = [] {
    auto pose = [](std::string name, Curve scale, float length) {
      auto clip = std::make_shared<AnimationClip>(std::move(name), length);
      // Paths start at the tab's node, which holds the Animator: "Content" is the column made in
      // Create, "Gain" and "Bar" are its rows.
      clip->Track("Content/Gain", Channel::ScaleY, scale);
      clip->Track("Content/Bar", Channel::ScaleY, scale);
      return clip;
    };
    auto c = std::make_shared<AnimatorController>();
    c->Trigger("Shrink").Trigger("Expand");
    c->State("Shrunk", pose("Shrunk", Curve::Constant(0), 0.01f));
    // Scale runs from 0 at time 0 to 1 at FOLD_SECONDS, and Shrinking is its mirror, so each joins
    // the constant pose before and after it without a jump.
    c->State("Expanding", pose("Expanding", Curve::EaseInOut(0, 0, FOLD_SECONDS, 1), FOLD_SECONDS));
    c->State("Expanded", pose("Expanded", Curve::Constant(1), 0.01f));
    c->State("Shrinking", pose("Shrinking", Curve::EaseInOut(0, 1, FOLD_SECONDS, 0), FOLD_SECONDS));
    c->Transition("Shrunk", "Expanding").When("Expand");
    // CarUpgradeTab::SetLevel sets a trigger on every refresh. Without this transition and its
    // twin on Expanded, a repeated trigger would stay pending and fold or unfold the tab at a
    // later change.
    c->Transition("Shrunk", "Shrunk").When("Shrink");
    // The moving states leave only when their clip has finished; no trigger cuts them short.
    c->Transition("Expanding", "Expanded").ExitTime(1);
    c->Transition("Expanded", "Shrinking").When("Shrink");
    c->Transition("Expanded", "Expanded").When("Expand");
    c->Transition("Shrinking", "Shrunk").ExitTime(1);
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return made;
}

}  // namespace

Ref<CarUpgradeTab> CarUpgradeTab::Create(ui::Node row, StatId stat) {
  auto node = row.Child(std::string("Tab") + std::string(json::EnumToString(stat)));
  node.Flex(1);
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the tab's touch area
  auto tab = node.With<CarUpgradeTab>();
  auto plain = node.Panel("Background", palette::PANEL, RoundedSprite(22));
  plain.Free().Fill();
  auto lit = node.Panel("BackgroundHighlighted", palette::ACCENT, RoundedSprite(22));
  lit.Free().Fill();
  tab->backgroundDefault = plain.Obj();
  tab->backgroundHighlighted = lit.Obj();
  // Matches isHighlighted, which starts false; from then on Highlight switches the two backgrounds
  // in opposite directions.
  lit.Obj()->SetActive(false);
  tab->button = node.With<ui::Button>();
  // The button does no tinting of its own, since Highlight sets the colours of the tab's contents.
  tab->button->useColors = false;
  tab->button->pressScale = 0.94f;
  *tab->button->onClick += dravik::Bind(tab.Get(), &CarUpgradeTab::OnClick_Select);
  tab->buttonData = node.With<UIButtonData>();
  // All the tabs share this id; SetTabType later initializes the button data with the stat's name.
  tab->buttonData->buttonId = std::string(ButtonIds::Dynamic::UPGRADE_TYPE);
  tab->buttonData->isDynamic = true;
  tab->contentHighlightColor = palette::TEXT;
  tab->contentDisabledColor = palette::MUTED;

  auto column = node.Column("Content", {.gap = 6, .padding = ui::Padding::Sides(10, 12), .align = ui::Align::Top,
                                        .stretch = false});
  column.Free().Fill();
  auto head = column.Row("Head", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  head.Size(-1, 60);
  tab->iconText = IconLabel(head, "Icon", upgrade::StatIcon(stat), 44, palette::MUTED);
  tab->statValueText = head.Literal("Value", "0", Sized(HeadingStyle(), 46, palette::MUTED));
  tab->nameText = column.Text("Name", "", Sized(CaptionStyle(), 26, palette::MUTED)).Size(-1, 32);
  auto gain = column.Row("Gain", {.gap = 4, .align = ui::Align::Center, .stretch = false});
  gain.Size(-1, 40);
  auto arrow = IconLabel(gain, "Arrow", Icon::Play, 26, palette::GOOD);
  // The play icon is given a quarter turn to serve as the gain's arrow.
  arrow.Obj()->SetLocalEulerAngles({0, 0, 90});
  tab->upgradeArrow = arrow.Obj();
  tab->upgradeAmountText = gain.Literal("Amount", "", Sized(ButtonStyle(), 32, palette::GOOD));
  auto bar = column.Row("Bar", {.gap = 3, .align = ui::Align::Center, .stretch = false});
  bar.Size(-1, 26);
  tab->upgradeBarObject = bar.Obj();
  tab->animator = node.With<Animator>(TabFoldController());
  auto& b = tab->upgradeBar;
  // Only the alphas tell the levels apart: the bar takes black or white by the tab's highlight.
  b.upgradedColor = Color::White();
  // At level 3 with a cap of 5 the alphas read 1 for three elements, 0.3 for two and 0.08 beyond.
  // SetMaxBarElements also uses this colour, so it is set before any element is made.
  b.baseColor = Color::White().WithAlpha(0.3f);
  b.disabledColor = Color::White().WithAlpha(0.08f);
  b.highlightColor = palette::TEXT;
  return tab;
}

void CarUpgradeTab::SetMaxBarElements() {
  auto& caps = carData.stats.statUpgradeStepsAtRank;
  // Without caps the bar gets no elements; CarUpgradeTab::SetLevel then takes a cap of 0.
  if (caps.empty() || !upgradeBarObject) return;
  int32_t absoluteMax = caps.back();
  upgradeBarObject->DestroyChildren();
  // The three lists share one index per element, so they are emptied and refilled together;
  // SetPulse relies on that to match a glow with its animator.
  upgradeBar.images.clear();
  upgradeBar.animators.clear();
  upgradeBar.glows.clear();
  upgradeBar.absoluteMaxLevel = absoluteMax;
  ui::Node bar(upgradeBarObject);
  for (int i = 0; i < UpgradeBar::ELEMENTS; ++i) {
    auto element = bar.Panel(fmt::format("Element{}", i), upgradeBar.baseColor, RoundedSprite(4));
    element.Size(9, 24);
    auto glow = element.Panel("Glow", palette::TEXT.WithAlpha(0.5f), RoundedSprite(6));
    glow.Free().Fill(-4);
    glow.Obj()->SetActive(false);
    auto image = element.Obj()->Get<ui::Image>();
    image->SetRaycastTarget(false);
    glow.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
    // With a last cap of 11, elements 11 to 13 are switched off. Only the image is disabled, and
    // UpgradeBar::SetHighlighted checks exactly that before it lets an element pulse.
    if (i > absoluteMax - 1) image->SetEnabled(false);
    auto pulse = element.With<Animator>(UpgradeBar::PulseController());
    // Starts stopped, like its hidden glow, so nothing moves until SetHighlighted picks the next
    // level's element.
    pulse->SetEnabled(false);
    upgradeBar.images.push_back(image);
    upgradeBar.animators.push_back(pulse);
    upgradeBar.glows.push_back(glow.Obj());
  }
}

}  // namespace dravik
