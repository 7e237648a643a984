// The race HUD's nitro meter, which is also the button that fires nitro: a lower bar that fills up to
// the activation limit, an upper bar for the tank above it, and a bottle that pulses while nitro can
// be fired. The bars follow the tank smoothly and are tinted by whether nitro is ready, partly there,
// being gained or being burnt.
#pragma once

#include "engine/core/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "frontend/ui/canvas_behavior.h"
#include "toolbox/math/smooth_float.h"

namespace dravik {

class CarLogic;

// What the two bars show for a smoothed tank amount.
struct NitroBars {
  float lower = 0;  // 0..1 of the activation limit
  float upper = 0;  // 0..1 of the capacity above the limit; 0 when there is none
  bool lowerFull = false;
};
NitroBars NitroBarsFor(float amount, float limit, float maxNitro);
// The meter's scale in portrait racing between the widest (aspect 0.75 and up) and the narrowest
// (0.45 and below) screens.
float NitroPortraitScale(float aspect, float wide, float narrow);

class NitroMeterSimple : public CanvasBehavior {
 public:
  static constexpr float SMOOTHING_TIME = 0.1f;  // seconds

  Ref<ui::Image> limitedFill, limitedFillFull, extraFill;
  Ref<ui::Rect> limitBase, extraBase;
  Ref<Object> bottleRoot;
  Ref<ui::Image> bottleBGActive, bottleBGInactive;
  Ref<ui::Graphic> bottleImage;
  Color nitroColor = Color::Rgb(0x35c8ff), nitroColorPartial = Color::Rgb(0x6f7f96),
        nitroGainColor = Color::Rgb(0x9ae8ff), nitroUseColor = Color::Rgb(0xff7a1a);
  float scalePortraitWide = 1, scalePortraitNarrow = 0.85f, scaleLandscape = 0.8f;
  bool landscapeRacing = false;  // the racing orientation the HUD was made for

  // Laid out for landscape racing or portrait.
  static Ref<NitroMeterSimple> Create(ui::Node parent, bool landscape);

  // Binds the meter to the local car; ignored without a car.
  void Initialize(Ref<CarLogic> target);
  void OnClick_UseNitro();
  Color BarColor() const { return barColor; }
  Ref<CarLogic> Target() const { return targetLogic; }

  void Update() override;

 private:
  Color barColor = Color::Rgb(0x6f7f96);
  Ref<CarLogic> targetLogic;
  std::optional<SmoothFloat> nitroAmountSmooth;
};

}  // namespace dravik
