// The race HUD's minimap: a vertical strip showing a tenth of the track around the local player, with
// a marker per racer (those ahead drawn over those behind) and the player's progress in per cent.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "frontend/ui/canvas_behavior.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

class CarLogic;

class MinimapHUD : public CanvasBehavior {
 public:
  static constexpr float MAP_RANGE = 0.1f;

  struct Window {
    float min = 0, max = 0;
  };
  // The span of progress the strip shows around the player's progress.
  static Window WindowFor(float progress);
  // A marker's height on a strip of barSize, centred on 0.
  static float MarkerY(float progress, Window window, float barSize);
  static std::string ProgressText(float progress);

  // At the left edge in portrait; in landscape beside the nitro meter, clear of the split times.
  static Ref<MinimapHUD> Create(ui::Node parent, bool landscape);

  void Initialize(const std::vector<Ref<CarLogic>>& racers, bool landscape);
  bool Initialized() const { return initialized; }

  void Update() override;

 private:
  Ref<ui::Text> textTrackProgressPortrait, textTrackProgressLandscape;
  Ref<Object> markersRoot;
  std::vector<CarRef> players;
  CarRef player;
  std::vector<Ref<ui::Rect>> playerImages;
  float barSize = 0, markerSize = 56;
  bool initialized = false;
};

}  // namespace dravik
