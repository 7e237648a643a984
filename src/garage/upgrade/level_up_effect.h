// The burst over a panel when a level is bought or a part installed: the panel flashes, a halo swells
// out of it and the gain rises and fades. Hidden (alpha 0, its animator off) until played, and again
// once stopped; it takes no touches.
//
//   auto effect = LevelUpEffect::Create(card, "LevelUp", palette::GOOD);
//   effect->Play("+9");
#pragma once

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"

namespace dravik {

class LevelUpEffect : public Component {
 public:
  static constexpr const char* STATE = "LevelUp";

  // Over the whole of its parent.
  static Ref<LevelUpEffect> Create(ui::Node parent, std::string name, Color color);

  // From its start, also while it plays; `gain` is the rising text (none when empty).
  void Play(const std::string& gain = {});
  void Stop();
  bool Playing() const;

 private:
  static std::shared_ptr<const AnimatorController> MakeController();

  Ref<Animator> animator;
  Ref<ui::CanvasGroup> group;
  Ref<ui::Text> gainText;
};

}  // namespace dravik
