/*
 * Keeps a map from id to control and pushes lock and highlight state to the controls in it. A lock
 * is recomputed from the feature flags, the named locks and the lock-all exceptions whenever one
 * of these changes or a control registers. The highlight in force is kept as a record, so a
 * control that registers late still receives it. A click on a highlighted control clears the
 * record before the caller's callback runs.
 */
#include "frontend/ftue/button_registry.h"

#include <algorithm>

#include "online/refresh_handler.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik {
namespace {
bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

void ButtonRegistry::Awake() {
  HighlightHelper::SetRegistry(Ref<IButtonRegistry>(this));
  // The back key waits while the flow holds the player's hand.
  AndroidBackListener::SetBlocker([] {
    // The instance is looked up on each call instead of being captured, so the blocker copes with
    // a manager that no longer exists.
    auto manager = Instance();
    return manager && manager->HasLockedOrHighlightedButtons();
  });
}

void ButtonRegistry::Start() {
  RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&ButtonRegistry::OnIdentityRefreshed));
}

void ButtonRegistry::OnDestroy() {
  Singleton::OnDestroy();
  // Cleared only while it still points here, so a registry set by someone else in the meantime
  // stays in place.
  if (HighlightHelper::Registry().Get() == this) HighlightHelper::SetRegistry({});
  AndroidBackListener::SetBlocker([] { return false; });
}

void ButtonRegistry::RegisterButton(Ref<IHighlight> data) {
  if (!data) return;
  auto id = data->ID();
  if (highlights.contains(id)) return;
  highlights[id] = data;
  // A menu opened after the locks or the highlight were set catches up here, so the flow need not
  // wait for a control to exist before it names it.
  RefreshLockState(*data);
  if (highlightDetails && Contains(highlightDetails->buttonIds, id))
    data->SetHighlight(highlightDetails->useDimmer, highlightDetails->onClick, highlightDetails->preserveOnClick);
}

void ButtonRegistry::UnregisterButton(const IHighlight& data) { highlights.erase(data.ID()); }

void ButtonRegistry::Unregister(const IHighlight& data) {
  if (auto manager = Instance()) manager->UnregisterButton(data);
}

Ref<IHighlight> ButtonRegistry::Find(const std::string& id) const {
  auto it = highlights.find(id);
  return it == highlights.end() ? Ref<IHighlight>() : it->second;
}

void ButtonRegistry::RefreshLockState(IHighlight& data) {
  auto id = data.ID();
  // One reason is enough to lock. With "A" both in the exceptions and in the named locks, "A" is
  // locked; with an empty exception list every id is. Before the first identity arrives the flag
  // list is empty, so a control that requires a flag starts locked.
  bool locked = !data.CheckFlags(featureFlags) || (lockedButtons && Contains(*lockedButtons, id)) ||
                (lockAllExceptions && !Contains(*lockAllExceptions, id));
  data.SetLock(locked);
}

void ButtonRegistry::RefreshLockStates() {
  auto copy = highlights;  // a target may leave while it is told
  for (auto& [id, target] : copy)
    if (target) RefreshLockState(*target);
}

void ButtonRegistry::LockAllButtons(std::vector<std::string> exceptions) {
  lockAllExceptions = std::move(exceptions);
  RefreshLockStates();
}

void ButtonRegistry::LockButtons(std::vector<std::string> ids) {
  // The list is stored before the loop because RefreshLockState reads it. Ids without a registered
  // control are passed over and take effect when it registers.
  lockedButtons = std::move(ids);
  for (auto& id : *lockedButtons)
    if (auto target = Find(id)) RefreshLockState(*target);
}

void ButtonRegistry::UnlockButtons() {
  lockAllExceptions.reset();
  lockedButtons.reset();
  RefreshLockStates();
}

void ButtonRegistry::SetHighlight(const std::string& highlightId, const Callback<>& onClick, bool preserveOnClick,
                                  bool useDimmer) {
  SetHighlight(std::vector<std::string>{highlightId}, onClick, preserveOnClick, useDimmer);
}

void ButtonRegistry::SetHighlight(std::vector<std::string> buttonIds, const Callback<>& onClick, bool preserveOnClick,
                                  bool useDimmer) {
  HighlightDetails details{.buttonIds = std::move(buttonIds), .preserveOnClick = preserveOnClick,
                           .useDimmer = useDimmer};
  details.onClick = Bind([this, onClick] {
    // Clearing comes first so that the callback can set the next highlight without having it
    // wiped.
    ClearHighlight();
    if (onClick) onClick();
  });
  // A record in force before is replaced without being cleared: its targets stay raised.
  highlightDetails = details;
  if (useDimmer) SetDimmer(true);
  for (auto& id : details.buttonIds)
    if (auto target = Find(id)) target->SetHighlight(useDimmer, details.onClick, preserveOnClick);
}

void ButtonRegistry::ClearHighlight() {
  SetDimmer(false);
  if (!highlightDetails) return;
  // The record is moved out and reset before the targets are told, so code they run already sees
  // no highlight in force. The dimmer goes off even when there is no record.
  auto details = std::move(*highlightDetails);
  highlightDetails.reset();
  for (auto& id : details.buttonIds)
    if (auto target = Find(id)) target->ClearHighlight();
}

std::vector<Ref<IHighlight>> ButtonRegistry::GetHighlightedButtons() const {
  std::vector<Ref<IHighlight>> out;
  if (!highlightDetails) return out;
  for (auto& id : highlightDetails->buttonIds)
    if (auto target = Find(id)) out.push_back(target);
  return out;
}

bool ButtonRegistry::HasLockedOrHighlightedButtons() const {
  return (lockedButtons && !lockedButtons->empty()) || highlightDetails.has_value();
}

bool ButtonRegistry::DimmerShown() const { return canvas && canvas->Owner().ActiveSelf(); }

void ButtonRegistry::SetDimmer(bool on) {
  if (canvas) canvas->Owner().SetActive(on);
}

void ButtonRegistry::OnIdentityRefreshed(const PlayerIdentity* identity) {
  // A missing identity keeps the flags of the last one, so the locks do not change.
  if (!identity) return;
  SetFeatureFlags(identity->Flags());
}

void ButtonRegistry::SetFeatureFlags(std::vector<FeatureFlag> flags) {
  featureFlags = std::move(flags);
  RefreshLockStates();
}

}  // namespace dravik
