/*
 * Builds the gauge's object tree and hands its parts to the RpmGauge fields. The arcs, markers and
 * needle are children of a turned dial, while the labels, read-out and hints hang from the upright
 * content and stay level. Two switches keep the new gauge out of sight: the root's alpha starts at
 * 0 until Animate(true) lets Update raise it, and the content stays inactive until SetValues has
 * placed the lines.
 */
#include <cmath>
#include <numbers>

#include "engine/ui/theme.h"
#include "race/hud/rpm_gauge.h"

namespace dravik {
namespace {

constexpr float DIAL = 520;
// The dial turns so that its arc (from 0.08 to 0.66 of a turn, clockwise from the bottom) stands upright.
constexpr float DIAL_TURN = 46.8f;

// A radial disc is set up as a filled image, but its fill amount is left to the gauge, which sets
// it from the lines and the revs.
Ref<ui::Image> Disc(ui::Node parent, std::string name, Color color, float size, bool radial) {
  auto disc = parent.Panel(std::move(name), color, theme::RoundedSprite(size / 2));
  disc.Free().Anchor(ui::Align::Center).Size(size, size);
  auto image = disc.Obj()->Get<ui::Image>();
  image->SetRaycastTarget(false);
  if (radial) {
    image->SetType(ui::ImageType::Filled);
    image->SetFill(ui::FillMethod::Radial, 0, true);
  }
  return image;
}

// The marker is a point of no size at the dial's centre, with its tick at the bottom of the rim.
// Turning the marker therefore swings the tick round the rim: a fill of 0.25 turns it by -90
// degrees, a quarter turn clockwise from the bottom.
Ref<Object> Marker(ui::Node dial, std::string name, Color color) {
  auto marker = dial.Child(std::move(name));
  marker.Free().Anchor(ui::Align::Center).Size(0, 0);
  auto tick = marker.Panel("Tick", color);
  tick.Free().Anchor(ui::Align::Center).Size(10, 56).At(0, -DIAL / 2 + 28);
  tick.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  return marker.Obj();
}

// Starts hidden; UpdateTutorialText switches the hints on and off as the result changes.
Ref<Object> Hint(ui::Node parent, std::string name, std::string_view key) {
  auto card = theme::Card(parent, std::move(name), theme::palette::PANEL);
  card.Free().Anchor(ui::Align::Top).Pivot(0.5f, 0).Size(760, 110).At(0, 40);
  theme::Body(card, "Text", key).Free().Fill(12);
  card.Obj()->SetActive(false);
  return card.Obj();
}

}  // namespace

Ref<RpmGauge> RpmGauge::Create(ui::Node parent, bool landscape) {
  auto root = parent.Child("RpmGauge");
  // Above the thumb in portrait; in landscape the screen is only 1080 high, so it sits low.
  root.Free().Anchor(ui::Align::Bottom).Pivot(0.5f, 0).Size(DIAL + 160, DIAL + 160).At(0, landscape ? 60 : 420);
  root.With<ui::CanvasGroup>()->alpha = 0;
  auto gauge = root.With<RpmGauge>();
  auto content = root.Child("Content");
  content.Fill();
  gauge->content = content.Obj();

  auto dial = content.Child("Dial");
  dial.Free().Anchor(ui::Align::Center).Size(DIAL, DIAL);
  // The arc runs from 28.8 to 237.6 degrees, so its middle is at 133.2. Another 46.8 brings that
  // to 180, the top of the dial. A change to the fill limits needs a new DIAL_TURN.
  dial.Obj()->SetLocalEulerAngles({0, 0, -DIAL_TURN});
  // Slightly larger than the face, so about 9 units show round it as a rim, which UpdateDimmer
  // tints by zone.
  gauge->rpmBG = Disc(dial, "RpmBG", gauge->lightWhite, DIAL * 1.035f, false);
  Disc(dial, "Face", Color::Rgb(0x10151d, 0.85f), DIAL, false);
  // The order of the discs matters. The arcs share one start and one size, so the longer red one
  // goes beneath green, and green beneath white; otherwise it would cover them.
  gauge->redLineBG = Disc(dial, "RedLineBG", Color(1, 0.2f, 0.15f, 0.3f), DIAL, true);
  gauge->greenLineBG = Disc(dial, "GreenLineBG", Color(0.2f, 1, 0.35f, 0.3f), DIAL, true);
  gauge->whiteLineBG = Disc(dial, "WhiteLineBG", Color(1, 1, 1, 0.22f), DIAL, true);
  gauge->redLineFill = Disc(dial, "RedLineFill", Color(1, 0.16f, 0.1f, 0.95f), DIAL, true);
  gauge->greenLineFill = Disc(dial, "GreenLineFill", gauge->lightGreen, DIAL, true);
  gauge->whiteLineFill = Disc(dial, "WhiteLineFill", gauge->lightWhite, DIAL, true);
  // Covers the middle of the arcs and leaves a ring (520 - 405.6) / 2 = 57.2 wide, just over the
  // 56 of a marker's tick.
  Disc(dial, "Inner", Color::Rgb(0x10151d), DIAL * 0.78f, false);
  gauge->greenLineStartMarker = Marker(dial, "GreenLineStart", Color::Rgb(0x3ccb7f));
  gauge->greenLineEndMarker = Marker(dial, "GreenLineEnd", Color::Rgb(0x3ccb7f));
  gauge->redLineStartMarker = Marker(dial, "RedLineStart", Color::Rgb(0xff4a3d));
  gauge->redLineEndMarker = Marker(dial, "RedLineEnd", Color::Rgb(0xff4a3d));

  auto needle = dial.Child("Needle");
  needle.Free().Anchor(ui::Align::Center).Size(0, 0);
  auto bar = needle.Panel("Bar", theme::palette::ACCENT, theme::RoundedSprite(7));
  // At no revs the needle points at the start of the arc, 0.08 of a turn clockwise from the bottom.
  bar.Free().Anchor(ui::Align::Center).Pivot(0.5f, 0).Size(14, DIAL * 0.44f);
  // 180 turns the upright bar to the bottom, and 28.8 less gives 151.2. The needle's own rotation,
  // 0 at no revs, is added by the parent.
  bar.Obj()->SetLocalEulerAngles({0, 0, 180 - 360 * gauge->minFillAmount});
  bar.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  gauge->needleTransform = needle.Obj();
  Disc(dial, "Hub", theme::palette::ACCENT, 44, false);

  auto labels = content.Child("Labels");
  labels.Free().Anchor(ui::Align::Center).Size(0, 0);
  auto style = theme::BodyStyle();
  style.size = 40;
  style.weight = FontWeight::Bold;
  style.align = HAlign::Center;
  style.verticalAlign = VAlign::Middle;
  style.wrap = false;
  for (int k = 0; k < LABELS; ++k) {
    float fill = gauge->NormalizedRevVisuals(static_cast<float>(k) * 1000);
    // The labels are outside the turned dial, so its turn is added by hand. Label 0 has fill 0.08,
    // giving 28.8 + 46.8 = 75.6 degrees clockwise from the bottom, which puts it near (-300, -77),
    // at the left.
    float angle = (360 * fill + DIAL_TURN) * std::numbers::pi_v<float> / 180;
    float radius = DIAL / 2 + 50;
    gauge->numbers[k] = labels.Literal("Label" + std::to_string(k), std::to_string(k), style)
                            .Free()
                            .Anchor(ui::Align::Center)
                            .Size(80, 56)
                            .At(-std::sin(angle) * radius, -std::cos(angle) * radius);
  }

  auto lcdRow = content.Row("Lcd", {.gap = 2, .align = ui::Align::Center, .stretch = false});
  lcdRow.Free().Anchor(ui::Align::Center).Size(220, 96).At(0, -70);
  auto lcd = lcdRow.With<DigitalLcd>();
  auto digit = theme::HeadingStyle();
  digit.size = 76;
  digit.italic = false;
  digit.align = HAlign::Center;
  digit.wrap = false;
  for (int i = 0; i < 4; ++i) {
    // Four elements, as LcdText writes four characters. The third is always the point, so it gets
    // a narrower cell.
    auto c = lcdRow.Literal("Char" + std::to_string(i), i == 2 ? "." : "0", digit).Size(i == 2 ? 26 : 48, 96);
    lcd->elements.push_back(c);
  }
  gauge->lcd = lcd;

  gauge->tutorialRevMore = Hint(content, "TutorialRevMore", "START_HINT_REV_MORE");
  gauge->tutorialRevLess = Hint(content, "TutorialRevLess", "START_HINT_REV_LESS");
  gauge->tutorialRevKeepSteady = Hint(content, "TutorialRevKeepSteady", "START_HINT_KEEP_STEADY");
  content.Obj()->SetActive(false);
  return gauge;
}

}  // namespace dravik
