// The data manager holds the definition databases for the whole run. It loads them by address when
// it wakes (or from texts, for tools and tests), and the start-up validates them: ids unique, the
// characters the game names present, references to cars, clothing and pictures resolved. Every
// getter gives none while no data manager exists.
//
//   if (auto npcs = DataManager::NpcDatabase()) name = npcs->GetVisuals(id, ImageSize::Large, Bind(...));
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "toolbox/assets/addressables_manager.h"
#include "toolbox/core/singleton.h"
#include "toolbox/definitions/databases.h"
#include "toolbox/definitions/shop_prefab_database.h"

namespace dravik {

// What the databases refer to elsewhere; an empty set is not checked.
struct DefinitionReferences {
  std::set<std::string, std::less<>> carIds;          // every car of the static data
  std::set<std::string, std::less<>> clothingIds;     // clothing items and sets of the static data
  std::set<std::string, std::less<>> mentorIds;       // mentors of the static data
  std::set<std::string, std::less<>> visualizationIds;  // loot-box looks the offers name
  // Whether a picture address exists; unchecked when empty.
  std::function<bool(std::string_view)> addressExists;
  // Whether a text key exists; unchecked when empty.
  std::function<bool(std::string_view)> textExists;
};

struct DefinitionReport {
  std::vector<std::string> errors;    // each names the table, the row and the culprit
  std::vector<std::string> warnings;  // pictures and texts that do not resolve yet
  bool Ok() const { return errors.empty(); }
};

class DataManager : public Singleton<DataManager> {
 public:
  // The table addresses, in content/data/definitions/.
  static constexpr const char* NPC_TABLE = "data/definitions/npc_database";
  static constexpr const char* CAR_IMAGE_TABLE = "data/definitions/car_image_database";
  static constexpr const char* CLOTHING_TABLE = "data/definitions/clothing_database";
  static constexpr const char* LOOTBOX_VISUALS_TABLE = "data/definitions/lootbox_visuals_database";
  static constexpr const char* PURCHASES_IMAGE_TABLE = "data/definitions/purchases_image_database";
  static constexpr const char* TEAM_SPRITES_TABLE = "data/definitions/team_profile_sprites";
  static constexpr const char* TEAM_COLORS_TABLE = "data/definitions/team_profile_colors";
  static constexpr const char* LOCALE_ICON_TABLE = "data/definitions/locale_icon_database";
  static constexpr const char* NOTIFICATION_TABLE = "data/definitions/notification_database";
  static const std::vector<std::string>& TableAddresses();

  // The characters the game asks for by name.
  static const std::vector<std::string>& RequiredNpcs();

  // Starts loading every table through the asset manager, when there is one.
  void Awake() override;

  // Reads the tables from their texts by address; every table must be given. On failure, names the
  // table and row, and keeps the databases as they were.
  Result<bool> LoadTexts(const std::map<std::string, std::string, std::less<>>& texts);

  // All tables arrived (well or not); LoadError() then tells which failed.
  bool IsLoaded() const { return loaded; }
  const std::string& LoadError() const { return loadError; }
  Until Yield() const;

  // The start-up's check; logs each error and warning. Without a data manager, one error says so.
  static DefinitionReport ValidateDatabases(const DefinitionReferences& references = {});

  static const dravik::NPCDatabase* NpcDatabase();
  static const ImageDatabase* CarImageDatabase();
  static const ClothingDatabase* ClothingsDatabase();
  static const LootboxVisualDefinitionDatabase* LootboxVisualsDatabase();
  static const dravik::PurchasesImageDatabase* PurchasesImageDatabase();
  static const ProfileDatabase* TeamProfileDatabase();
  static const dravik::LocaleIconDatabase* LocaleIconDatabase();
  static const dravik::NotificationDatabase* NotificationDatabase();
  // The shop's tile templates, which the shop screen registers; kept while the tables reload.
  static dravik::ShopPrefabDatabase* ShopPrefabDatabase();

 private:
  struct Tables {
    dravik::NPCDatabase npcs;
    ImageDatabase carImages;
    ClothingDatabase clothing;
    LootboxVisualDefinitionDatabase lootboxVisuals;
    dravik::PurchasesImageDatabase purchasesImages;
    ProfileDatabase teamProfile;
    dravik::LocaleIconDatabase localeIcons;
    dravik::NotificationDatabase notifications;
  };
  // One of the loaded tables, or null while they are not loaded.
  template <typename T>
  static const T* LoadedTable(T Tables::* table) {
    if (!HasInstance()) return nullptr;
    const auto& loaded = Instance()->tables;
    return loaded ? &(*loaded.*table) : nullptr;
  }
  static Result<Tables> Parse(const std::map<std::string, std::string, std::less<>>& texts);
  DefinitionReport Validate(const DefinitionReferences& references) const;
  Task task_Load();

  std::optional<Tables> tables;
  dravik::ShopPrefabDatabase shopPrefabs;
  bool loaded = false;
  std::string loadError;
};

}  // namespace dravik
