/*
 * Maps each sort id to a fixed canvas order and applies it to the canvas on the helper's object.
 * The enum's own numbers play no part in the order.
 */
#include "frontend/ui/sort_layers.h"

namespace dravik {

int GetSortOrder(SortId id) {
  switch (id) {
    case SortId::MenuHeader: return 200;
    case SortId::Tooltip: return 400;
    case SortId::FtueDimmer: return 500;
    case SortId::OverlayMessage: return 13000;
    case SortId::FullScreenBusy: return 14000;
    case SortId::NetworkDialog: return 14100;
    case SortId::FullscreenFader: return 15000;
    case SortId::VideoPlayer: return 17000;
    case SortId::ConnectingOverlay: return 20000;
    case SortId::WebView: return 25000;
    case SortId::DevInfo: return 30000;
  }
  return 0;
}

void LayerSortingHelper::SetCanvasOrder() {
  auto canvas = Owner().Get<ui::Canvas>();
  int order = GetSortOrder(sortId);
  // 0 means no known order, so the canvas keeps the one it has.
  if (!canvas || order == 0) return;
  canvas->sortingOrder = order;
  // Only a canvas nested in another gets the override flag; a root takes just the number.
  if (!canvas->IsRoot()) canvas->overrideSorting = true;
}

}  // namespace dravik
