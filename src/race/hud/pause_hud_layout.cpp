/*
 * Builds the pause button and a closed menu that holds both arrangements of the controls. Both are
 * made up front with the same callbacks, and PauseHUD::Start later picks the one to show.
 */
#include "engine/ui/theme.h"
#include "race/hud/pause_hud.h"

namespace dravik {
namespace {

// The label takes the spare width, which pushes the switch to the end of the row. The switch
// starts off and gets its real position from PauseHUDLayout::UpdateStates.
Ref<ToggleWidget> SettingRow(ui::Node parent, std::string name, std::string_view key) {
  auto row = theme::ListRow(parent, std::move(name));
  theme::Body(row, "Label", key).Flex(1);
  return ToggleWidget::Create(row, "Toggle", false);
}

// The four switches and the two buttons; in landscape the switches stand in two columns.
Ref<PauseHUDLayout> BuildLayout(ui::Node menu, std::string name, bool landscape, Callback<> resume, Callback<> quit) {
  auto holder = menu.Child(std::move(name));
  holder.Fill();
  auto card = theme::Dialog(holder, "PAUSE_TITLE");
  if (landscape) card.Size(1500, -1);
  auto layout = holder.With<PauseHUDLayout>();
  auto rows = landscape ? card.Grid("Settings", {.cell = {680, theme::ROW_HEIGHT}, .gap = {theme::GAP, theme::GAP}, .columns = 2})
                        : card.Column("Settings", {.gap = theme::GAP});
  // Four switches in two columns make two rows, so the height is two rows and one gap. A fifth
  // switch would need this changed.
  if (landscape) rows.Size(-1, 2 * theme::ROW_HEIGHT + theme::GAP);
  layout->sounds = SettingRow(rows, "Sounds", "PAUSE_SOUNDS");
  layout->music = SettingRow(rows, "Music", "PAUSE_MUSIC");
  layout->driftInvert = SettingRow(rows, "DriftInvert", "PAUSE_DRIFT_INVERT");
  layout->hoodCam = SettingRow(rows, "HoodCam", "PAUSE_HOOD_CAM");
  // The group is the row around the switch, so hiding it takes the label away too.
  layout->hoodCamGroup = layout->hoodCam->Owner().Parent();
  auto buttons = card.Row("Buttons", {.gap = theme::GAP, .align = ui::Align::Center, .expand = true});
  buttons.Size(-1, theme::BUTTON_HEIGHT);
  layout->buttonQuit = theme::QuietButton(buttons, "Quit", "PAUSE_QUIT", std::move(quit));
  theme::PrimaryButton(buttons, "Resume", "PAUSE_RESUME", std::move(resume));
  return layout;
}

}  // namespace

Ref<PauseHUD> PauseHUD::Create(ui::Node parent, bool landscape) {
  auto node = parent.Child("PauseHUD");
  node.Fill();
  auto hud = node.With<PauseHUD>();
  // Start reads this flag to choose the layout, so it is set here, while the HUD is being created.
  hud->landscapeRacing = landscape;
  hud->Build(node);
  return hud;
}

void PauseHUD::Build(ui::Node root) {
  theme::IconButton(root, "ButtonPause", theme::Icon::Pause, Bind(&PauseHUD::OnClick_ToggleMenu))
      .Free()
      .Anchor(ui::Align::TopRight)
      .At(-theme::MARGIN, -theme::MARGIN);
  auto menu = root.Child("PauseMenu");
  menu.Fill();
  menuRoot = menu.Obj();
  // Resume shares the pause button's handler: with the menu open, that handler closes it and
  // releases the menu's pause.
  layoutPortrait = BuildLayout(menu, "Portrait", false, Bind(&PauseHUD::OnClick_ToggleMenu), Bind(&PauseHUD::OnClick_Quit));
  layoutLandscape = BuildLayout(menu, "Landscape", true, Bind(&PauseHUD::OnClick_ToggleMenu), Bind(&PauseHUD::OnClick_Quit));
  layoutLandscape->Owner().SetActive(false);
  // The menu must start inactive because the handler flips its current state; the first press then
  // opens it.
  menuRoot->SetActive(false);
}

}  // namespace dravik
