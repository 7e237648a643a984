#include "engine/ui/canvas.h"
#include "engine/ui/theme.h"
#include "race/hud/gameplay_ui_root.h"

namespace dravik {
namespace {

// A round mark of the HUD that never takes the finger it sits under.
ui::Node Disc(ui::Node parent, std::string name, Color color, float diameter) {
  auto disc = parent.Panel(std::move(name), color, theme::RoundedSprite(diameter / 2));
  disc.Free().Anchor(ui::Align::Center).Size(diameter, diameter);
  disc.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  return disc;
}

// One half of the deflection bar, filling outward from the middle.
Ref<ui::Image> Bar(ui::Node parent, std::string name, bool left) {
  auto bar = parent.Panel(std::move(name), theme::palette::ACCENT);
  bar.Free().Anchor(ui::Align::Center).Pivot(left ? 1.0f : 0.0f, 0.5f).Size(GameplayUIRoot::BAR_HALF_WIDTH,
                                                                           GameplayUIRoot::BAR_HEIGHT);
  auto image = bar.Obj()->Get<ui::Image>();
  image->SetRaycastTarget(false);
  image->SetType(ui::ImageType::Filled);
  image->SetFill(ui::FillMethod::Horizontal, left ? 1 : 0);
  image->SetFillAmount(0);
  return image;
}

}  // namespace

RaceControls::Joystick GameplayUIRoot::CreateJoystick(ui::Node canvas) {
  using namespace theme;
  auto root = canvas.Child("Joystick");
  root.Free().Anchor({0.5f, 0}, {0.5f, 0}).Pivot(0.5f, 0.5f).Size(JOYSTICK_SIZE, JOYSTICK_SIZE);
  auto group = root.With<ui::CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;

  // A light ring round a dark well with the knob, and the deflection bar just under the ring, where
  // the knob never covers it.
  Disc(root, "Ring", palette::TEXT.WithAlpha(0.55f), JOYSTICK_SIZE);
  auto well = Disc(root, "Well", palette::SUNKEN.WithAlpha(0.6f), JOYSTICK_SIZE - 20);
  auto track = root.Panel("Track", palette::SUNKEN.WithAlpha(0.85f), RoundedSprite(BAR_HEIGHT / 2 + 6));
  track.Free().Anchor(ui::Align::Center).Size(2 * BAR_HALF_WIDTH + 12, BAR_HEIGHT + 12)
      .At(0, -JOYSTICK_SIZE / 2 - BAR_HEIGHT - 12);
  track.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  RaceControls::Joystick parts;
  parts.leftFill = Bar(track, "LeftFill", true);
  parts.rightFill = Bar(track, "RightFill", false);
  auto knob = Disc(well, "Knob", palette::TEXT.WithAlpha(0.92f), KNOB_SIZE);
  Disc(knob, "Dot", palette::ACCENT, KNOB_SIZE * 0.4f);
  parts.canvas = canvas.GetRect();
  parts.root = root.GetRect();
  parts.knob = knob.GetRect();
  parts.knobTravel = BAR_HALF_WIDTH;
  root.Obj()->SetActive(false);
  return parts;
}

}  // namespace dravik
