/*
 * Lets the player change name and icon. OnShow waits for the static data and then subscribes to
 * the identity; the first identity runs SetupOnce, and each one refreshes locks, name and
 * selector. The two edits travel differently: a name is sent when accepted, while a chosen icon
 * waits in updatedData until OnHide sends it. currentData holds what the last identity said, and
 * both edits are compared with it to tell a real change from none.
 */
#include "garage/profile/player_edit_page.h"

#include <algorithm>

#include "engine/core/time.h"
#include "online/login_manager.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

// Null until the login manager exists and its static data is initialized, so callers either wait
// for it or check the result.
const StaticDataBlob* LoadedData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

std::string Lower(std::string text) {
  // Converts ASCII letters only and leaves other bytes alone, independent of the locale.
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

// --- One icon cell ---

void UIPlayerEditIcon::Initialize(std::string id, Callback<std::string> click) {
  iconId = std::move(id);
  onClick = std::move(click);
  if (button) {
    // A fresh event replaces the old one, so initializing a cell again does not leave two click
    // handlers on it.
    button->onClick = std::make_shared<Event<>>();
    *button->onClick += Bind(&UIPlayerEditIcon::OnClick);
  }
  StreamSprite();
}

void UIPlayerEditIcon::StreamSprite() {
  if (icon) icon->InitializeAddressable(Lower(iconId), std::nullopt, true);
}

void UIPlayerEditIcon::Release() {
  if (icon) icon->Release();
}

void UIPlayerEditIcon::SetLocked(bool value) {
  locked = value;
  if (lockImage) lockImage->SetActive(value);
  if (button) button->SetInteractable(!value);
  float alpha = value ? LOCKED_ALPHA : 1.0f;
  if (canvas) canvas->alpha = alpha;
  // With alpha at 1 the background is black; a locked cell gets a grey that is lighter the lower
  // LOCKED_ALPHA is.
  if (bg) bg->SetColor(Color(1 - alpha, 1 - alpha, 1 - alpha, 1));
}

void UIPlayerEditIcon::OnClick() {
  if (onClick) onClick(iconId);
}

void SelectorPulse::Update() {
  if (elapsed >= SECONDS) return;
  // Capping at SECONDS makes the last step land on t = 1, where the scale is exactly 1. Halfway, t
  // * (2 - t) is 0.75, so three quarters of the growth is already done. Unscaled time keeps the
  // pulse independent of the game's time scale.
  elapsed = std::min(SECONDS, elapsed + Time::UnscaledDelta());
  float t = elapsed / SECONDS;
  float scale = FROM_SCALE + (1 - FROM_SCALE) * t * (2 - t);  // eases out
  Owner().SetLocalScale(Vec3(scale, scale, 1));
}

// --- The page ---

request::UpdateIdentity PlayerEditPage::ProfileData::Request() const {
  request::UpdateIdentity update;
  // Empty fields are left out of the request, so only what was changed is sent.
  if (!name.empty()) update.name = name;
  if (!iconId.empty()) update.iconId = iconId;
  if (!badgeId.empty()) update.badgeId = badgeId;
  return update;
}

void PlayerEditPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  initOp.Stop();
  initOp = StartTask(task_Initialize());
  if (buttonBadge) buttonBadge->SetActive(false);
  // OnHide released the sprites of cells that outlive it, so they are streamed again. On the first
  // showing there are no cells yet.
  for (auto& [id, cell] : loadedIcons)
    if (cell) cell->StreamSprite();
}

Task PlayerEditPage::task_Initialize() {
  if (layoutLoading) layoutLoading->SetActive(true);
  if (layoutTabs) layoutTabs->SetActive(false);
  // The static data may still be loading when the page opens; the lines below dereference it
  // without a check and rely on this wait.
  co_await Until([] { return LoadedData() != nullptr; });
  SetNameState(NameState::Initialize);
  // Must be set before the subscription, because SetupOnce reads it when the first identity
  // arrives.
  nameMaxLength = LoadedData()->sharedConfig.maxPlayerNameLength;
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&PlayerEditPage::OnIdentityRefreshed),
                                                          {}, Priority::Minor);
}

