/*
 * Owns the marker record and keeps the badges in step with it. A start task waits for its gate,
 * loads the stored record and only then subscribes to the identity, team and shop refreshes; the
 * event refresh joins once the events flag is seen. Each refresh runs its checks on the record,
 * then RefreshTargets saves it and tells the registered items. While there is no record,
 * additions, saves and the team, shop and event updates do nothing, and only an identity can
 * create one.
 */
#include "frontend/widgets/markers/attention_marker_manager.h"

#include <algorithm>

#include "analytics/consent/consent_management_helper.h"
#include "engine/core/world.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/dynamic_popup.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/widgets/markers/attention_sources.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik {
namespace {

// Null until the login manager exists and its static data is initialized; callers pass the null on
// to the checks, which handle it.
const StaticDataBlob* StaticData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

bool ReadyToStart() {
  auto connection = ConnectionManager::Instance();
  return connection && connection->IsModeSelected() && StaticData() && ConsentManagementHelper::AllConsentsReady();
}

}  // namespace

Ref<AttentionMarkerManager> AttentionMarkerManager::Create() {
  if (auto existing = Instance()) return existing;
  return Object::Create("AttentionMarkerManager")->Add<AttentionMarkerManager>();
}

void AttentionMarkerManager::OnEnable() {
  // The flag is never reset, so enabling the object again adds no second pause handler and starts
  // no second task.
  if (starting) return;
  starting = true;
  World::Get().onPause.Add(Bind(&AttentionMarkerManager::OnApplicationPause));
  StartTask(task_Start());
}

void AttentionMarkerManager::OnApplicationPause(bool paused) {
  if (paused || !eventsUnlocked) return;
  ServerAPI::API_EventGet({}, {});
}

Task AttentionMarkerManager::task_Start() {
  // The gate is looked up at each test, so a startGate set while the task is waiting still takes
  // effect.
  co_await Until([this] { return startGate ? startGate() : ReadyToStart(); });
  // Filled before the identity handler exists, because CheckClothing needs this list to leave
  // default clothes unmarked.
  defaultClothing.clear();
  if (auto* data = StaticData())
    for (auto& item : data->clothing.clothes)
      if (item.isDefault) defaultClothing.push_back(item.id);
  if (auto text = SecureStorage::ReadValue(SecureStorage::GROUP_USER_DATA, STORAGE_KEY)) {
    auto stored = json::Parse<MarkerStorage>(*text, false);
    // A record without a version keeps the default 0 and is dropped, as is one that does not
    // parse; SaveToFile writes version 1. The record then stays empty until the next identity
    // builds it.
    if (stored && stored->version > 0) markerStorage = std::move(*stored);
  }
  started = true;
  // Items that registered before the record was loaded were told there is no marker, so they are
  // all told again.
  RefreshAllMarkerStates();
  // Subscribed only after the load: an identity arriving earlier would find no record and generate
  // a new one in place of the stored one.
  RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&AttentionMarkerManager::OnIdentityRefresh),
                                         "attention_identity", Priority::Minor);
  RefreshHandler::Create<answer::TeamsTrackWrapper>(OwnerRef(), Bind(&AttentionMarkerManager::OnTeamsTrackRefreshed),
                                                    "attention_team", Priority::Minor);
  RefreshHandler::Create<answer::ShopData>(OwnerRef(), Bind(&AttentionMarkerManager::OnShopDataRefreshed),
                                           "attention_shop", Priority::Minor);
}

void AttentionMarkerManager::RegisterMarker(AttentionMarkerItem& item) {
  auto manager = Instance();
  if (!manager) return;
  Ref<AttentionMarkerItem> ref(&item);
  auto& items = manager->activeItems;
  // Drops references whose item is gone, then adds this one unless it is already listed, so
  // registering twice is harmless.
  std::erase_if(items, [](const Ref<AttentionMarkerItem>& i) { return !i; });
  if (std::find(items.begin(), items.end(), ref) == items.end()) items.push_back(ref);
  manager->RefreshMarkerState(item);
}

void AttentionMarkerManager::UnregisterMarker(AttentionMarkerItem& item) {
  auto manager = Instance();
  if (!manager) return;
  Ref<AttentionMarkerItem> ref(&item);
  std::erase_if(manager->activeItems, [&](const Ref<AttentionMarkerItem>& i) { return !i || i == ref; });
}

void AttentionMarkerManager::ClearAttentionTarget(AttentionCategory category, const std::vector<std::string>& ids) {
  auto manager = Instance();
  if (!manager) return;
  auto& storage = manager->markerStorage;
  // Saves and redraws only when a marker really went, so screens may call this freely.
  if (storage && attention::RemoveExistingMarkers(*storage, category, ids)) manager->RefreshTargets();
}

void AttentionMarkerManager::ClearData() {
  SecureStorage::ClearStorageValues(SecureStorage::GROUP_USER_DATA, {STORAGE_KEY});
  if (auto manager = Instance()) manager->markerStorage.reset();
}

