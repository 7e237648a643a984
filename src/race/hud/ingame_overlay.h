// Full-screen overlays of the race (the development race summary, for now), one shown at a time by id.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/ui/canvas_behavior.h"

namespace dravik {

class IngameOverlay : public CanvasBehavior {
 public:
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  enum class OverlayID : int32_t { Undefined = 0, Debug_RaceSummary = 100 };

  OverlayID id = OverlayID::Undefined;

  // Shows every overlay with this id and hides the others, in registration order.
  static void ActivateOverlay(OverlayID id);
  static void CloseAll();
  static const std::vector<IngameOverlay*>& Overlays() { return overlays; }

  void ShowCanvas();
  void HideCanvas();
  virtual void OnBecomeHidden() {}
  virtual void OnBecomeVisible() {}

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline std::vector<IngameOverlay*> overlays;
};

}  // namespace dravik