// Runs once per page object, guarded by `initialized`, since a second run would add the tab and
// input handlers again.
void PlayerEditPage::SetupOnce() {
  for (auto& tab : tabs) {
    if (!tab.toggle || !tab.target) continue;
    // The handler captures its own reference to this tab's target, so it does not depend on the
    // loop variable.
    Ref<Object> target = tab.target;
    tab.toggle->onValueChanged += Bind([target](bool on) {
      if (target) target->SetActive(on);
    });
    // All targets start hidden and the first is shown below. Its toggle is set without
    // notification, so the target has to be activated by hand.
    target->SetActive(false);
  }
  if (!tabs.empty() && tabs.front().toggle) {
    tabs.front().toggle->SetIsOnWithoutNotify(true);
    if (tabs.front().target) tabs.front().target->SetActive(true);
  }
  if (inputNameChange) {
    inputNameChange->characterLimit = nameMaxLength;
    inputNameChange->onValueChanged += Bind(&PlayerEditPage::OnInput_NameChanged);
  }
  if (selectorIcon) {
    selectorIcon->SetParent(OwnerRef(), false);
    selectorIcon->SetActive(false);
  }
  if (const StaticDataBlob* blob = LoadedData(); blob && protoIcon && iconParent)
    for (auto& id : blob->dataBoardCustomization.icons) {
      if (loadedIcons.contains(id)) continue;  // each id once
      auto cell = protoIcon(ui::Node(iconParent));
      if (!cell) continue;
      cell->Owner().SetName("Icon_" + id);  // found by name in scripts
      cell->Owner().SetActive(true);
      cell->Initialize(id, Bind(&PlayerEditPage::OnClick_IconSelected));
      loadedIcons[id] = cell;
      // Keeps the order of the data, which OnIdentityRefreshed walks to sort the cells.
      iconOrder.push_back(id);
    }
  initialized = true;
}

void PlayerEditPage::OnIdentityRefreshed(const PlayerIdentity* identity) {
  // Without an identity there is nothing to edit, so the page closes.
  if (!identity) {
    PopSelf();
    return;
  }
  if (layoutLoading) layoutLoading->SetActive(false);
  if (layoutTabs) layoutTabs->SetActive(true);
  if (!initialized) SetupOnce();
  // Unlocked icons move to the front one after another, so they end up in reverse list order.
  auto& unlocked = identity->UnlockedIcons();
  for (auto& id : iconOrder) {
    auto& cell = loadedIcons[id];
    if (!cell) continue;
    bool isUnlocked = std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
    cell->SetLocked(!isUnlocked);
    // With a, b, c in the data and a and c unlocked, a moves to the front, then c, giving c, a, b.
    // Repeating this on a later refresh gives the same order.
    if (isUnlocked) cell->Owner().SetAsFirstSibling();
  }
  std::string name = identity->PlayerName(LocalizationHelper::Find("GENERAL_YOU"));
  if (inputNameChange && inputNameChange->placeholder) inputNameChange->placeholder->SetText(name);
  // Set before the input's text, because OnInput_NameChanged compares the text with
  // currentData.name and would otherwise take the refreshed name for an edit.
  currentData = ProfileData{name, identity->playerIcon.iconId, identity->playerIcon.badgeId};
  if (inputNameChange) inputNameChange->SetText(name);
  // An icon chosen on this page waits to be sent on hide; the selector stays on it whatever the
  // refresh brings (a name change is one).
  SetIcon(updatedData.iconId.empty() ? currentData.iconId : updatedData.iconId);
}

void PlayerEditPage::SetIcon(const std::string& iconId) {
  auto it = iconId.empty() ? loadedIcons.end() : loadedIcons.find(iconId);
  if (!selectorIcon) return;
  // An empty or unknown id, or one without a cell, hides the selector.
  if (it == loadedIcons.end() || !it->second) {
    selectorIcon->SetActive(false);
    return;
  }
  // The selector becomes a child of the chosen cell and so moves with it when the grid is
  // reordered.
  selectorIcon->SetParent(it->second->OwnerRef(), false);
  selectorIcon->SetActive(true);
  if (selectorPulse) selectorPulse->Restart();
}

