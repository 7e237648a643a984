/*
 * Stands each matchmaking player's avatar on a spot of its own, a root that is active only while
 * taken. Loading records which spot a player holds, and both ways of clearing go through Release,
 * which frees the spot's root and destroys the figure.
 */
#include "race/rooms/matchmake_driver_view.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "online/login_manager.h"
#include "visuals/driver/avatar_clothing.h"

namespace dravik {

void MatchmakeDriverView::LoadDriver(int32_t playerId, const DataAvatarState& avatar) {
  std::optional<int32_t> slot;
  // Takes the lowest index that no entry holds: with 0 and 2 taken, the next driver gets 1. When
  // all are held, the call does nothing.
  for (int32_t i = 0; i < static_cast<int32_t>(transformRoots.size()) && !slot; ++i)
    if (std::none_of(drivers.begin(), drivers.end(), [i](const DriverInfo& d) { return d.transformIndex == i; }))
      slot = i;
  if (!slot) return;
  auto root = transformRoots[static_cast<size_t>(*slot)];
  if (!root) return;
  DriverInfo& info = drivers.emplace_back();
  info.playerId = playerId;
  info.transformIndex = *slot;
  root->SetActive(true);
  auto figure = Object::Create("Driver", root);
  info.visualization = figure->Add<DriverVisualization>();
  AvatarSet::Items clothing;
  // Without static data the clothing list stays empty, and the figure is still built.
  if (LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized()) {
    const auto& blob = LoginManager::Instance()->StaticData().Blob();
    clothing = AvatarClothing(blob.clothing, avatar, blob.sharedConfig.initialClothingSets);
  }
  std::optional<Color> skin;
  if (!avatar.skinTone.empty()) skin = avatar.SkinTone();
  info.visualization->InitializeStandalone(avatar.GetGender(), clothing, skin, DriverVisualization::State::GearTab,
                                           DriverVisualization::ANIM_MATCHMAKING, std::string(LAYER));
}

void MatchmakeDriverView::ClearDriver(int32_t playerId) {
  // Runs backwards because erase shifts only later entries, which were already checked.
  for (size_t i = drivers.size(); i-- > 0;) {
    if (drivers[i].playerId != playerId) continue;
    Release(drivers[i]);
    drivers.erase(drivers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void MatchmakeDriverView::ClearDrivers() {
  for (auto& info : drivers) Release(info);
  drivers.clear();
  // Also switches off roots that no entry held.
  for (auto& root : transformRoots)
    if (root) root->SetActive(false);
}

// Leaves the entry in the list; the caller removes it.
void MatchmakeDriverView::Release(DriverInfo& info) {
  auto index = static_cast<size_t>(info.transformIndex);
  if (index < transformRoots.size() && transformRoots[index]) transformRoots[index]->SetActive(false);
  if (info.visualization) Object::Destroy(info.visualization->OwnerRef());
  info.visualization = {};
}

}  // namespace dravik
