/*
 * Keeps a shared list of overlays, entered in Awake and left in OnDestroy, and switches them by
 * id; each switch shows or hides the canvas before the overlay's hook runs.
 */
#include "race/hud/ingame_overlay.h"

#include <algorithm>

#include "engine/core/log.h"
#include "race/hud/hud_part.h"

namespace dravik {

void IngameOverlay::ActivateOverlay(OverlayID id) {
  if (id == OverlayID::Undefined) {
    Log::Warning("HUD", "Trying to activate overlay with Undefined ID");
    return;
  }
  // Walks a copy, as a hook that adds or removes an overlay would change the list under the loop.
  for (auto* overlay : std::vector<IngameOverlay*>(overlays)) {
    if (overlay->id == id) {
      overlay->ShowCanvas();
      overlay->OnBecomeVisible();
    } else {
      overlay->HideCanvas();
      overlay->OnBecomeHidden();
    }
  }
}

void IngameOverlay::CloseAll() {
  for (auto* overlay : std::vector<IngameOverlay*>(overlays)) {
    overlay->HideCanvas();
    overlay->OnBecomeHidden();
  }
}

void IngameOverlay::ShowCanvas() { ShowHudPart(*this, true); }
void IngameOverlay::HideCanvas() { ShowHudPart(*this, false); }

void IngameOverlay::Awake() {
  HideCanvas();
  if (std::find(overlays.begin(), overlays.end(), this) == overlays.end()) overlays.push_back(this);
}

void IngameOverlay::OnDestroy() { std::erase(overlays, this); }

}  // namespace dravik
