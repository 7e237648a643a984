// The authored definition databases: characters (mentors and rival racers), car images, clothing
// visuals, loot-box visuals, shop images, team profile pictures, region flags and notification texts.
// Each is a CSV table in content/data/definitions/, read once by the data manager. Pictures are asset
// addresses; the Get...Visuals and sprite calls load them with scene lifetime for a callback.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "toolbox/definitions/definition_table.h"

namespace dravik {

using PictureAsset = std::shared_ptr<const Texture>;  // a loaded picture
using SpriteCallback = Callback<PictureAsset>;

// Loads a picture by address with scene lifetime and calls back with it (none on failure). The load
// is kept alive until it ends; an empty address calls back with none at once.
void LoadSprite(const std::string& address, SpriteCallback callback);

// A table of records with ids, in file order.
template <class R>
class DefinitionList {
 public:
  DefinitionList() = default;
  explicit DefinitionList(std::vector<R> rows) : rows(std::move(rows)) {}
  const R* Find(std::string_view id) const {
    for (auto& r : rows)
      if (r.id == id) return &r;
    return nullptr;
  }
  bool IsValidId(std::string_view id) const { return Find(id) != nullptr; }
  const std::vector<R>& Rows() const { return rows; }

 private:
  std::vector<R> rows;
};

// A mentor or a rival racer.
struct DatabaseNPC {
  std::string id;
  std::string name;        // text key of the display name
  std::string carId;       // the car it races; empty for a mentor who does not race
  std::string iconId;      // player icon shown for it in race lists
  std::string badgeId;
  std::string gender;      // "MALE" or "FEMALE"
  std::string skinTone;    // "rrggbb", as the static data's skin tones
  std::vector<std::string> clothing;  // clothing ids it wears
  std::string imageLarge;  // portrait addresses
  std::string imageSmall;
  std::vector<std::string> successDialogs;  // text keys said after the player won against it
  std::vector<std::string> failDialogs;     // ... and after the player lost

  void Describe(definitions::Columns& c) {
    c("id", id, true)("name", name, true)("carId", carId)("iconId", iconId)("badgeId", badgeId)("gender", gender)(
        "skinTone", skinTone)("clothing", clothing)("imageLarge", imageLarge)("imageSmall", imageSmall)(
        "successDialogs", successDialogs)("failDialogs", failDialogs);
  }
};

enum class ImageSize { Small, Large };

class NPCDatabase : public DefinitionList<DatabaseNPC> {
 public:
  using DefinitionList::DefinitionList;
  const DatabaseNPC* GetItem(std::string_view id) const { return Find(id); }
  // The car the NPC races; empty when the NPC or its car is absent.
  std::string GetCarId(std::string_view id) const;
  // The name key (none when the NPC is unknown) at once; the portrait of that size to the callback,
  // which gets none at once when there is no portrait.
  std::optional<std::string> GetVisuals(std::string_view id, ImageSize size, SpriteCallback callback) const;
};

// A picture per id (car pictures).
struct ImageRow {
  std::string id;
  std::string image;  // address

  void Describe(definitions::Columns& c) { c("id", id, true)("image", image, true); }
};

class ImageDatabase : public DefinitionList<ImageRow> {
 public:
  using DefinitionList::DefinitionList;
  // The picture's address, or none when the id has no row.
  std::optional<std::string> GetFilePath(std::string_view id) const;
  // Loads the picture for the callback; none at once when the id has no row.
  void GetImageAddressable(std::string_view id, SpriteCallback callback) const;
};

// The name and icon of a clothing item or set.
struct ClothingVisual {
  std::string id;
  std::string localizationTag;
  std::string icon;  // address; may be empty

