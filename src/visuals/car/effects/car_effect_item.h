// The floating signed number shown over a car when an event changes one of its values: "+3" in white,
// "-2" in red. Its pop animation ends by switching the item off.
#pragma once

#include "engine/core/object.h"

namespace dravik {

class TextMesh;

class CarEffectItem : public Component {
 public:
  Ref<TextMesh> effectValue;
  static constexpr float POP_SECONDS = 1.2f;

  void Set(int value);
  // The end of the pop animation.
  void onAnim_End() { Owner().SetActive(false); }
  void Update() override;

 private:
  float age = 0;
};

}  // namespace dravik
