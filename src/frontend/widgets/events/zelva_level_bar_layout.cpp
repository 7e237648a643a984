/*
 * Builds the step bar, a counter above a masked horizontal strip, and the template for its badges.
 * LevelItem puts three faces in the same cell and ZelvaLevelItem::Initialize leaves active the one
 * that matches the step's type. LevelBar creates no badges itself: it hands the container,
 * template, scroller and curve to ZelvaLevelBar, which fills the strip later.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/events/zelva_level_bar.h"

namespace dravik::event_layout {
namespace {

constexpr float ITEM_SIZE = 150;

// A round badge with the step's number; the grand prize is gold and larger, a jackpot wears the accent.
Ref<ZelvaLevelItem> LevelItem(ui::Node parent) {
  using namespace theme;
  auto cell = parent.Child("Level");
  // The cell is 150 wide whatever the type, so the larger grand prize face (140) still fits and
  // the steps stay evenly spaced.
  cell.Size(ITEM_SIZE, ITEM_SIZE + 40);
  auto item = cell.With<ZelvaLevelItem>();
  auto face = [&](std::string name, Color color, float size, Icon icon) {
    // A corner radius of half the size turns the square panel into a circle.
    auto f = cell.Panel(std::move(name), color, RoundedSprite(size / 2));
    f.Free().Anchor(ui::Align::Center).Size(size, size);
    IconLabel(f, "Icon", icon, size * 0.28f, palette::TEXT.WithAlpha(0.85f))
        .Free()
        .Anchor({0.5f, 1}, {0.5f, 1})
        .Pivot(0.5f, 1)
        .At(0, -8)
        .Size(size, size * 0.34f);
    return f.Obj();
  };
  item->layoutRegular = face("Regular", palette::RAISED, 112, Icon::Star);
  item->layoutJackpot = face("Jackpot", palette::ACCENT, 124, Icon::Bolt);
  item->layoutGrandPrice = face("GrandPrice", Color::Rgb(0xf2c14e), 140, Icon::Trophy);
  auto style = HeadingStyle();
  style.size = 44;
  style.align = HAlign::Center;
  style.verticalAlign = VAlign::Middle;
  style.wrap = false;
  // Sits 14 below the centre to leave room for the icon at the top of the face.
  item->levelText = cell.Literal("Number", "", style).Free().Anchor(ui::Align::Center).At(0, -14).Size(ITEM_SIZE, 60);
  return item;
}

}  // namespace

ui::Placed<ZelvaLevelBar> LevelBar(ui::Node parent, std::string name) {
  using namespace theme;
  auto root = parent.Column(std::move(name), {.gap = 12, .align = ui::Align::Top});
  // The 270 in total is the counter (60), the gap (12) and the strip (198); change them together.
  root.Size(-1, ITEM_SIZE + 120);
  auto bar = root.With<ZelvaLevelBar>();
  auto counterStyle = HeadingStyle();
  counterStyle.size = 48;
  counterStyle.align = HAlign::Center;
  bar->levelCounter = root.Literal("Counter", "", counterStyle).Size(-1, 60);

  auto strip = root.Panel("Strip", palette::SUNKEN, RoundedSprite());
  strip.Size(-1, ITEM_SIZE + 48);
  strip.With<ui::RectMask>()->padding = ui::Padding::All(4);
  auto scroll = strip.With<AutoScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // Side padding of half the strip lets the first and last steps reach the middle.
  auto content = strip.Row("Items", {.gap = 20, .padding = ui::Padding::Sides(420, 24), .align = ui::Align::Left});
  auto r = content.GetRect();
  // Pinned to the left edge at full height with its pivot on the left, so the content grows to the
  // right as the fitter widens it for more steps.
  r->SetAnchors({0, 0}, {0, 1});
  r->SetPivot({0, 0.5f});
  r->SetSizeDelta({0, 0});
  r->SetAnchoredPosition({0, 0});
  content.With<ui::ContentSizeFitter>()->horizontal = ui::FitMode::PreferredSize;
  scroll->content = r;
  bar->scroller = scroll;
  bar->levelItemContainer = content.Obj();
  bar->levelItemPrefab = LevelItem;
  bar->scrollCurve = Curve({{0, 0, 0, 0}, {1, 1, 0, 0}});  // eases in and out, arriving at 1
  return bar;
}

}  // namespace dravik::event_layout
