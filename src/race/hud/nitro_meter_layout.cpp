/*
 * Builds the meter's node tree and hands its parts to the component, whose Initialize and Update
 * later size, fill and tint them. The bottle sits at the bottom and carries the button, with the
 * two bars stacked above it.
 */
#include "engine/ui/theme.h"
#include "race/hud/nitro_meter.h"

namespace dravik {
namespace {

constexpr float BAR_WIDTH = 64, LIMIT_HEIGHT = 300, BOTTLE = 184;

// The pivot is on the bottom edge, so y is where the bar starts and a change of height in
// Initialize moves only its top.
ui::Node Frame(ui::Node parent, std::string name, float y, float height) {
  auto frame = theme::Card(parent, std::move(name), theme::palette::SUNKEN);
  frame.Free().Anchor(ui::Align::Bottom).Pivot(0.5f, 0).Size(BAR_WIDTH, height).At(0, y);
  frame.Obj()->Get<ui::Image>()->SetSprite(theme::RoundedSprite(16));
  return frame;
}

// A filled image starts empty and is cut vertically by its fill amount. The unfilled kind is a
// whole bar that Update swaps in once the limit is reached.
Ref<ui::Image> Fill(ui::Node frame, std::string name, bool filled) {
  auto fill = frame.Panel(std::move(name), Color::White(), theme::RoundedSprite(12));
  fill.Free().Fill(8);
  auto image = fill.Obj()->Get<ui::Image>();
  if (filled) {
    image->SetType(ui::ImageType::Filled);
    image->SetFill(ui::FillMethod::Vertical, 0);
  }
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

Ref<NitroMeterSimple> NitroMeterSimple::Create(ui::Node parent, bool landscape) {
  auto root = parent.Child("NitroMeter");
  // Portrait leaves the lowest strip to the thumb that steers; landscape has no height to spare.
  root.Free().Anchor(ui::Align::BottomRight).Pivot(1, 0).Size(BOTTLE, 900).At(-theme::MARGIN, theme::MARGIN + (landscape ? 0 : 200));
  auto meter = root.With<NitroMeterSimple>();
  meter->landscapeRacing = landscape;

  auto limit = Frame(root, "LimitBase", BOTTLE + 24, LIMIT_HEIGHT);
  meter->limitBase = limit.GetRect();
  meter->limitedFill = Fill(limit, "LimitedFill", true);
  meter->limitedFillFull = Fill(limit, "LimitedFillFull", false);
  // Starts at 184 + 24 + 300 + 16 = 524, which leaves a gap of 16 above the lower bar.
  auto extra = Frame(root, "ExtraBase", BOTTLE + 24 + LIMIT_HEIGHT + 16, LIMIT_HEIGHT * 0.75f);
  meter->extraBase = extra.GetRect();
  meter->extraFill = Fill(extra, "ExtraFill", true);

  auto bottle = root.Child("Bottle");
  // The centred pivot makes the bottle pulse about its middle; raising it by half its size puts
  // its lower edge at 0.
  bottle.Free().Anchor(ui::Align::Bottom).Pivot(0.5f, 0.5f).Size(BOTTLE, BOTTLE).At(0, BOTTLE / 2);
  meter->bottleRoot = bottle.Obj();
  // The two backgrounds cover the same area, and Initialize and Update show one of them at a time.
  auto inactive = bottle.Panel("BottleBGInactive", theme::palette::PANEL, theme::RoundedSprite(BOTTLE / 2));
  inactive.Free().Fill();
  meter->bottleBGInactive = inactive.Obj()->Get<ui::Image>();
  auto active = bottle.Panel("BottleBGActive", Color::Rgb(0x0d3d57), theme::RoundedSprite(BOTTLE / 2));
  active.Free().Fill();
  meter->bottleBGActive = active.Obj()->Get<ui::Image>();
  auto icon = theme::IconLabel(bottle, "BottleImage", theme::Icon::Bolt, 112).Free().Fill();
  meter->bottleImage = icon;
  auto button = bottle.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.92f;
  *button->onClick += meter->Bind([m = meter.Get()] { m->OnClick_UseNitro(); });
  return meter;
}

}  // namespace dravik
