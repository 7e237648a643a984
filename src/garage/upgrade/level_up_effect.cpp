/*
 * Builds a burst of three overlaid parts under one canvas group and drives them with a single clip
 * that all instances share. Create leaves the group at alpha 0 with its animator off; Play sets
 * the text, switches the animator on and restarts the clip, and Stop undoes that. The clip reaches
 * its parts by the node names "Halo", "Flash" and "Gain", so those names must match in
 * MakeController and Create.
 */
#include "garage/upgrade/level_up_effect.h"

#include "engine/animation/animation_clip.h"
#include "engine/ui/theme.h"

namespace dravik {

std::shared_ptr<const AnimatorController> LevelUpEffect::MakeController() {
  static const auto made = [] {
    auto burst = std::make_shared<AnimationClip>(STATE, 0.7f);
    // The last key is alpha 0 at 0.7 s, the clip's full length, so a burst that runs out is hidden
    // without a call to Stop.
    burst->Property("", "CanvasGroup", "alpha", Curve({{0, 0}, {0.06f, 1}, {0.35f, 0.9f}, {0.7f, 0}}));
    Curve swell({{0, 0.96f}, {0.7f, 1.12f}});
    burst->Track("Halo", Channel::ScaleX, swell).Track("Halo", Channel::ScaleY, swell);
    Curve pop({{0, 1}, {0.1f, 1.03f}, {0.3f, 1}});
    burst->Track("Flash", Channel::ScaleX, pop).Track("Flash", Channel::ScaleY, pop);
    burst->Track("Gain", Channel::PositionY, Curve({{0, 0}, {0.7f, 70}}));
    auto c = std::make_shared<AnimatorController>();
    c->State("Idle");
    c->State(STATE, burst);
    // Leaving STATE at the clip's end is what turns Playing false by itself, as the animator stays
    // enabled until Stop.
    c->Transition(STATE, "Idle").ExitTime(1);
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return made;
}

Ref<LevelUpEffect> LevelUpEffect::Create(ui::Node parent, std::string name, Color color) {
  using namespace theme;
  auto node = parent.Child(std::move(name));
  node.Free().Fill();
  auto effect = node.With<LevelUpEffect>();
  effect->group = node.With<ui::CanvasGroup>();
  effect->group->alpha = 0;
  effect->group->blocksRaycasts = false;
  effect->group->interactable = false;
  auto halo = node.Panel("Halo", color.WithAlpha(0.25f), RoundedSprite(RADIUS + 8));
  halo.Free().Fill(-10);
  auto flash = node.Panel("Flash", color.WithAlpha(0.35f), RoundedSprite(RADIUS));
  flash.Free().Fill();
  for (auto& part : {halo, flash}) part.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  effect->gainText = node.Literal("Gain", "", Sized(HeadingStyle(), 64, palette::TEXT, HAlign::Center)).Free().Fill();
  effect->gainText->SetRaycastTarget(false);
  effect->animator = node.With<Animator>(MakeController());
  effect->animator->SetEnabled(false);
  return effect;
}

void LevelUpEffect::Play(const std::string& gain) {
  if (gainText) gainText->SetText(gain);
  if (!animator) return;
  animator->SetEnabled(true);
  animator->Play(STATE, 0);
}

void LevelUpEffect::Stop() {
  if (animator) animator->SetEnabled(false);
  // With its animator off the group would keep whatever alpha the clip had reached, so it is
  // cleared by hand.
  if (group) group->alpha = 0;
}

bool LevelUpEffect::Playing() const { return animator && animator->Enabled() && animator->IsInState(STATE); }

}  // namespace dravik
