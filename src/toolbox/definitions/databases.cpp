/*
 * Finds rows by id and loads the pictures they name. The picture lookups hand a row's address to
 * LoadSprite, which starts the load and keeps unfinished handles in one shared list. A miss is
 * treated in two ways: the character and image lookups call back with none, while the clothing and
 * flag lookups drop the callback.
 */
#include "toolbox/definitions/databases.h"

#include <algorithm>

#include "toolbox/assets/addressables_manager.h"

namespace dravik {
namespace {

// Loads in flight: a handle's callbacks live only as long as the handle.
std::vector<AssetInstance<Texture>>& Pending() {
  static std::vector<AssetInstance<Texture>> pending;
  return pending;
}

}  // namespace

void LoadSprite(const std::string& address, SpriteCallback callback) {
  auto& pending = Pending();
  // Finished handles are cleared out at the next call, not when they finish, so the list may hold
  // some that are done.
  std::erase_if(pending, [](const AssetInstance<Texture>& h) { return h.IsDone(); });
  if (address.empty() || !AddressablesManager::HasInstance()) {
    callback(nullptr);
    return;
  }
  auto handle = AddressablesManager::LoadAsset<Texture>(address, AssetLoadMode::Scene);
  handle.Completed(std::move(callback));
  // The local handle would otherwise end with this function, before the load does, and the
  // callback would never run.
  if (!handle.IsDone()) pending.push_back(std::move(handle));
}

std::string NPCDatabase::GetCarId(std::string_view id) const {
  auto npc = Find(id);
  return npc ? npc->carId : std::string();
}

std::optional<std::string> NPCDatabase::GetVisuals(std::string_view id, ImageSize size, SpriteCallback callback) const {
  auto npc = Find(id);
  if (!npc) {
    callback(nullptr);
    return std::nullopt;
  }
  LoadSprite(size == ImageSize::Large ? npc->imageLarge : npc->imageSmall, std::move(callback));
  return npc->name;
}

std::optional<std::string> ImageDatabase::GetFilePath(std::string_view id) const {
  auto row = Find(id);
  return row ? std::optional<std::string>(row->image) : std::nullopt;
}

void ImageDatabase::GetImageAddressable(std::string_view id, SpriteCallback callback) const {
  auto row = Find(id);
  LoadSprite(row ? row->image : std::string(), std::move(callback));
}

std::string ClothingDatabase::GetVisuals(std::string_view id, SpriteCallback callback) const {
  auto row = Find(id);
  if (!row) return {};
  if (!row->icon.empty()) LoadSprite(row->icon, std::move(callback));
  return row->localizationTag;
}

std::optional<std::string> PurchasesImageDatabase::FindSprite(std::string_view id) const {
  auto row = Find(id);
  if (!row || row->sprite.empty()) return std::nullopt;
  return row->sprite;
}

Color PurchasesImageDatabase::FindColor(std::string_view id) const {
  auto row = id.empty() ? nullptr : Find(id);
  return row ? row->color : Color::White();
}

std::optional<std::string> ProfileDatabase::FindSprite(std::string_view id) const {
  if (id.empty() || sprites.Rows().empty()) return std::nullopt;
  auto row = sprites.Find(id);
  // The emptiness test above makes front() valid. With rows "a" and "b", the id "x" gives the
  // sprite of "a", so moving another row to the top of the table changes the fallback.
  return row ? row->sprite : sprites.Rows().front().sprite;
}

void LocaleIconDatabase::GetSprite(std::string_view id, std::string_view fallbackId, SpriteCallback callback) const {
  auto row = Find(id);
  if (!row) row = Find(fallbackId);
  // The fallback replaces a missing row, not a blank picture: a row for "LOCALE_DE" with no sprite
  // ends here without a callback.
  if (!row || row->sprite.empty()) return;
  LoadSprite(row->sprite, std::move(callback));
}

const NotificationMessage* NotificationDatabase::Find(std::string_view notificationType) const {
  for (auto& m : notificationMessages)
    if (m.notificationType == notificationType) return &m;
  return nullptr;
}

}  // namespace dravik
