/*
 * Counts the requests for a blocking overlay and shows it while the count is above zero.
 * SetEnabled changes the count, and Apply brings the overlay and the back-key listener in line
 * with it.
 */
#include "frontend/ui/fullscreen_busy_indicator.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/theme.h"
#include "frontend/ui/sort_layers.h"

namespace dravik {
namespace {
constexpr float SPIN_DEGREES_PER_SECOND = 270;
}

Ref<FullscreenBusyIndicator> FullscreenBusyIndicator::Create() {
  auto root = ui::Node::Root("FullscreenBusyIndicator", GetSortOrder(SortId::FullScreenBusy));
  auto busy = root.With<FullscreenBusyIndicator>();
  auto blocker = root.Panel("Blocker", Color::Rgb(0x05070a, 0.35f));
  blocker.Fill();
  auto ring = blocker.Panel("Spinner", theme::palette::PANEL, theme::RoundedSprite(80));
  ring.Anchor(ui::Align::Center).Size(160, 160);
  auto glyph = theme::IconLabel(ring, "Icon", theme::Icon::Settings, 96, theme::palette::ACCENT).Free().Fill();
  busy->blocker = blocker.Obj();
  busy->spinner = glyph->OwnerRef();
  // With the count still at 0 this hides the freshly built overlay.
  busy->Apply();
  return busy;
}

void FullscreenBusyIndicator::SetEnabled(bool value) {
  if (!HasInstance()) return;
  auto& self = Require();
  // Overlapping work is safe to nest: after two requests and one release the count is 1 and the
  // overlay stays. A surplus release stops at 0.
  self.refCount = value ? self.refCount + 1 : std::max(self.refCount - 1, 0);
  self.Apply();
}

bool FullscreenBusyIndicator::Enabled() { return HasInstance() && Require().refCount > 0; }

void FullscreenBusyIndicator::Apply() {
  bool on = refCount > 0;
  if (blocker && blocker->ActiveSelf() != on) blocker->SetActive(on);
  if (on)
    AndroidBackListener::AddListener(this);
  else
    AndroidBackListener::RemoveListener(this);
}

void FullscreenBusyIndicator::OnDestroy() {
  AndroidBackListener::RemoveListener(this);
  Singleton<FullscreenBusyIndicator>::OnDestroy();
}

void FullscreenBusyIndicator::Update() {
  if (refCount <= 0 || !spinner) return;
  // Unscaled time keeps the spinner turning when game time is slowed or paused; at 270 degrees a
  // second a turn takes about 1.3 seconds.
  angle -= SPIN_DEGREES_PER_SECOND * Time::UnscaledDelta();
  spinner->SetLocalEulerAngles(Vec3(0, 0, angle));
}

}  // namespace dravik
