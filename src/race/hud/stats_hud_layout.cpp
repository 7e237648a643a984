/*
 * Builds the node tree of the race readings and stores each text in the StatsHUD that updates it.
 * The blocks laid out here hang from the corners and edges of one node that fills the parent: time
 * and split times top left, placement top right, speed bottom left, version and track at the
 * bottom. The texts start empty and are filled by StatsHUD at run time. The orientation changes
 * only the speed block here and is otherwise passed on to the minimap.
 */
#include "engine/ui/theme.h"
#include "race/hud/stats_hud.h"

namespace dravik {
namespace {

TextStyle Reading(float size, HAlign align, Color color = theme::palette::TEXT) {
  auto style = theme::HeadingStyle();
  style.size = size;
  style.maxSize = size;
  style.align = align;
  style.verticalAlign = VAlign::Bottom;
  style.wrap = false;
  style.color = color;
  // A dark rim keeps the figures readable over snow, sand and sky alike.
  style.outlineWidth = 3;
  style.outlineColor = Color(0.08f, 0.1f, 0.14f, 0.75f);
  return style;
}

}  // namespace

Ref<StatsHUD> StatsHUD::Create(ui::Node parent, bool landscape) {
  auto node = parent.Child("StatsHUD");
  node.Fill();
  auto hud = node.With<StatsHUD>();
  // Kept because the minimap is initialized with it later, once the racers are known.
  hud->landscape = landscape;
  hud->CanvasGroup()->blocksRaycasts = false;
  const float m = theme::MARGIN;

  // Top left: the race time, the split times under it.
  auto time = node.Literal("TimeText", "", Reading(84, HAlign::Left))
                  .Free()
                  .Anchor(ui::Align::TopLeft)
                  .Size(480, 110)
                  .At(m, -m);
  time->Owner().Add<ui::Slant>(0.15f);
  hud->timeText = time;
  // The time's box is 110 high and starts at -m, so an offset of 130 leaves 20 units between the
  // two.
  auto split =
      SplitTimesHUD::Create(node).Free().Anchor(ui::Align::TopLeft).Size(SplitTimesHUD::WIDTH, 500).At(m, -m - 130);
  hud->splitTimesHUD = split;

  // Top right, beside the pause button: the placement with its suffix.
  auto place = node.Child("Placement");
  // Leaves a button's height plus 24 units free inside the margin, so the placement moves along
  // when the theme's button size changes.
  place.Free().Anchor(ui::Align::TopRight).Size(260, 150).At(-m - theme::BUTTON_HEIGHT - 24, -m + 10);
  hud->positionText = place.Literal("PositionText", "", Reading(140, HAlign::Right, theme::palette::ACCENT))
                          .Free()
                          .Anchor(ui::Align::Left)
                          .Size(170, 150)
                          .At(-40, 0);
  hud->positionText->Owner().Add<ui::Slant>(0.15f);
  // Number and suffix are both moved 40 to the left, so shift them together. Their text sits at
  // the bottom of boxes equally high, so the 18 lifts the suffix above the number's bottom line.
  auto suffix = place.Literal("PositionMax", "", Reading(56, HAlign::Left))
                    .Free()
                    .Anchor(ui::Align::Right)
                    .Size(100, 150)
                    .At(-40, 18);
  hud->positionMax = suffix->Owner().Add<TextLocalized>();

  // Bottom left: the speed and its units.
  auto speed = node.Child("Speed");
  // Portrait raises the whole block by 150 units.
  speed.Free().Anchor(ui::Align::BottomLeft).Size(420, 170).At(m, m + (landscape ? 0 : 150));
  hud->speedText = speed.Literal("SpeedText", "", Reading(150, HAlign::Right))
                       .Free()
                       .Anchor(ui::Align::Left)
                       .Size(270, 170)
                       .At(0, 0);
  hud->speedText->Owner().Add<ui::Slant>(0.15f);
  // The number's 270 and these 130 leave 20 of the block's 420 units between them. The number is
  // right-aligned, so more digits grow away from the units.
  hud->speedUnits = speed.Literal("SpeedUnits", "", Reading(40, HAlign::Left))
                        .Free()
                        .Anchor(ui::Align::Right)
                        .Size(130, 100)
                        .At(0, -20);

  auto minimap = MinimapHUD::Create(node, landscape);
  hud->minimapHUD = minimap;

  // Development builds: the version and the track, small, at the bottom.
  auto debug = node.Column("Debug", {.gap = 0, .stretch = false});
  // Built in every case; StatsHUD::Start decides whether it is shown and filled.
  debug.Free().Anchor(ui::Align::Bottom).Pivot(0.5f, 0).Size(600, 70).At(0, 12);
  auto caption = theme::CaptionStyle();
  caption.size = 24;
  caption.align = HAlign::Center;
  hud->debugTextVersion = debug.Literal("Version", "", caption);
  hud->debugTextTrack = debug.Literal("Track", "", caption);
  hud->debugRoot = debug.Obj();
  return hud;
}

}  // namespace dravik