  void Describe(definitions::Columns& c) { c("id", id, true)("localizationTag", localizationTag, true)("icon", icon); }
};

class ClothingDatabase : public DefinitionList<ClothingVisual> {
 public:
  using DefinitionList::DefinitionList;
  // The name key (empty when unknown) at once; the icon to the callback only when both exist.
  std::string GetVisuals(std::string_view id, SpriteCallback callback) const;
};

// How a loot box looks.
struct LootboxVisualDefinition {
  std::string id;  // the visualization id of loot boxes and offers
  std::string icon;            // address
  std::string diffuseTexture;  // address of the box model's texture
  std::string boxModel;        // address of the box model
  std::string localizationTag;
  Color nameColor = Color::White();
  Color glowColor = Color::White();
  Color bgColor = Color::Clear();  // the page's background behind the box; clear for the page's own
  float sizeModifier = 1;

  void Describe(definitions::Columns& c) {
    c("id", id, true)("icon", icon, true)("diffuseTexture", diffuseTexture)("boxModel", boxModel)(
        "localizationTag", localizationTag, true)("nameColor", nameColor)("glowColor", glowColor)(
        "bgColor", bgColor)("sizeModifier", sizeModifier);
  }
};

using LootboxVisualDefinitionDatabase = DefinitionList<LootboxVisualDefinition>;

// A shop picture and its colour, by the offer's icon id.
struct PurchasesImage {
  std::string id;
  std::string sprite;  // address
  Color color = Color::White();

  void Describe(definitions::Columns& c) { c("id", id, true)("sprite", sprite)("color", color); }
};

class PurchasesImageDatabase : public DefinitionList<PurchasesImage> {
 public:
  using DefinitionList::DefinitionList;
  // The registered picture's address, or none.
  std::optional<std::string> FindSprite(std::string_view id) const;
  // White for an empty or unknown id.
  Color FindColor(std::string_view id) const;
};

// Team icons and background colours. The first sprite is the fallback, the first colour the default.
struct ProfileSprite {
  std::string id;
  std::string sprite;  // address

  void Describe(definitions::Columns& c) { c("id", id, true)("sprite", sprite, true); }
};
struct ProfileColor {
  std::string id;
  Color color = Color::White();

  void Describe(definitions::Columns& c) { c("id", id, true)("color", color); }
};

class ProfileDatabase {
 public:
  ProfileDatabase() = default;
  ProfileDatabase(std::vector<ProfileSprite> sprites, std::vector<ProfileColor> colors)
      : sprites(std::move(sprites)), backgroundColors(std::move(colors)) {}
  // The icon's address; the fallback for an unknown id; none for an empty id or no sprites.
  std::optional<std::string> FindSprite(std::string_view id) const;
  const std::vector<ProfileSprite>& Sprites() const { return sprites.Rows(); }
  const std::vector<ProfileColor>& BackgroundColors() const { return backgroundColors.Rows(); }

 private:
  DefinitionList<ProfileSprite> sprites;
  DefinitionList<ProfileColor> backgroundColors;
};

// Region flags, ids like "LOCALE_DE".
struct LocaleIcon {
  std::string id;
  std::string sprite;  // address

  void Describe(definitions::Columns& c) { c("id", id, true)("sprite", sprite); }
};

class LocaleIconDatabase : public DefinitionList<LocaleIcon> {
 public:
  using DefinitionList::DefinitionList;
  // The flag of id, else of fallbackId; loaded for the callback when the row names a picture. No
  // callback without a row.
  void GetSprite(std::string_view id, std::string_view fallbackId, SpriteCallback callback) const;
};

// Texts of the local notifications, by notification type (its enumeration name).
struct NotificationMessage {
  std::string id;
  std::string name;
  std::string notificationType;
  std::string title;    // text key
  std::string message;  // text key
  std::string messagePersonalized;  // text key with a {0} for the player's name; may be empty

  void Describe(definitions::Columns& c) {
    c("id", id, true)("name", name)("notificationType", notificationType, true)("title", title, true)(
        "message", message, true)("messagePersonalized", messagePersonalized);
  }
};

class NotificationDatabase {
 public:
  NotificationDatabase() = default;
  explicit NotificationDatabase(std::vector<NotificationMessage> rows) : notificationMessages(std::move(rows)) {}
  std::vector<NotificationMessage> notificationMessages;
  // The first entry of the type, or none.
  const NotificationMessage* Find(std::string_view notificationType) const;
};

}  // namespace dravik
