/*
 * Builds and animates one section of a segmented meter. Create makes the images, Initialize sets
 * the section's height and empties it, and UpdateFill stores new fill amounts and colours in the
 * images. Update reads those amounts back from the images, so they are the state that decides
 * between the pulsing full look and the plain one.
 */
#include "race/hud/nitro_meter_section.h"

#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"

namespace dravik {

Ref<NitroMeterSection> NitroMeterSection::Create(ui::Node parent, std::string name) {
  using namespace theme;
  auto base = parent.Panel(std::move(name), palette::SUNKEN, RoundedSprite(12));
  // This is the height for one unit of nitro. Initialize replaces it: 1.5 units make a bar 240
  // high.
  base.Size(60, NITRO_TO_HEIGHT);
  auto section = base.With<NitroMeterSection>();
  section->nitroBase = base.Obj()->Get<ui::Image>();
  auto fill = [&](std::string fillName, Color color) {
    auto node = base.Panel(std::move(fillName), color, RoundedSprite(12));
    node.Free().Fill(6);
    auto image = node.Obj()->Get<ui::Image>();
    image->SetType(ui::ImageType::Filled);
    image->SetFill(ui::FillMethod::Vertical);
    image->SetFillAmount(0);
    return image;
  };
  // The transparent fill is created before the solid one, so the solid fill lies over it where
  // both reach.
  section->nitroFillTransparent = fill("FillTransparent", Color::Rgb(0x35c8ff, 0.4f));
  section->nitroFill = fill("Fill", Color::Rgb(0x35c8ff));
  auto glow = base.Panel("Glow", Color::Rgb(0x35c8ff), RoundedSprite(16));
  // The negative inset lets the glow reach 10 units past the base.
  glow.Free().Fill(-10);
  section->nitroGlow = glow.Obj()->Get<ui::Image>();
  auto border = base.Panel("Border", Color::White(), RoundedSprite(12));
  border.Free().Fill();
  section->nitroBorder = border.Obj()->Get<ui::Image>();
  return section;
}

void NitroMeterSection::Initialize(float sectionNitro) {
  if (nitroBase) nitroBase->Owner().Get<ui::Rect>()->SetSize(1, sectionNitro * NITRO_TO_HEIGHT);
  if (nitroFill) nitroFill->SetFillAmount(0);
  if (nitroFillTransparent) {
    nitroFillTransparent->SetFillAmount(0);
    transRect = nitroFillTransparent->Owner().Get<ui::Rect>();
  }
  if (nitroGlow) nitroGlow->SetEnabled(false);
  alphaTimestamp = -1;
  // The base has just changed height, so the layout is rebuilt before fillHeight is read;
  // otherwise the stored height could belong to the old size.
  if (nitroBase) ui::RebuildNow(nitroBase->Owner().Get<ui::Rect>());
  if (nitroFill) fillHeight = nitroFill->Owner().Get<ui::Rect>()->Size().y;
}

void NitroMeterSection::UpdateFill(float fullFill, float transparentFill, Color fullColor, Color transparentColor) {
  if (nitroFill) {
    nitroFill->SetFillAmount(fullFill);
    nitroFill->SetColor(fullColor);
  }
  if (nitroFillTransparent) {
    nitroFillTransparent->SetFillAmount(transparentFill);
    nitroFillTransparent->SetColor(transparentColor);
  }
  if (nitroGlow) nitroGlow->SetColor(fullColor);
}

void NitroMeterSection::Update() {
  float full = nitroFill ? nitroFill->FillAmount() : 0;
  float transparent = nitroFillTransparent ? nitroFillTransparent->FillAmount() : 0;
  if (full > 0.99f) {
    auto now = static_cast<float>(Time::Now());
    // A negative timestamp means the glow is off, so the time is recorded and the glow enabled
    // only on the first full frame.
    if (alphaTimestamp < 0) {
      alphaTimestamp = now;
      if (nitroGlow) nitroGlow->SetEnabled(true);
    }
    // The wave stays within about 0.32 either way, so the scale moves between roughly 0.94 and
    // 1.06 and the glow's alpha peaks near 0.62.
    float wave = std::sin(7 * now) / std::numbers::pi_v<float>;
    if (nitroGlow) nitroGlow->SetAlpha(wave + 0.3f);
    Owner().SetLocalScale(Vec3(1 + wave * 0.18f));
    return;
  }
  // Undoes the pulse once, on the first frame after the section stops being full.
  if (alphaTimestamp >= 0) {
    alphaTimestamp = -1;
    if (nitroGlow) nitroGlow->SetEnabled(false);
    Owner().SetLocalScale(Vec3(1));
  }
  // The border is dimmed to half only while both fills are practically empty.
  if (nitroBorder) nitroBorder->SetColor(Color::White().WithAlpha(full < 0.01f && transparent < 0.01f ? 0.5f : 1.0f));
}

}  // namespace dravik