// Read from the selector's parent rather than from the stored data, so it reports what is shown;
// empty while the selector is hidden.
std::string PlayerEditPage::SelectedIcon() const {
  if (!selectorIcon || !selectorIcon->ActiveSelf()) return {};
  for (auto& [id, cell] : loadedIcons)
    if (cell && selectorIcon->Parent() == cell->OwnerRef()) return id;
  return {};
}

std::vector<Ref<UIPlayerEditIcon>> PlayerEditPage::IconsInGridOrder() const {
  std::vector<Ref<UIPlayerEditIcon>> out;
  if (!iconParent) return out;
  // Follows the order of the children, which differs from iconOrder once unlocked cells have moved
  // forward.
  for (auto& child : iconParent->Children())
    if (auto cell = child->Get<UIPlayerEditIcon>()) out.push_back(cell);
  return out;
}

void PlayerEditPage::OnClick_IconSelected(const std::string& iconId) {
  // Going back to the current icon clears the pending choice. With a current, picking b stores b,
  // and picking a again stores nothing.
  updatedData.iconId = iconId != currentData.iconId ? iconId : std::string();
  SetIcon(iconId);
}

void PlayerEditPage::OnInput_NameChanged(const std::string& value) {
  if (value == currentData.name)
    SetNameState(NameState::Initialize);
  else
    SetNameState(value.empty() ? NameState::Empty : NameState::Waiting);
}

void PlayerEditPage::SetNameState(NameState state) {
  nameState = state;
  bool processing = state == NameState::Processing;
  // Clearing without notification avoids calling OnInput_NameChanged from within itself.
  if (state == NameState::Empty && inputNameChange) inputNameChange->SetTextWithoutNotify({});
  if (inputNameChange && state != NameState::Initialize) inputNameChange->SetInteractable(!processing);
  if (buttonNameAccept) {
    // The accept button stays visible while a request runs but can only be pressed in Waiting, so
    // one name is not sent twice.
    buttonNameAccept->Owner().SetActive(state == NameState::Waiting || processing);
    buttonNameAccept->SetInteractable(state == NameState::Waiting);
  }
  if (buttonIcon) buttonIcon->SetActive(state == NameState::Waiting);
  if (buttonSpinner) buttonSpinner->SetActive(processing);
  if (textNameInfo) textNameInfo->Owner().SetActive(state == NameState::Info);
}

void PlayerEditPage::OnClick_AcceptName() {
  // An empty name is never sent.
  if (!inputNameChange || inputNameChange->GetText().empty()) return;
  SetNameState(NameState::Processing);
  request::UpdateIdentity update;
  update.name = inputNameChange->GetText();
  // Success and failure both end in Info, which unlocks the input again and shows the message set
  // just before.
  ServerAPI::API_UpdateName(Priority::Minor, update, Bind([this](const PlayerIdentity&) {
                              if (textNameInfo) textNameInfo->SetTag("PROFILE_EDIT_CHANGE_NAME_SUCCESS");
                              SetNameState(NameState::Info);
                            }),
                            Bind([this](int, const std::string& errorTag) {
                              if (textNameInfo) textNameInfo->SetFormat("PROFILE_EDIT_CHANGE_NAME_FAILED", {errorTag});
                              SetNameState(NameState::Info);
                            }));
}

void PlayerEditPage::OnClick_Close() { PopSelf(); }

void PlayerEditPage::OnHide() {
  Page::OnHide();
  // Keeps a page hidden during the wait for static data from subscribing afterwards.
  initOp.Stop();
  for (auto& [id, cell] : loadedIcons)
    if (cell) cell->Release();
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = {};
  // Sent without callbacks, as the page is already closing. The reset comes after the request is
  // built, so the next showing starts with no pending change.
  if (updatedData.HasData()) ServerAPI::API_UpdateIdentity(updatedData.Request(), {}, {});
  updatedData = {};
}

}  // namespace dravik
