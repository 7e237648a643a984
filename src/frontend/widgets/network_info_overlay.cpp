/*
 * Builds a hidden pill on a canvas of its own and shows or hides it from a static call that finds
 * the single instance. The stored tag is the state: a non-empty tag means the pill is up, and an
 * empty one takes it down while the last text stays in place.
 */
#include "frontend/widgets/network_info_overlay.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/theme.h"
#include "frontend/ui/sort_layers.h"
#include "frontend/widgets/loading_spinner.h"
#include "toolbox/core/global_data.h"

namespace dravik {
namespace {
// Canvas units: the pill's size, and how far above the bottom edge it floats (clear of the tab bar).
constexpr float WIDTH = 720, HEIGHT = 88, LIFT = 250, DOT = 14;
}  // namespace

Ref<NetworkInfoOverlay> NetworkInfoOverlay::Create() {
  auto root = ui::Node::Root("NetworkInfoOverlay", GetSortOrder(SortId::ConnectingOverlay));
  // Without a raycaster this canvas catches no touches, so the pages beneath keep theirs.
  Object::Destroy(root.Obj()->Get<ui::Raycaster>());
  auto overlay = root.With<NetworkInfoOverlay>();
  auto pill = root.Row("Panel", {.gap = 24, .padding = ui::Padding::Sides(40, 0), .align = ui::Align::Center,
                                 .stretch = false});
  pill.Anchor(ui::Align::Bottom).Size(WIDTH, HEIGHT).At(0, LIFT);
  auto back = pill.With<ui::Image>();
  back->SetColor(Color::Rgb(0x0b0f15, 0.82f));
  back->SetSprite(theme::RoundedSprite(HEIGHT / 2));
  back->SetType(ui::ImageType::Sliced);
  back->SetRaycastTarget(false);
  LoadingSpinner(pill, "Dots", DOT);
  overlay->infoText = theme::Caption(pill, "Text", "");
  overlay->panel = pill.Obj();
  overlay->panel->SetActive(false);
  GlobalData::KeepPersistent(root.Obj());
  return overlay;
}

void NetworkInfoOverlay::SetMessage(std::string_view localizationTag) {
  if (!HasInstance()) return;
  auto& self = Require();
  self.tag = std::string(localizationTag);
  if (!self.tag.empty() && self.infoText) self.infoText->SetKey(self.tag);
  // Toggled only when the state changes, so a second message just swaps the text of a pill that is
  // already up.
  if (self.panel && self.panel->ActiveSelf() != !self.tag.empty()) self.panel->SetActive(!self.tag.empty());
}

bool NetworkInfoOverlay::Showing() const { return panel && panel->ActiveSelf(); }

}  // namespace dravik