// With refresh false a caller can add several markers and then call RefreshTargets once, for a
// single save. Without a record the marker is dropped.
void AttentionMarkerManager::AddAttentionTarget(AttentionData data, bool refresh) {
  if (!markerStorage) return;
  markerStorage->markers.push_back(std::move(data));
  if (refresh) RefreshTargets();
}

void AttentionMarkerManager::RefreshTargets() {
  SaveToFile();
  RefreshAllMarkerStates();
}

void AttentionMarkerManager::SaveToFile() {
  if (!markerStorage) return;
  markerStorage->version = attention::STORAGE_VERSION;
  SecureStorage::StoreValue(SecureStorage::GROUP_USER_DATA, STORAGE_KEY, std::string_view(json::ToJson(*markerStorage)));
}

void AttentionMarkerManager::RefreshAllMarkerStates() {
  auto items = activeItems;  // an item may leave while it is told
  for (auto& item : items)
    if (item) RefreshMarkerState(*item);
}

void AttentionMarkerManager::RefreshMarkerState(AttentionMarkerItem& item) {
  item.Refresh(markerStorage ? attention::PickMarker(*markerStorage, item.Data()) : nullptr);
}

bool AttentionMarkerManager::HasFlag(FeatureFlag flag) const {
  return std::find(currentFlags.begin(), currentFlags.end(), flag) != currentFlags.end();
}

void AttentionMarkerManager::OnIdentityRefresh(const PlayerIdentity* identity) {
  if (!identity) return;
  // The first identity seeds the record with what the player already has, so that old possessions
  // are not announced as new. From here on markerStorage is filled.
  if (!markerStorage) markerStorage = attention::GenerateFromNewIdentity(*identity);
  // Kept for HasFlag, since the shop refresh brings no identity of its own.
  currentFlags = identity->Flags();
  // The first time the events are open, their refreshes join the identity's.
  if (!eventsUnlocked && HasFlag(FeatureFlag::Events)) {
    // Stays set for the manager's life, so the handler is created once; it also lets a resume ask
    // for the events.
    eventsUnlocked = true;
    RefreshHandler::Create<answer::GetEvents, PlayerIdentity>(
        OwnerRef(), Bind(&AttentionMarkerManager::UpdateEventMarkers), "attention_events", "attention_events_identity",
        Priority::Minor);
  }
  auto* data = StaticData();
  auto& storage = *markerStorage;
  attention::CheckFlags(storage, *identity);
  attention::CheckRankUps(storage, *identity, data);
  attention::CheckRankingClaims(storage, *identity, data);
  attention::CheckMentors(storage, *identity, data);
  attention::CheckCarCustomizations(storage, *identity, data);
  attention::CheckClothing(storage, *identity, data, defaultClothing);
  attention::CheckLicense(storage, *identity, data);
  // One save and one redraw cover all the checks above.
  RefreshTargets();
}

void AttentionMarkerManager::OnTeamsTrackRefreshed(const answer::TeamsTrackWrapper* track) {
  if (!track || !markerStorage) return;
  attention::CheckTeamMissions(*markerStorage, *track, StaticData());
  RefreshTargets();
}

void AttentionMarkerManager::UpdateEventMarkers(const answer::GetEvents* events, const PlayerIdentity* identity) {
  if (!events || !identity || !markerStorage) return;
  // Stays empty without a connection, and the event check then changes nothing and returns no
  // promos.
  std::optional<int64_t> now;
  if (auto connection = ConnectionManager::Instance()) now = connection->ServerBackedTimestamp();
  for (auto& promo : attention::UpdateEventMarkers(*markerStorage, *events, *identity, now))
    StartTask(task_ShowPopup(promo));
  RefreshTargets();
}

Task AttentionMarkerManager::task_ShowPopup(DataDynamicPopup popup) {
  // The promo page is a single one: a second promo waits until the first is closed, or it would
  // take the page over before the player saw the first.
  co_await Until([this] {
    if (!(popupGate ? popupGate() : SessionHelpers::AllowMainPopups())) return false;
    auto pages = PageManager::Instance();
    return !pages || !pages->IsInStack({PageIds::Overlay::DYNAMIC_POPUP});
  });
  // Looked up again after the wait, which also ends when there is no page manager; the promo is
  // dropped in that case.
  auto pages = PageManager::Instance();
  if (!pages) co_return;
  if (auto page = pages->Push<DynamicPopup>(PageIds::Overlay::DYNAMIC_POPUP)) page->Initialize(popup);
}

void AttentionMarkerManager::OnShopDataRefreshed(const answer::ShopData* shop) {
  if (!shop || !markerStorage) return;
  attention::CheckShopItems(*markerStorage, *shop, HasFlag(FeatureFlag::Shop));
  RefreshTargets();
}

}  // namespace dravik
