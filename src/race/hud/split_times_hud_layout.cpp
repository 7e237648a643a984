/*
 * Builds the split-times panel and its rows as UI nodes and hands their parts to the components
 * that fill them later. The panel is a column: a header for the checkpoint count and the time
 * difference, and below it an empty column for the rows. Rows come from a factory of their own, so
 * none exist yet when the panel is returned. Both factories hand back their result hidden.
 */
#include "engine/ui/theme.h"
#include "race/hud/split_times_hud.h"

namespace dravik {
namespace {

// With maxSize equal to size the text is pinned at 38; a caller that wants another size must
// change both, as the header's difference text does with 52.
TextStyle RowStyle(HAlign align, bool bold) {
  auto style = theme::BodyStyle();
  style.size = 38;
  style.maxSize = 38;
  style.align = align;
  style.verticalAlign = VAlign::Middle;
  style.wrap = false;
  style.weight = bold ? FontWeight::Bold : FontWeight::Regular;
  return style;
}

}  // namespace

Ref<UISplitTimeItem> UISplitTimeItem::Create(ui::Node parent, std::string name) {
  auto row = theme::Card(parent, std::move(name), Color::Rgb(0x161c26, 0.82f));
  row.Size(SplitTimesHUD::WIDTH, 68);
  row.With<ui::CanvasGroup>()->blocksRaycasts = false;
  // A hold of 1e9 seconds is over 30 years, so it never runs out during a race.
  row.With<HudPop>()->holdSeconds = 1e9f;
  auto item = row.With<UISplitTimeItem>();
  item->imageBackground = row.Obj()->Get<ui::Image>();
  item->imageBackground->SetRaycastTarget(false);
  item->highlightBaseColor = theme::palette::ACCENT;
  item->highlightTextColor = theme::palette::TEXT;
  auto line = row.Row("Line", {.gap = 16, .padding = ui::Padding::Sides(20, 0), .align = ui::Align::Left});
  line.Fill();
  item->textPlacement = line.Literal("Placement", "", RowStyle(HAlign::Center, true)).Size(44, 68);
  auto nameStyle = RowStyle(HAlign::Left, false);
  nameStyle.ellipsis = true;  // a long name ends in "…" before the time
  auto nameText = line.Literal("Name", "", nameStyle).Size(SplitTimesHUD::WIDTH - 300, 68).Flex(1);
  item->textName = nameText->Owner().Add<TextLocalized>();
  item->textTime = line.Literal("Time", "", RowStyle(HAlign::Right, true)).Size(190, 68);
  row.Obj()->SetActive(false);
  return item;
}

ui::Placed<SplitTimesHUD> SplitTimesHUD::Create(ui::Node parent) {
  auto panel = parent.Column("SplitTimes", {.gap = 8, .stretch = false});
  auto hud = panel.With<SplitTimesHUD>();
  panel.With<ui::CanvasGroup>()->blocksRaycasts = false;
  auto header = panel.Row("Header", {.gap = 20, .align = ui::Align::Left, .stretch = false});
  header.Size(WIDTH, 70);
  // The two header texts fill the width exactly: 560 - 260 = 300 here, the gap of 20 and the 240
  // of the difference make 560.
  auto checkpoint = header.Literal("Checkpoint", "", RowStyle(HAlign::Left, false)).Size(WIDTH - 260, 70);
  hud->textCheckpointCount = checkpoint->Owner().Add<TextLocalized>();
  auto gapStyle = RowStyle(HAlign::Right, true);
  gapStyle.size = gapStyle.maxSize = 52;
  gapStyle.color = theme::palette::ACCENT;
  hud->textTimeDifference = header.Literal("Difference", "", gapStyle).Size(240, 70);
  auto rows = panel.Column("Rows", {.gap = 8, .stretch = false});
  hud->rowsRoot = rows.Obj();
  hud->SetVisible(false);
  return hud;
}

}  // namespace dravik
