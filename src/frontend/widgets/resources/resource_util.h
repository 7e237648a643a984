// How a reward, price or holding looks: ResourceUtil turns a resource value into its icons, colour,
// amount and text keys, looked up in the scene's UIBank under ids made of a prefix and the type's wire
// name ("REWARD_ICON_SOFT_CURRENCY"), and starts loading the picture that some kinds have (a car, a
// mentor's portrait, an outfit, a customisation's thumbnail, a player icon or badge).
//
//   auto shown = ResourceUtil::ParseGeneric(&reward, Bind(this, [this](std::optional<ui::Sprite> s) { ... }));
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/common/customization.h"
#include "data/common/import_part.h"
#include "data/common/lootbox.h"
#include "data/common/resource_value.h"
#include "data/enums/car_enums.h"
#include "engine/core/callback.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic.h"
#include "frontend/widgets/streamed_icon.h"
#include "toolbox/definitions/databases.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

using OptionalSprite = std::optional<ui::Sprite>;
using ResourceSpriteCallback = Callback<OptionalSprite>;

// Everything the full parse gives for one value.
struct ResourceDisplay {
  ResourceType type = ResourceType::Undefined;
  OptionalSprite placeholderSprite;
  OptionalSprite typeSprite;
  OptionalSprite smallSprite;
  std::optional<std::vector<ui::Sprite>> spriteSheet;
  std::shared_ptr<const Texture> texture;
  Rarity rarity = Rarity::Undefined;
  Color color = Color::Clear();
  int32_t amount = 0;
  std::string typeTag, itemTag, classTag, extraTag;
};

class ResourceUtil {
 public:
  static const std::vector<ResourceType>& InventoryTypes();
  static const std::vector<ResourceType>& TypeSprites();
  static const std::vector<ResourceType>& HiddenTypes();
  static const std::vector<ResourceType>& SingleTypes();

  // The full parse. The callback runs at the end of the parse with the placeholder for the kinds whose
  // picture is the placeholder, later for those whose picture loads, and never for the kinds that have
  // no picture (Fuel, team and ticket gains, random resources, unknown loot boxes and outfits).
  static ResourceDisplay ParseGeneric(const ResourceValue* resource, ResourceSpriteCallback spriteCallback);

  static bool IsHiddenType(ResourceType type);
  static bool ContainsVisibleTypes(const std::vector<ResourceValue>* rewards);
  static std::vector<ResourceValue> GetVisibleRewards(const std::vector<ResourceValue>& rewards);
  static bool IsInventoryType(ResourceType type);
  // The inline sprite of the type in rich text, -1 / "" for types without one.
  static int GetSpriteIndex(ResourceType type);
  static std::string GetSpriteTag(ResourceType type);

  // The same kind of reward (the same car's blueprints, the same box, ...); ItemMatches also needs
  // equal amounts.
  static bool ItemTypeMatches(const ResourceValue& a, const ResourceValue& b);
  static bool ItemMatches(const ResourceValue& a, const ResourceValue& b);

  static bool TryParseIdValue(const ResourceValue& resource, IdValue<int32_t>& pair);
  struct LootboxParse {
    std::optional<int32_t> tier = -1;
    const LootboxVisualDefinition* visualDef = nullptr;
    std::optional<std::vector<ResourceValue>> contents;
  };
  static bool TryParseLootbox(const ResourceValue& resource, LootboxParse& out);
  static bool TryParseImportPart(const ResourceValue& resource, DataImportPart& importPart);
  static bool TryParseCustomization(const ResourceValue& resource, DataCustomization& customization);
  static bool TryParseRandom(const ResourceValue& resource, ResourceValue& inner);

  // Soft and hard currency and store tokens with a count: icon, texture, colour, sheet, type sprite
  // and amount; otherwise those are reset.
  static bool TryParseCurrency(const ResourceValue& resource, ResourceDisplay& out);
  static bool TryParseCurrency(ResourceType type, int64_t amount, ResourceDisplay& out);
  static bool TryParseReputation(const ResourceValue& resource, ResourceDisplay& out);
  static bool TryParseGarageToken(const ResourceValue& resource, ResourceDisplay& out);
  static bool TryParsePointValue(const ResourceValue& resource, ResourceDisplay& out);
  static void SetNull(ResourceDisplay& out);

  // A customisation's look; the car's picture goes to the second callback (none at once without a car).
  static void FetchCustomization(const ResourceValue& resource, ResourceDisplay& out, ResourceSpriteCallback callback,
                                 ResourceSpriteCallback carImageCallback = nullptr);
  // A mentor's name key and small portrait of the given size.
  static void FetchMentorTokenVisuals(const std::string& mentorId, ImageSize size, std::string& mentorName,
                                      ResourceSpriteCallback callback);

  // count times the value for the counted kinds; none for the others.
  static std::optional<ResourceValue> MultipleResourceValue(const ResourceValue& value, int count);

  // Fills a reward's icon, title, amount, type icon and badge; every target may be absent.
  static void SetUIRewardVisuals(const Ref<StreamedIcon>& targetImage, const Ref<TextLocalized>& targetAmountText,
                                 const ResourceValue* reward);
  static void SetUIRewardVisuals(const Ref<StreamedIcon>& targetImage, const Ref<TextLocalized>& targetTitleText,
                                 const Ref<TextLocalized>& targetAmountText, const ResourceValue* reward,
                                 const Ref<ui::Image>& typeIcon, const Ref<ui::Image>& bgBadge,
                                 const std::string& amountFormat);

  // A loaded picture as a sprite; none for none.
  static OptionalSprite ToSprite(const PictureAsset& picture);
};

}  // namespace dravik
