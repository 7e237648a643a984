// The fixed draw order of the overlay canvases; higher draws on top and is hit first. Menu pages sit
// beneath these at 51 and up (their stack depth plus 50); the first-time flow's mentor and highlight
// sit just above its dimmer. The network layer's dialogs sit above the busy overlay, beneath the fader.
#pragma once

#include "engine/ui/canvas.h"

namespace dravik {

enum class SortId {
  MenuHeader = 1,
  FullscreenFader = 2,
  ConnectingOverlay = 3,
  FtueDimmer = 4,
  VideoPlayer = 5,
  WebView = 6,
  FullScreenBusy = 7,
  Tooltip = 8,
  DevInfo = 9,
  OverlayMessage = 10,
  NetworkDialog = 11,  // the base of the network layer's dialogs (plus their stack depth)
};

inline constexpr int FTUE_MENTOR_OFFSET = 1;     // the mentor dialogue, over the dimmer
inline constexpr int FTUE_HIGHLIGHT_OFFSET = 5;  // a highlighted control, over the dimmer

// The canvas order of a sort id; 0 for one outside the table.
int GetSortOrder(SortId id);

// Puts its object's canvas at the order of its sort id when it wakes.
class LayerSortingHelper : public Component {
 public:
  explicit LayerSortingHelper(SortId id = SortId::MenuHeader) : sortId(id) {}
  SortId sortId;
  void SetCanvasOrder();
  void Awake() override { SetCanvasOrder(); }
};

}  // namespace dravik
