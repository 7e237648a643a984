// Keeps the menus' red dots: the stored markers and what the player has already seen, kept in the
// encrypted store, renewed from the player's state and the shop whenever these are refreshed, and told
// to every visible marker item. Screens add their own markers and clear them once looked at.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "data/api/answers/event.h"
#include "data/api/answers/shop.h"
#include "data/api/answers/team.h"
#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "frontend/widgets/markers/attention_data.h"
#include "frontend/widgets/markers/attention_marker_item.h"
#include "online/refresh_handler.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class AttentionMarkerManager : public Singleton<AttentionMarkerManager> {
 public:
  static constexpr const char* STORAGE_KEY = "AttentionMarkers";

  // What the start waits for before it reads the store: by default a chosen connection mode, the
  // static data and every consent answer.
  std::function<bool()> startGate;
  // When a promo popup may open: by default when the main menu allows its popups.
  std::function<bool()> popupGate;

  static Ref<AttentionMarkerManager> Create();

  static void RegisterMarker(AttentionMarkerItem& item);
  static void UnregisterMarker(AttentionMarkerItem& item);
  // Empty ids clear the whole category; otherwise the markers holding all the ids.
  static void ClearAttentionTarget(AttentionCategory category, const std::vector<std::string>& ids = {});
  // Forgets the stored record (another account, deleted data); the next identity makes a new one.
  static void ClearData();

  void AddAttentionTarget(AttentionData data, bool refresh = true);
  void RefreshTargets();
  void RefreshAllMarkerStates();
  void RefreshMarkerState(AttentionMarkerItem& item);

  void OnIdentityRefresh(const PlayerIdentity* identity);
  void OnTeamsTrackRefreshed(const answer::TeamsTrackWrapper* track);
  void OnShopDataRefreshed(const answer::ShopData* shop);
  void UpdateEventMarkers(const answer::GetEvents* events, const PlayerIdentity* identity);
  // On resuming from a pause the events are asked again; their answer comes back through the refresh.
  void OnApplicationPause(bool paused);

  const std::optional<MarkerStorage>& Storage() const { return markerStorage; }
  bool Started() const { return started; }
  bool EventsUnlocked() const { return eventsUnlocked; }
  const std::vector<std::string>& DefaultClothing() const { return defaultClothing; }

  void OnEnable() override;

 private:
  Task task_Start();
  // Waits until main popups may show, then opens the server's promo popup.
  Task task_ShowPopup(DataDynamicPopup popup);
  void SaveToFile();
  bool HasFlag(FeatureFlag flag) const;

  std::vector<FeatureFlag> currentFlags;
  std::optional<MarkerStorage> markerStorage;
  std::vector<Ref<AttentionMarkerItem>> activeItems;
  std::vector<std::string> defaultClothing;  // every player has these
  bool eventsUnlocked = false;
  bool started = false;
  bool starting = false;
};

}  // namespace dravik
