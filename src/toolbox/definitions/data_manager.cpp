/*
 * Turns nine CSV texts into one set of definition databases and checks that set against the ids,
 * pictures and texts it refers to. Awake starts task_Load, which fetches the texts and hands them
 * to LoadTexts; Parse builds a separate Tables value, and only a complete one is moved into
 * tables. The table getters read through that one optional, so callers see all of these databases
 * or none. Once Awake has started a load, wait on Yield before calling ValidateDatabases.
 */
#include "toolbox/definitions/data_manager.h"

#include <fmt/format.h>

#include "toolbox/core/logs.h"

namespace dravik {
namespace {

template <class R>
Result<std::vector<R>> Table(const std::map<std::string, std::string, std::less<>>& texts, const char* address) {
  auto it = texts.find(address);
  if (it == texts.end()) return Failure{std::string(address) + ": the table is missing"};
  return definitions::ReadTable<R>(address, it->second);
}

}  // namespace

// Parse reads the same nine addresses by name, so a new table must be added in both places. One
// that only Parse knows is never fetched by task_Load, and the load then fails.
const std::vector<std::string>& DataManager::TableAddresses() {
  static const std::vector<std::string> all{NPC_TABLE,           CAR_IMAGE_TABLE,    CLOTHING_TABLE,
                                            LOOTBOX_VISUALS_TABLE, PURCHASES_IMAGE_TABLE, TEAM_SPRITES_TABLE,
                                            TEAM_COLORS_TABLE,   LOCALE_ICON_TABLE,  NOTIFICATION_TABLE};
  return all;
}

const std::vector<std::string>& DataManager::RequiredNpcs() {
  // The mentors of the first-time flow and the qualifier's named opponent.
  static const std::vector<std::string> ids{"MENTOR_1", "MENTOR_2", "MENTOR_10", "OPPONENT_1"};
  return ids;
}

// Stops at the first table that fails, in the order below, so one call reports one fault: with
// both the car images and the clothing broken, only the car images are named. The team profile
// takes two tables, and both must be read before it is built.
Result<DataManager::Tables> DataManager::Parse(const std::map<std::string, std::string, std::less<>>& texts) {
  Tables t;
  auto npcs = Table<DatabaseNPC>(texts, NPC_TABLE);
  if (!npcs) return Failure{npcs.Error()};
  t.npcs = dravik::NPCDatabase(std::move(npcs).Value());
  auto cars = Table<ImageRow>(texts, CAR_IMAGE_TABLE);
  if (!cars) return Failure{cars.Error()};
  t.carImages = ImageDatabase(std::move(cars).Value());
  auto clothing = Table<ClothingVisual>(texts, CLOTHING_TABLE);
  if (!clothing) return Failure{clothing.Error()};
  t.clothing = ClothingDatabase(std::move(clothing).Value());
  auto boxes = Table<LootboxVisualDefinition>(texts, LOOTBOX_VISUALS_TABLE);
  if (!boxes) return Failure{boxes.Error()};
  t.lootboxVisuals = LootboxVisualDefinitionDatabase(std::move(boxes).Value());
  auto shop = Table<PurchasesImage>(texts, PURCHASES_IMAGE_TABLE);
  if (!shop) return Failure{shop.Error()};
  t.purchasesImages = dravik::PurchasesImageDatabase(std::move(shop).Value());
  auto sprites = Table<ProfileSprite>(texts, TEAM_SPRITES_TABLE);
  if (!sprites) return Failure{sprites.Error()};
  auto colors = Table<ProfileColor>(texts, TEAM_COLORS_TABLE);
  if (!colors) return Failure{colors.Error()};
  t.teamProfile = ProfileDatabase(std::move(sprites).Value(), std::move(colors).Value());
  auto flags = Table<LocaleIcon>(texts, LOCALE_ICON_TABLE);
  if (!flags) return Failure{flags.Error()};
  t.localeIcons = dravik::LocaleIconDatabase(std::move(flags).Value());
  auto notes = Table<NotificationMessage>(texts, NOTIFICATION_TABLE);
  if (!notes) return Failure{notes.Error()};
  t.notifications = dravik::NotificationDatabase(std::move(notes).Value());
  return t;
}

// A second successful load replaces the rows, so row pointers taken from a database earlier must
// not be kept across it.
Result<bool> DataManager::LoadTexts(const std::map<std::string, std::string, std::less<>>& texts) {
  auto parsed = Parse(texts);
  if (!parsed) return Failure{parsed.Error()};
  tables = std::move(parsed).Value();
  return true;
}

void DataManager::Awake() {
  // Tables already filled through LoadTexts are kept, and no load starts over them.
  if (AddressablesManager::HasInstance() && !tables) StartTask(task_Load());
}

Task DataManager::task_Load() {
  std::vector<AssetInstance<std::string>> handles;
  // Every load is requested before the first wait, so the tables can arrive side by side instead
  // of one after another.
  for (auto& address : TableAddresses())
    handles.push_back(AddressablesManager::LoadAsset<std::string>(address, AssetLoadMode::Global));
  for (auto& h : handles) co_await h.Yield();
  std::map<std::string, std::string, std::less<>> texts;
  std::string missing;
  for (auto& h : handles) {
    // The text is copied into the map before Release, so parsing does not depend on the asset
    // staying loaded. Only the first address that failed is kept for the message.
    if (auto text = h.GetAsset())
      texts[h.Address()] = *text;
    else if (missing.empty())
      missing = h.Address() + ": the table could not be loaded";
    h.Release();
  }
  auto result = missing.empty() ? LoadTexts(texts) : Result<bool>(Failure{missing});
  if (!result) {
    loadError = result.Error();
    Log::Error(Logs::GENERAL, "definition databases: {}", loadError);
  }
  // Set last, and after a failure too, so a waiter released by this flag finds tables or loadError
  // already settled.
  loaded = true;
}

// With no instance at the time of the call, the condition holds at once. The end of the wait does
// not prove success; the getters can still give null.
Until DataManager::Yield() const {
  auto self = Instance();
  return Until{[self] { return !self || self->loaded; }};
}

// Takes one of three paths, tested in this order because each relies on the one before: no
// manager, no tables, or a full Validate. While the first load is still running, loadError is
// empty and the general sentence is reported.
DefinitionReport DataManager::ValidateDatabases(const DefinitionReferences& references) {
  DefinitionReport report;
  if (!HasInstance())
    report.errors.push_back("no data manager: the definition databases are not loaded");
  else if (!Instance()->tables)
    report.errors.push_back(Instance()->loadError.empty() ? "the definition databases are not loaded"
                                                          : Instance()->loadError);
  else
    report = Instance()->Validate(references);
  for (auto& e : report.errors) Log::Error(Logs::GENERAL, "definition databases: {}", e);
  for (auto& w : report.warnings) Log::Warning(Logs::GENERAL, "definition databases: {}", w);
  return report;
}

// Unlike Parse, this goes on after a fault and collects the rest. Errors make Ok() false;
// unresolved pictures and texts are only warnings and do not.
DefinitionReport DataManager::Validate(const DefinitionReferences& refs) const {
  DefinitionReport r;
  if (!tables) {
    r.errors.emplace_back("the tables are not loaded");
    return r;
  }
  const Tables& t = *tables;
  auto address = [&](std::string_view table, const std::string& id, std::string_view column, const std::string& a) {
    // Calling an empty std::function throws, so its presence is tested before the call. A blank
    // address passes without a warning, which lets optional picture columns stay empty.
    if (a.empty() || !refs.addressExists || refs.addressExists(a)) return;
    r.warnings.push_back(std::string(table) + " \"" + id + "\": " + std::string(column) + " \"" + a +
                         "\" is not in the content");
  };
  auto text = [&](std::string_view table, const std::string& id, const std::string& key) {
    if (key.empty() || !refs.textExists || refs.textExists(key)) return;
    r.warnings.push_back(std::string(table) + " \"" + id + "\": the text \"" + key + "\" is missing");
  };
  // Each id that the rest of the game names needs its row in the table.
  auto rowFor = [&](std::string_view table, const auto& ids, const auto& rows, std::string_view what,
                    std::string_view fault) {
    for (const auto& id : ids)
      if (!rows.IsValidId(id)) r.errors.push_back(fmt::format("{}: the {} \"{}\" {}", table, what, id, fault));
  };

  // The set merges both sources, so a mentor that is required by name and also listed in the
  // references is reported once when its row is missing.
  std::set<std::string, std::less<>> needed(RequiredNpcs().begin(), RequiredNpcs().end());
  needed.insert(refs.mentorIds.begin(), refs.mentorIds.end());
  rowFor(NPC_TABLE, needed, t.npcs, "character", "is missing");

  for (auto& npc : t.npcs.Rows()) {
    std::string where = std::string(NPC_TABLE) + " \"" + npc.id + "\"";
    if (!npc.carId.empty() && !refs.carIds.empty() && !refs.carIds.contains(npc.carId))
      r.errors.push_back(where + ": the car \"" + npc.carId + "\" is not in the static data");
    for (auto& c : npc.clothing)
      if (!refs.clothingIds.empty() && !refs.clothingIds.contains(c))
        r.errors.push_back(fmt::format("{}: the clothing \"{}\" is not in the static data", where, c));
    if (!npc.gender.empty() && npc.gender != "MALE" && npc.gender != "FEMALE")
      r.errors.push_back(where + ": the gender \"" + npc.gender + "\" is neither MALE nor FEMALE");
    // A row with a car and a blank gender passes the test above and is caught here; a mentor with
    // neither passes both.
    if (!npc.carId.empty() && npc.gender.empty())
      r.errors.push_back(where + ": a racer needs a gender, or it races without a driver");
    address(NPC_TABLE, npc.id, "imageLarge", npc.imageLarge);
    address(NPC_TABLE, npc.id, "imageSmall", npc.imageSmall);
    text(NPC_TABLE, npc.id, npc.name);
    for (auto& k : npc.successDialogs) text(NPC_TABLE, npc.id, k);
    for (auto& k : npc.failDialogs) text(NPC_TABLE, npc.id, k);
  }

  // Cars are matched both ways: each known car needs a picture row, and each picture row must
  // belong to a known car. Clothing and loot-box looks below are matched only the first way.
  rowFor(CAR_IMAGE_TABLE, refs.carIds, t.carImages, "car", "has no picture");
  for (auto& row : t.carImages.Rows()) {
    if (!refs.carIds.empty() && !refs.carIds.contains(row.id))
      r.errors.push_back(std::string(CAR_IMAGE_TABLE) + " \"" + row.id + "\": no such car in the static data");
    address(CAR_IMAGE_TABLE, row.id, "image", row.image);
  }

  rowFor(CLOTHING_TABLE, refs.clothingIds, t.clothing, "clothing", "has no name");
  for (auto& row : t.clothing.Rows()) {
    address(CLOTHING_TABLE, row.id, "icon", row.icon);
    text(CLOTHING_TABLE, row.id, row.localizationTag);
  }

  rowFor(LOOTBOX_VISUALS_TABLE, refs.visualizationIds, t.lootboxVisuals, "look", "is missing");
  for (auto& row : t.lootboxVisuals.Rows()) {
    address(LOOTBOX_VISUALS_TABLE, row.id, "icon", row.icon);
    address(LOOTBOX_VISUALS_TABLE, row.id, "diffuseTexture", row.diffuseTexture);
    address(LOOTBOX_VISUALS_TABLE, row.id, "boxModel", row.boxModel);
    text(LOOTBOX_VISUALS_TABLE, row.id, row.localizationTag);
  }
  for (auto& row : t.purchasesImages.Rows()) address(PURCHASES_IMAGE_TABLE, row.id, "sprite", row.sprite);
  if (t.teamProfile.Sprites().empty())
    r.errors.push_back(std::string(TEAM_SPRITES_TABLE) + ": no team icon, so there is no fallback");
  if (t.teamProfile.BackgroundColors().empty())
    r.errors.push_back(std::string(TEAM_COLORS_TABLE) + ": no background colour, so there is no default");
  for (auto& row : t.teamProfile.Sprites()) address(TEAM_SPRITES_TABLE, row.id, "sprite", row.sprite);
  if (!t.localeIcons.Find("LOCALE_ZZ"))
    r.errors.push_back(std::string(LOCALE_ICON_TABLE) + ": the fallback flag \"LOCALE_ZZ\" is missing");
  for (auto& row : t.localeIcons.Rows()) address(LOCALE_ICON_TABLE, row.id, "sprite", row.sprite);
  for (auto& row : t.notifications.notificationMessages) {
    text(NOTIFICATION_TABLE, row.id, row.title);
    text(NOTIFICATION_TABLE, row.id, row.message);
    text(NOTIFICATION_TABLE, row.id, row.messagePersonalized);
  }
  return r;
}

// The shop templates sit outside Tables, so this is non-null whenever a manager exists, even
// before the tables load or after they fail.
dravik::ShopPrefabDatabase* DataManager::ShopPrefabDatabase() { return HasInstance() ? &Instance()->shopPrefabs : nullptr; }
// The member pointer picks one database inside the loaded set. Null means either no manager or no
// successful load yet, so callers test the result; the pointer refers into the manager and must
// not outlive it.
const NPCDatabase* DataManager::NpcDatabase() { return LoadedTable(&Tables::npcs); }
const ImageDatabase* DataManager::CarImageDatabase() { return LoadedTable(&Tables::carImages); }
const ClothingDatabase* DataManager::ClothingsDatabase() { return LoadedTable(&Tables::clothing); }
const LootboxVisualDefinitionDatabase* DataManager::LootboxVisualsDatabase() {
  return LoadedTable(&Tables::lootboxVisuals);
}
const PurchasesImageDatabase* DataManager::PurchasesImageDatabase() { return LoadedTable(&Tables::purchasesImages); }
const ProfileDatabase* DataManager::TeamProfileDatabase() { return LoadedTable(&Tables::teamProfile); }
const LocaleIconDatabase* DataManager::LocaleIconDatabase() { return LoadedTable(&Tables::localeIcons); }
const NotificationDatabase* DataManager::NotificationDatabase() { return LoadedTable(&Tables::notifications); }

}  // namespace dravik
