/*
 * Builds two roots under one full-size node, the loading card and the tap prompt, and stores them
 * for SetState to switch; both cards take the same place because at most one is switched on.
 */
#include "engine/ui/theme.h"
#include "race/hud/loading_hud.h"

namespace dravik {

Ref<LoadingHUD> LoadingHUD::Create(ui::Node parent) {
  auto node = parent.Child("LoadingHUD");
  node.Fill();
  auto hud = node.With<LoadingHUD>();

  auto loading = theme::Card(node, "RootLoading", theme::palette::PANEL);
  loading.Free().Anchor(ui::Align::Bottom).Pivot(0.5f, 0).Size(860, 150).At(0, 260);
  auto text = theme::Body(loading, "TextLoading", "LOADING_INFO_LOADING_LEVEL").Free().Fill(24);
  auto style = text->Style();
  style.align = HAlign::Center;
  style.verticalAlign = VAlign::Middle;
  text->SetStyle(style);
  hud->textLoading = text->Owner().Add<TextLocalized>();
  hud->rootLoading = loading.Obj();

  // The whole screen takes the tap; the prompt sits low, clear of the cars.
  auto tap = node.Panel("RootTap", Color::Clear());
  tap.Free().Fill();
  auto button = tap.With<ui::Button>();
  button->useColors = false;
  *button->onClick += hud->Bind([h = hud.Get()] { h->OnClick_Tap(); });
  auto prompt = theme::Card(tap, "Prompt", theme::palette::ACCENT);
  prompt.Free().Anchor(ui::Align::Bottom).Pivot(0.5f, 0).Size(760, 150).At(0, 260);
  // The card would otherwise be a touch target of its own in front of the full-screen button; this
  // leaves the tap to RootTap.
  prompt.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto row = prompt.Row("Row", {.gap = theme::GAP, .align = ui::Align::Center, .stretch = false});
  row.Fill();
  theme::IconLabel(row, "Icon", theme::Icon::Touch, 72);
  theme::Heading(row, "Text", "LOADING_TAP_TO_START");
  // The whole tap area is stored, not just the card, so hiding the prompt also takes the button
  // off the screen.
  hud->rootTap = tap.Obj();
  return hud;
}

}  // namespace dravik
