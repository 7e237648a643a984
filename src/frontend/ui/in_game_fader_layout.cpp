/*
 * Builds the fader's root canvas with one filling black panel; the fader sits on the root, so its
 * group fades the whole tree.
 */
#include "engine/ui/node.h"
#include "frontend/ui/in_game_fader.h"
#include "frontend/ui/sort_layers.h"

namespace dravik {

Ref<InGameFader> InGameFader::Create() {
  auto root = ui::Node::Root("InGameFader", GetSortOrder(SortId::FullscreenFader));
  auto black = root.Panel("Black", Color::Black());
  black.Fill();
  black.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  return root.With<InGameFader>();
}

}  // namespace dravik
