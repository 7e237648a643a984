/*
 * Formats the signed value and drives a scale pop from an age that Set rewinds to zero, so a new
 * value restarts the pop.
 */
#include "visuals/car/effects/car_effect_item.h"

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/text/text_mesh.h"

namespace dravik {

void CarEffectItem::Set(int value) {
  age = 0;
  if (!effectValue) return;
  effectValue->SetText(fmt::format("{}{}", value > 0 ? "+" : "", value));
  effectValue->style.color = value >= 0 ? Color::White() : Color{1, 0, 0, 1};
  effectValue->Changed();
}

// The pop: a quick swell, a slow rise, and off.
void CarEffectItem::Update() {
  age += Time::Delta();
  float t = age / POP_SECONDS;
  // Swells from 0.6 to nearly 1.08 during the first 0.18 seconds, then holds 1.0.
  float scale = t < 0.15f ? 0.6f + 0.4f * (t / 0.15f) * 1.2f : 1.0f;
  Owner().SetLocalScale(Vec3(scale));
  if (t >= 1) onAnim_End();
}

}  // namespace dravik
