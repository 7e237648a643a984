// A segmented nitro meter: each section is a bar of its own height with a solid fill (what the tank
// holds), a transparent fill (what is on its way) and a glow that pulses once the section is full.
// NitroMeter holds the colours and sections of such a meter; the race HUD shows the simple meter.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "frontend/ui/canvas_behavior.h"
#include "toolbox/math/smooth_float.h"

namespace dravik {

class CarLogic;

class NitroMeterSection : public Component {
 public:
  static constexpr float NITRO_TO_HEIGHT = 160;  // canvas units per unit of nitro

  Ref<ui::Image> nitroBase, nitroFill, nitroFillTransparent, nitroGlow, nitroBorder;

  // A section under the parent: its base with the two fills, the glow and the border over it.
  static Ref<NitroMeterSection> Create(ui::Node parent, std::string name);

  void Initialize(float sectionNitro);
  void UpdateFill(float fullFill, float transparentFill, Color fullColor, Color transparentColor);
  void Update() override;

  float FillHeight() const { return fillHeight; }
  float GlowSince() const { return alphaTimestamp; }  // game time the glow came on; -1 while off
  bool Glowing() const { return alphaTimestamp >= 0; }

 private:
  Ref<ui::Rect> transRect;
  float fillHeight = 0;
  float alphaTimestamp = -1;
};

class NitroMeter : public CanvasBehavior {
 public:
  Ref<NitroMeterSection> sectionPrototype;
  Color nitroColor = Color::Rgb(0x35c8ff), nitroColorPartial = Color::Rgb(0x6f7f96),
        nitroGainColor = Color::Rgb(0x9ae8ff), nitroUseColor = Color::Rgb(0xff7a1a);
  Color doubleNitroUseColor{1, 0, 1, 1};
  Ref<CarLogic> targetLogic;
  std::optional<SmoothFloat> nitroFill;
  std::vector<Ref<NitroMeterSection>> sections;
};

}  // namespace dravik
