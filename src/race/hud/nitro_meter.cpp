/*
 * Drives the nitro meter's look from the local car's tank. Initialize binds the car, sizes the
 * upper bar and creates the smoother; until then Update returns at once. After that Update feeds
 * the tank level through the smoother, turns the result into bar fills with NitroBarsFor, and
 * picks tints and the bottle's pulse from the smoother's state and the car's.
 */
#include "race/hud/nitro_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "simulation/car/car_logic.h"

namespace dravik {

// With limit 1 and capacity 3, an amount of 1.5 gives a full lower bar and an upper bar of 0.5 / 2
// = 0.25. A limit of 0 counts the lower bar as full, which also avoids dividing by zero.
NitroBars NitroBarsFor(float amount, float limit, float maxNitro) {
  NitroBars bars;
  bars.lower = limit > 0 ? std::clamp(amount / limit, 0.0f, 1.0f) : 1.0f;
  bars.lowerFull = bars.lower >= 1;
  // A tank no larger than the limit has no upper bar.
  bars.upper = maxNitro > limit ? std::clamp((amount - limit) / (maxNitro - limit), 0.0f, 1.0f) : 0.0f;
  return bars;
}

float NitroPortraitScale(float aspect, float wide, float narrow) {
  // An aspect of 0.6 gives t = 0.5, so scales of 1 and 0.85 meet at 0.925.
  float t = std::clamp((0.75f - aspect) / 0.3f, 0.0f, 1.0f);
  return wide + (narrow - wide) * t;
}

void NitroMeterSimple::Initialize(Ref<CarLogic> target) {
  if (!target) return;
  Vec2 screen = ui::ScreenSize();
  float scale = landscapeRacing ? scaleLandscape
                                            : NitroPortraitScale(screen.x / std::max(screen.y, 1.0f), scalePortraitWide,
                                                                 scalePortraitNarrow);
  Owner().SetLocalScale(Vec3(scale));
  targetLogic = target;
  barColor = nitroColorPartial;
  if (limitedFill) limitedFill->Owner().SetActive(true);
  if (limitedFillFull) limitedFillFull->Owner().SetActive(false);
  if (bottleBGActive) bottleBGActive->Owner().SetActive(false);
  if (bottleBGInactive) bottleBGInactive->Owner().SetActive(true);
  const auto& data = target->Data();
  float limit = data.nitroActivationLimit;
  if (limitBase && extraBase) {
    // Keeps the upper bar in proportion to the lower one: limit 2 and capacity 3 give a share of
    // 0.5, so a lower bar 300 high gets an upper bar of 112.5. A share of 0 hides it.
    float share = limit > 0 ? std::max(data.maxNitro - limit, 0.0f) / limit : 0;
    float height = limitBase->Size().y * 0.75f * share;
    extraBase->SetSize(1, height);
    extraBase->Owner().SetActive(height > 0);
  }
  nitroAmountSmooth = SmoothFloat(SMOOTHING_TIME, 0);
  if (limitedFill) limitedFill->SetFillAmount(0);
  if (extraFill) extraFill->SetFillAmount(0);
}

void NitroMeterSimple::OnClick_UseNitro() {
  if (targetLogic) targetLogic->RequestNitroStart();
}

void NitroMeterSimple::Update() {
  if (!targetLogic || !nitroAmountSmooth) return;
  auto state = targetLogic->CurrentState();
  if (state != CarLogic::State::Running && state != CarLogic::State::Finished) return;
  const auto& data = targetLogic->Data();
  float limit = data.nitroActivationLimit;
  // Unscaled time keeps the bars moving while a pause holds the time scale at 0.
  float v = nitroAmountSmooth->Update(targetLogic->NitroLeft(), Time::UnscaledDelta());
  auto bars = NitroBarsFor(v, limit, data.maxNitro);
  if (limitedFill) {
    limitedFill->SetFillAmount(bars.lower);
    limitedFill->Owner().SetActive(!bars.lowerFull);
  }
  if (limitedFillFull) limitedFillFull->Owner().SetActive(bars.lowerFull);
  if (extraFill) extraFill->SetFillAmount(bars.upper);

  // Readiness is judged on the target, not the smoothed value, so the bottle switches while the
  // bars are still catching up.
  float target = nitroAmountSmooth->Target();
  bool ready = target >= limit && !targetLogic->IsNitroing();
  Color wanted = nitroAmountSmooth->IsSmoothingDone() ? (ready ? nitroColor : nitroColorPartial)
                 : target > v                         ? nitroGainColor
                                                      : nitroUseColor;
  // A tenth of the way each frame, as the meter always has.
  barColor = Lerp(barColor, wanted, 0.1f);
  for (auto& image : {extraFill, limitedFillFull, limitedFill})
    if (image) image->SetColor(barColor);

  if (bottleImage) bottleImage->SetColor(ready ? nitroColor : nitroColorPartial);
  if (bottleBGActive) bottleBGActive->Owner().SetActive(ready);
  if (bottleBGInactive) bottleBGInactive->Owner().SetActive(!ready);
  if (bottleRoot) {
    // Dividing by pi limits the swing to about 0.057, so the bottle scales between roughly 0.94
    // and 1.06.
    float s = ready ? 1 + std::sin(7 * static_cast<float>(Time::Now())) / std::numbers::pi_v<float> * 0.18f : 1;
    bottleRoot->SetLocalScale(Vec3(s));
  }
}

}  // namespace dravik
