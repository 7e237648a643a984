// The start game's rev gauge: a dial whose arcs mark the white, green and red lines and fill with the
// revs, a needle, thirteen labels for 0 to 12000 revs, a four-character digital read-out, and in the
// tutorial hints to rev more, rev less or keep steady.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "race/hud/start_minigame.h"

namespace dravik {

// Characters of a fixed-width read-out; a leading "0" is faded.
class DigitalLcd : public Component {
 public:
  std::vector<Ref<ui::Text>> elements;
  Color fadedColor{1, 1, 1, 0.2f};
  // Throws std::out_of_range when the value's length is not the number of elements.
  void SetValue(const std::string& value);
};

class RpmGauge : public Component {
 public:
  using Result = StartMinigameController::MinigameResult;
  static constexpr int LABELS = 13;

  float needleMaxRotation = -210, maxFillAmount = 0.66f, minFillAmount = 0.08f, maxRevsAmount = 12500;
  Color lightWhite{1, 1, 1, 0.2f}, veryLightWhite{1, 1, 1, 0.1f}, lightGreen{0, 1, 0.21f, 0.55f},
      numberGreen{0, 1, 0, 1}, numberRed{1, 0, 0, 1};

  Ref<Object> content, tutorialRevMore, tutorialRevLess, tutorialRevKeepSteady;
  Ref<ui::Image> rpmBG, redLineBG, greenLineBG, whiteLineBG, redLineFill, greenLineFill, whiteLineFill;
  Ref<Object> greenLineStartMarker, greenLineEndMarker, redLineStartMarker, redLineEndMarker, needleTransform;
  Ref<DigitalLcd> lcd;
  std::array<Ref<ui::Text>, LABELS> numbers;

  // Laid out for landscape racing or portrait.
  static Ref<RpmGauge> Create(ui::Node parent, bool landscape);

  // The fill fraction of the dial at revs.
  float NormalizedRevVisuals(float revs) const;
  // The colour of label k under the three lines.
  static Color LabelColor(int k, float redLine, float greenLine, float whiteLine, Color green, Color red);
  // "00.0": the revs in thousands with one decimal.
  static std::string LcdText(float revs);

  void SetValues(float redLineRevs, float greenLineRevs, float whiteLineRevs, float redLineCrossing);
  void StartMinigameBegin(bool tutorial) { useTutorial = tutorial; }
  void UpdateGauge(float currentRevs, Result result, float deltaTime);
  void StartMinigameEnded(float result);
  // The gauge comes in (true) or leaves (false).
  void Animate(bool in);
  bool UseTutorial() const { return useTutorial; }

  void Update() override;

 private:
  void SetVisualLines(float redLine, float greenLine, float whiteLine);
  void SetMarkers();
  void UpdateNeedle(float currentRevs);
  void UpdateDimmer(float currentRevs, float deltaTime);
  void UpdateTutorialText(Result result);

  std::array<float, LABELS> numberTargetAlphas{}, numberAlphaVelocities{};
  std::array<float, LABELS> numberAlphas{0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f};
  std::array<Color, LABELS> labelColors{};
  float redLineCrossingAmount = 0;
  Result previousResult = Result::Undefined;
  bool useTutorial = false;
  bool shown = false;
  float shownAmount = 0;
};

}  // namespace dravik
