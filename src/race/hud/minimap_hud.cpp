/*
 * Draws a vertical strip with a marker per racer, showing the stretch of track around the local
 * player. Initialize builds the markers, and Update does nothing before it; from the Race state
 * on, Update reads the racers' progress, fits it to the window, and moves and reorders the
 * markers. players and playerImages are matched by index, which is why a null racer gets a marker
 * too.
 */
#include "race/hud/minimap_hud.h"

#include <algorithm>

#include "engine/ui/theme.h"
#include "race/hud/hud_race.h"
#include "simulation/car/car_logic.h"

namespace dravik {

// The window stays MAP_RANGE wide and is pushed back inside 0 to 1 near the ends. Were MAP_RANGE
// 0.2, p = 0.05 would give 0 to 0.2, and p = 0.5 would give 0.4 to 0.6.
MinimapHUD::Window MinimapHUD::WindowFor(float p) {
  if (p < MAP_RANGE / 2) return {0, MAP_RANGE};
  if (p > 1 - MAP_RANGE / 2) return {1 - MAP_RANGE, 1};
  return {p - MAP_RANGE / 2, p + MAP_RANGE / 2};
}

float MinimapHUD::MarkerY(float progress, Window window, float barSize) {
  // A racer outside the window sticks to its edge. The result counts from the bar's middle: with a
  // barSize of 600 the window's lower end gives -300 and its upper end 300.
  float q = std::clamp(progress, window.min, window.max);
  return (q - window.min) / MAP_RANGE * barSize - 0.5f * barSize;
}

// The cast cuts off the fraction, so 0.999 reads 99%.
std::string MinimapHUD::ProgressText(float progress) { return std::to_string(static_cast<int>(progress * 100)) + "%"; }

void MinimapHUD::Initialize(const std::vector<Ref<CarLogic>>& racers, bool landscape) {
  barSize = Owner().Get<ui::Rect>()->Size().y - 0.5f * markerSize;
  players.assign(racers.begin(), racers.end());
  for (auto& racer : racers) {
    bool local = racer && racer->Details().IsLocalPlayer();
    auto marker = ui::Node(markersRoot).Panel("Marker", local ? theme::palette::ACCENT : theme::palette::TEXT,
                                               theme::RoundedSprite(markerSize / 2));
    marker.Free().Anchor(ui::Align::Center).Size(local ? markerSize : markerSize * 0.7f, local ? markerSize : markerSize * 0.7f);
    marker.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
    playerImages.push_back(marker.GetRect());
    if (local) player = racer;
  }
  SetVisibility(false);
  if (textTrackProgressPortrait) textTrackProgressPortrait->SetEnabled(!landscape);
  if (textTrackProgressLandscape) textTrackProgressLandscape->SetEnabled(landscape);
  initialized = true;
}

void MinimapHUD::Update() {
  auto* race = HudRace::Current();
  if (!initialized || !race || race->SessionState() < HudRace::State::Race || !player) return;
  SetVisibility(true);
  // The racers are all measured from the local player's start index, so their progress compares on
  // one scale.
  int start = player->StartSplineIndex();
  float p = player->GetRelativeProgress(start);
  for (auto& text : {textTrackProgressPortrait, textTrackProgressLandscape})
    if (text) text->SetText(ProgressText(p));
  auto window = WindowFor(p);
  for (size_t i = 0; i < players.size() && i < playerImages.size(); ++i) {
    if (!players[i] || !playerImages[i]) continue;
    playerImages[i]->SetAnchoredPosition({0, MarkerY(players[i]->GetRelativeProgress(start), window, barSize)});
    // The number of racers behind this one becomes its sibling index: positions 10, 30 and 20 give
    // 0, 2 and 1, so the leader's is the highest.
    int behind = 0;
    for (size_t j = 0; j < players.size(); ++j)
      if (j != i && players[j] && players[j]->RelativeSplinePosition() < players[i]->RelativeSplinePosition()) ++behind;
    playerImages[i]->Owner().SetSiblingIndex(behind);
  }
}

Ref<MinimapHUD> MinimapHUD::Create(ui::Node parent, bool landscape) {
  auto strip = parent.Child("Minimap");
  if (landscape)
    strip.Free().Anchor(ui::Align::Right).Pivot(1, 0.5f).Size(90, 620).At(-theme::MARGIN - 220, -40);
  else
    strip.Free().Anchor(ui::Align::Left).Pivot(0, 0.5f).Size(90, 620).At(theme::MARGIN, 0);
  auto map = strip.With<MinimapHUD>();
  map->CanvasGroup()->blocksRaycasts = false;
  auto bar = strip.Panel("Bar", Color::Rgb(0x161c26, 0.7f), theme::RoundedSprite(20));
  bar.Free().Anchor(ui::Align::Center).Size(40, 620);
  bar.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  // The markers get a parent of their own, so the sibling indices set in Update order them among
  // themselves and leave the bar and texts alone.
  auto markers = strip.Child("Markers");
  markers.Free().Fill();
  map->markersRoot = markers.Obj();
  auto style = theme::CaptionStyle();
  style.align = HAlign::Center;
  style.wrap = false;
  style.color = theme::palette::TEXT;
  map->textTrackProgressPortrait = strip.Literal("ProgressPortrait", "", style)
                                       .Free()
                                       .Anchor(ui::Align::Bottom)
                                       .Pivot(0.5f, 1)
                                       .Size(120, 50)
                                       .At(0, -10);
  map->textTrackProgressLandscape = strip.Literal("ProgressLandscape", "", style)
                                        .Free()
                                        .Anchor(ui::Align::Top)
                                        .Pivot(0.5f, 0)
                                        .Size(120, 50)
                                        .At(0, 10);
  return map;
}

}  // namespace dravik
