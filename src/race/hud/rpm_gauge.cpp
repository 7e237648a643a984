/*
 * Turns revs, the three line positions and the start game's result into the look of the dial.
 * SetValues has to come first: the fill amounts it gives the line arcs are then read back as the
 * limits for the markers, the capped fills and the colour zones. UpdateGauge moves the needle,
 * read-out, fills, labels and hints for the current revs. Update works apart from that and only
 * fades and scales the whole gauge toward the state Animate last set.
 */
#include "race/hud/rpm_gauge.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include <fmt/format.h>
#include "race/hud/hud_race.h"

namespace dravik {

// The length is checked before anything is drawn, so a wrong value leaves the old characters in
// place. Only the first character changes colour: "05.3" fades its 0, while "12.0" is all white.
void DigitalLcd::SetValue(const std::string& value) {
  if (value.size() != elements.size())
    throw std::out_of_range(fmt::format("value: {} length mismatch. {} expected, got {}", value, elements.size(), value.size()));
  for (size_t i = 0; i < elements.size(); ++i) {
    if (!elements[i]) continue;
    if (i == 0) elements[i]->SetColor(value[0] == '0' ? fadedColor : Color::White());
    elements[i]->SetText(std::string(1, value[i]));
  }
}

// Linear and not clamped. With the default fields 0 revs give 0.08, 6250 give 0.08 + 0.5 * 0.58 =
// 0.37 and 12500 give 0.66.
float RpmGauge::NormalizedRevVisuals(float revs) const {
  return minFillAmount + revs / maxRevsAmount * (maxFillAmount - minFillAmount);
}

// The tests run from the lowest line up, so they rely on white <= green <= red. With lines at
// 4000, 6000 and 8000, labels 0 to 4 are white, 5 and 6 green, 7 and 8 red, and 9 onward clear.
Color RpmGauge::LabelColor(int k, float redLine, float greenLine, float whiteLine, Color green, Color red) {
  float revs = static_cast<float>(k) * 1000;
  if (whiteLine >= revs) return Color::White();
  if (greenLine >= revs) return green;
  if (redLine >= revs) return red;
  return Color::Clear();
}

// Rounds to the nearest hundred: 5340 becomes 53, then 5.3, then "05.3". The zero padding gives
// the four characters the read-out's length check demands.
std::string RpmGauge::LcdText(float revs) {
  float thousands = std::round(revs / 100) / 10;
  return fmt::format("{:04.1f}", thousands);
}

void RpmGauge::SetValues(float redLineRevs, float greenLineRevs, float whiteLineRevs, float redLineCrossing) {
  redLineCrossingAmount = redLineCrossing;
  SetVisualLines(redLineRevs, greenLineRevs, whiteLineRevs);
  // Must follow SetVisualLines, because the markers take their angles from the arcs' fill amounts.
  SetMarkers();
  if (content) content->SetActive(true);
}

void RpmGauge::SetVisualLines(float redLine, float greenLine, float whiteLine) {
  if (redLineBG) redLineBG->SetFillAmount(NormalizedRevVisuals(redLine));
  if (greenLineBG) greenLineBG->SetFillAmount(NormalizedRevVisuals(greenLine));
  if (whiteLineBG) whiteLineBG->SetFillAmount(NormalizedRevVisuals(whiteLine));
  for (int k = 0; k < LABELS; ++k)
  {
    // Kept undimmed, so that UpdateDimmer can multiply in a fresh alpha each time without the
    // dimming adding up.
    labelColors[k] = LabelColor(k, redLine, greenLine, whiteLine, numberGreen, numberRed);
    if (numbers[k]) numbers[k]->SetColor(labelColors[k].WithAlpha(labelColors[k].a * numberAlphas[k]));
  }
}

void RpmGauge::SetMarkers() {
  auto turn = [](const Ref<Object>& marker, const Ref<ui::Image>& line) {
    if (marker && line) marker->SetLocalEulerAngles({0, 0, -360 * line->FillAmount()});
  };
  turn(greenLineStartMarker, whiteLineBG);
  turn(greenLineEndMarker, greenLineBG);
  turn(redLineStartMarker, greenLineBG);
  turn(redLineEndMarker, redLineBG);
}

void RpmGauge::UpdateGauge(float currentRevs, Result result, float deltaTime) {
  UpdateNeedle(currentRevs);
  UpdateDimmer(currentRevs, deltaTime);
  UpdateTutorialText(result);
  // Stored last, since UpdateTutorialText compares the new result with the previous one.
  previousResult = result;
}

void RpmGauge::StartMinigameEnded(float result) {
  if (rpmBG) rpmBG->Owner().SetActive(false);
  if (auto* race = HudRace::Current()) race->AddMinigameResult(result);
  UpdateTutorialText(Result::Undefined);
}

void RpmGauge::UpdateNeedle(float currentRevs) {
  if (needleTransform) needleTransform->SetLocalEulerAngles({0, 0, currentRevs / maxRevsAmount * needleMaxRotation});
}

void RpmGauge::UpdateDimmer(float revs, float deltaTime) {
  if (lcd) lcd->SetValue(LcdText(revs));
  float fill = NormalizedRevVisuals(revs);
  // Each fill stops at its own line. Once the revs pass the white line, the white fill stays full
  // and only the longer ones grow.
  auto cap = [fill](const Ref<ui::Image>& image, const Ref<ui::Image>& line) {
    if (image && line) image->SetFillAmount(std::min(fill, line->FillAmount()));
  };
  cap(redLineFill, redLineBG);
  cap(greenLineFill, greenLineBG);
  cap(whiteLineFill, whiteLineBG);
  for (int k = 0; k < LABELS; ++k) {
    // Strictly below: at exactly 3000 revs labels 0 to 2 light up and label 3 is still dim.
    numberTargetAlphas[k] = static_cast<float>(k) * 1000 < revs ? 1.0f : 0.4f;
    numberAlphas[k] = SmoothDamp(numberAlphas[k], numberTargetAlphas[k], numberAlphaVelocities[k], 0.05f, deltaTime);
    // Labels past the red line stay transparent.
    if (numbers[k]) numbers[k]->SetColor(labelColors[k].WithAlpha(labelColors[k].a * numberAlphas[k]));
  }
  if (!rpmBG || !redLineFill || !greenLineFill || !whiteLineFill || !whiteLineBG || !greenLineBG) return;
  auto enable = [](const Ref<ui::Image>& image, bool on) { image->SetEnabled(on); };
  // A fill equal to a line already counts as the next zone up.
  if (fill < whiteLineBG->FillAmount()) {
    rpmBG->SetColor(lightWhite);
    whiteLineFill->SetColor(lightWhite);
    enable(redLineFill, false);
    enable(greenLineFill, false);
    enable(whiteLineFill, true);
  } else if (fill < greenLineBG->FillAmount()) {
    rpmBG->SetColor(greenLineFill->GetColor());
    whiteLineFill->SetColor(veryLightWhite);
    greenLineFill->SetColor(lightGreen);
    enable(redLineFill, false);
    enable(greenLineFill, true);
    enable(whiteLineFill, true);
  } else {
    rpmBG->SetColor(redLineFill->GetColor());
    greenLineFill->SetColor(veryLightWhite);
    enable(redLineFill, true);
    enable(greenLineFill, true);
    enable(whiteLineFill, true);
  }
}

void RpmGauge::UpdateTutorialText(Result result) {
  if (!useTutorial || result == previousResult) return;
  if (tutorialRevMore) tutorialRevMore->SetActive(result == Result::None || result == Result::BelowGreenArea);
  if (tutorialRevLess) tutorialRevLess->SetActive(result == Result::AboveGreenArea);
  if (tutorialRevKeepSteady) tutorialRevKeepSteady->SetActive(result == Result::GreenArea);
}

void RpmGauge::Animate(bool in) {
  shown = in;
  if (in) Owner().SetActive(true);
}

void RpmGauge::Update() {
  // In: a quick rise and fade-in; out: the reverse. Real time, so a slowed race does not drag it.
  float step = Time::UnscaledDelta() / 0.25f;
  // A change of direction halfway carries on from the current amount, without a jump. A full fade
  // takes 0.25 seconds.
  shownAmount = std::clamp(shownAmount + (shown ? step : -step), 0.0f, 1.0f);
  if (auto group = Owner().Get<ui::CanvasGroup>()) {
    group->alpha = shownAmount;
    group->blocksRaycasts = false;
  }
  if (auto rect = Owner().Get<ui::Rect>()) rect->Owner().SetLocalScale(Vec3(0.8f + 0.2f * shownAmount));
}

}  // namespace dravik
