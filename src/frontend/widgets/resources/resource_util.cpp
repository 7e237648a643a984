/*
 * Turns a reward, which is a type with a string value, into the sprites, colours, tags and amount
 * that the interface shows. ParseGeneric is the hub: it fills the fields shared by all types, then
 * switches to a branch or helper that reads the value as a count, an id with a number, or a JSON
 * record. Pictures that have to be loaded travel separately through a callback, while the returned
 * display carries the placeholder. Sprites and colours come from the UI bank and names from static
 * data or the databases, and the code copes with each of these being absent. Matching, multiplying
 * and filling widgets build on the same parsers.
 */
#include "frontend/widgets/resources/resource_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "frontend/buttons/ui_bank.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "online/login_manager.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/text/colors.h"
#include "toolbox/text/text_util.h"

namespace dravik {
namespace {

using enum ResourceType;

// Null until a login manager exists and its static data is initialized, so each caller needs a
// path without it. The pointer leads into the manager's own data and is not a copy.
const StaticDataBlob* Data() {
  if (!LoginManager::HasInstance()) return nullptr;
  auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() ? &data.Blob() : nullptr;
}

std::string TypeString(ResourceType type) { return std::string(EnumText(type)); }

OptionalSprite BankSprite(std::string_view id) {
  auto bank = UIBank::Instance();
  return bank ? bank->FindSprite(id) : std::nullopt;
}
Color BankColor(std::string_view id) {
  auto bank = UIBank::Instance();
  return bank ? bank->FindColor(id) : Color::Clear();
}
std::shared_ptr<const Texture> BankTexture(std::string_view id) {
  auto bank = UIBank::Instance();
  return bank ? bank->FindTexture(id) : UIBank::WhiteTexture();
}
std::optional<std::vector<ui::Sprite>> BankSheet(std::string_view id) {
  auto bank = UIBank::Instance();
  auto sheet = bank ? bank->FindSpriteSheet(id) : nullptr;
  // The sheet is copied, so the display does not depend on the bank's own storage.
  return sheet ? std::optional(*sheet) : std::nullopt;
}

// A count text: decimal digits with an optional sign, nothing else.
std::optional<int64_t> ParseCount(const std::string& text) {
  int64_t n = 0;
  auto* end = text.data() + text.size();
  // from_chars accepts a minus but no plus sign and no leading space. "12" gives 12; "12x" stops
  // at the x, so ptr differs from end and the text is refused, as is a number beyond 64 bits.
  auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return n;
}

// Display amounts are 32-bit while counts are parsed as 64-bit: 3000000000 becomes 2147483647
// instead of wrapping to a negative number.
int32_t Clamp32(int64_t n) {
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// Names just the three types that FetchRandomResourceVisuals looks up a colour for; other types
// give an empty name.
std::string_view TypeName(ResourceType t) {
  switch (t) {
    case ImportPart: return "ImportPart";
    case Blueprint: return "Blueprint";
    case MentorToken: return "MentorToken";
    default: return "";
  }
}

bool Contains(const std::vector<ResourceType>& list, ResourceType t) {
  return std::find(list.begin(), list.end(), t) != list.end();
}

// Hands a loaded picture on as a sprite.
SpriteCallback AsPicture(ResourceSpriteCallback callback) {
  // The wrapper owns the callback, so it outlives the caller while the picture loads. An empty
  // picture arrives as no sprite.
  return SpriteCallback(
      [callback = std::move(callback)](const PictureAsset& picture) { callback(ResourceUtil::ToSprite(picture)); });
}

void FetchImportPartVisuals(const ResourceValue& resource, ResourceDisplay& out) {
  out.placeholderSprite.reset();
  out.spriteSheet.reset();
  // Magenta stays when the part has no known rarity, which is also the case when its value does
  // not parse.
  out.color = Color{1, 0, 1, 1};
  DataImportPart part;
  ResourceUtil::TryParseImportPart(resource, part);
  auto rarity = part.GetRarity();
  if (rarity != Rarity::Undefined) {
    // The sprite id is put together from the record's own rarity and stat strings, while the tags
    // below go through the enums.
    out.placeholderSprite = BankSprite("REWARD_ICON_PART_" + part.rarity + "_" + part.stat);
    out.color = Colors::ImportPartColor(RarityName(rarity));
    // The sheet is a single frame, the placeholder itself, so code that expects a sheet can draw
    // the part too.
    if (out.placeholderSprite) out.spriteSheet = std::vector<ui::Sprite>{*out.placeholderSprite};
  }
  out.texture = BankTexture("REWARD_IMPORT_PART");
  out.amount = part.partsCount;
  out.smallSprite = BankSprite("IMPORT_PART_SMALL_" + part.rarity + "_" + part.stat);
  out.itemTag = "STAT_NAME_" + std::string(EnumText(part.GetStatId()));
  out.classTag = "TIER_" + std::string(EnumText(part.GetTier()));
  out.typeSprite = out.placeholderSprite;
  out.rarity = rarity;
}

void FetchBlueprintVisuals(const ResourceValue& resource, ResourceDisplay& out, ResourceSpriteCallback callback) {
  IdValue<int32_t> pair;
  ResourceUtil::TryParseIdValue(resource, pair);
  // Stands until the car is found below; without static data or for an unknown car it remains.
  out.color = Colors::BluePrintColor("Uncommon");
  out.placeholderSprite = BankSprite("REWARD_ICON_BLUEPRINT");
  out.spriteSheet = BankSheet("REWARD_BLUEPRINT");
  out.typeTag = "REWARD_NAME_BLUEPRINT";
  if (auto data = Data()) {
    if (auto car = data->GetDataWithID<DataCarConfig>(pair.id)) {
      out.color = Colors::BluePrintColor(RarityName(car->GetRarity()));
      out.rarity = car->GetRarity();
      // Holds the bare tier for now; the "TIER_" prefix is put in front further down, after the
      // lookup.
      out.classTag = std::string(EnumText(car->GetTier()));
      out.extraTag = car->manufacturerTag;
    }
  }
  out.amount = pair.value;
  out.itemTag = "CAR_NAME_" + pair.id;
  out.classTag = "TIER_" + out.classTag;
  out.texture = nullptr;
  if (auto images = DataManager::CarImageDatabase())
    images->GetImageAddressable(pair.id, AsPicture(std::move(callback)));
  else
    callback(std::nullopt);
}

void FetchClothingVisuals(const ResourceValue& resource, ResourceDisplay& out, ResourceSpriteCallback callback) {
  out.placeholderSprite = BankSprite("REWARD_ICON_CLOTHING");
  out.color = Colors::clothing;
  // An unknown outfit, or one without a picture, never calls back.
  if (auto clothing = DataManager::ClothingsDatabase())
    out.itemTag = clothing->GetVisuals(resource.value, AsPicture(std::move(callback)));
  // Minus one means that the item has no count. SetUIRewardVisuals leaves the amount text empty
  // for it.
  out.amount = -1;
  out.texture = nullptr;
  out.spriteSheet.reset();
}

void FetchIconVisuals(const ResourceValue& resource, ResourceDisplay& out, ResourceSpriteCallback callback,
                      bool badge) {
  out.placeholderSprite = BankSprite(badge ? "REWARD_ICON_PLAYER_BADGE" : "REWARD_ICON_PLAYER_ICON");
  out.color = badge ? Colors::clothing : Color::White();
  // The resource's value is itself the address of the picture. Player icons are lower-cased first,
  // badges are used as written.
  std::string address = resource.value;
  if (!badge) std::transform(address.begin(), address.end(), address.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  LoadSprite(address, AsPicture(std::move(callback)));
  // The order matters: itemTag takes over the "REWARD_NAME_" tag that ParseGeneric has set, and
  // only then is typeTag replaced by the general customization name.
  out.itemTag = out.typeTag;
  out.typeTag = "REWARD_NAME_CUSTOMIZATION";
  out.amount = -1;
  out.texture = nullptr;
  out.spriteSheet.reset();
}

void FetchRandomResourceVisuals(const ResourceValue& resource, ResourceDisplay& out) {
  out.placeholderSprite.reset();
  out.color = Color{0, 0, 0, 1};
  ResourceValue inner;
  // The value is a whole resource again, as JSON, with its own type and count. When it does not
  // parse, the inner resource is a default one.
  ResourceUtil::TryParseRandom(resource, inner);
  auto type = inner.ID();
  // Other inner types keep the black colour and have no placeholder.
  if (type == ImportPart || type == Blueprint || type == MentorToken) {
    out.placeholderSprite = BankSprite("REWARD_ICON_" + TypeString(type));
    out.color = Colors::RandomResourceColor(TypeName(type));
  }
  // An inner count that is not a number counts as none.
  out.amount = Clamp32(ParseCount(inner.value).value_or(0));
  out.texture = nullptr;
  out.spriteSheet.reset();
  out.itemTag.clear();
}

}  // namespace

const std::vector<ResourceType>& ResourceUtil::InventoryTypes() {
  static const std::vector<ResourceType> list{SoftCurrency, HardCurrency, StoreToken, Reputation, GarageToken};
  return list;
}
// The types for which ParseGeneric first sets a "TYPE_ICON_" sprite; some of its branches replace
// it afterwards.
const std::vector<ResourceType>& ResourceUtil::TypeSprites() {
  static const std::vector<ResourceType> list{Blueprint, MentorToken, SoftCurrency, HardCurrency};
  return list;
}
// Rewards of these types are dropped by GetVisibleRewards and do not count for
// ContainsVisibleTypes.
const std::vector<ResourceType>& ResourceUtil::HiddenTypes() {
  static const std::vector<ResourceType> list{Reputation,      GarageToken, VictoryPoint, SeasonPoint,
                                              TeamMissionGain, TicketGain,  Perk};
  return list;
}
// Types whose amount text SetUIRewardVisuals leaves empty when the amount is 1 or -1.
const std::vector<ResourceType>& ResourceUtil::SingleTypes() {
  static const std::vector<ResourceType> list{LootboxOpen, LootboxClosed, Customization,
                                              Clothing,    PlayerIcon,    PlayerBadge};
  return list;
}

OptionalSprite ResourceUtil::ToSprite(const PictureAsset& picture) {
  if (!picture) return std::nullopt;
  return ui::Sprite{.texture = picture};
}

bool ResourceUtil::IsHiddenType(ResourceType type) { return Contains(HiddenTypes(), type); }
bool ResourceUtil::IsInventoryType(ResourceType type) { return Contains(InventoryTypes(), type); }

// A null list and an empty one both give false, as does a list made up of hidden types.
bool ResourceUtil::ContainsVisibleTypes(const std::vector<ResourceValue>* rewards) {
  if (!rewards) return false;
  return std::any_of(rewards->begin(), rewards->end(), [](auto& r) { return !IsHiddenType(r.ID()); });
}

// Copies the visible rewards and keeps their order.
std::vector<ResourceValue> ResourceUtil::GetVisibleRewards(const std::vector<ResourceValue>& rewards) {
  std::vector<ResourceValue> visible;
  for (auto& r : rewards)
    if (!IsHiddenType(r.ID())) visible.push_back(r);
  return visible;
}

// The numbers are positions in the sprite set that the text's sprite tag draws from, so they have
// to follow the order of that set. Minus one stands for a type without a sprite.
int ResourceUtil::GetSpriteIndex(ResourceType type) {
  switch (type) {
    case Fuel: return 0;
    case HardCurrency: return 1;
    case MentorToken: return 2;
    case SoftCurrency: return 3;
    default: return -1;
  }
}

// HardCurrency, with index 1, gives "<sprite=1>"; a type without an index gives an empty string,
// which can be joined to a text without a check.
std::string ResourceUtil::GetSpriteTag(ResourceType type) {
  int index = GetSpriteIndex(type);
  return index < 0 ? std::string() : "<sprite=" + std::to_string(index) + ">";
}

// The result tells whether the type carries such a pair, not whether the value could be read. A
// value that does not parse still returns true, with the default pair, and the output is reset on
// each call.
bool ResourceUtil::TryParseIdValue(const ResourceValue& resource, IdValue<int32_t>& pair) {
  pair = {};
  auto type = resource.ID();
  if (type != Blueprint && type != Perk && type != MentorToken) return false;
  if (auto parsed = json::Parse<IdValue<int32_t>>(resource.value, false)) pair = *parsed;
  return true;
}

bool ResourceUtil::TryParseLootbox(const ResourceValue& resource, LootboxParse& out) {
  out = {};
  auto type = resource.ID();
  if (type != LootboxClosed && type != LootboxOpen) return false;
  // A value that is not a lootbox record, such as a bare id, gives an empty box here and is tried
  // as an id below.
  auto box = json::Parse<DataLootbox>(resource.value, false).value_or(DataLootbox{});
  // A closed box that game data names by its id alone (a claim's reward) looks as its configuration says.
  if (box.visualizationId.empty())
    if (auto* data = Data(); data && data->FindLootbox(resource.value)) {
      auto* config = data->FindLootbox(resource.value);
      box.visualizationId = config->visualizationId;
      box.tier = config->tier;
    }
  // Look and tier may come from the configuration by now, but the contents are those of the parsed
  // value.
  out.tier = box.tier;
  // Without the visuals database visualDef keeps its empty default, which ParseGeneric treats as a
  // box it cannot show.
  if (auto visuals = DataManager::LootboxVisualsDatabase()) out.visualDef = visuals->Find(box.visualizationId);
  out.contents = box.contents;
  return true;
}

namespace {
// The record a resource of one type carries as JSON; a value that does not parse leaves it empty.
template <class T>
bool TryParseRecord(const ResourceValue& resource, ResourceType expected, T& out) {
  // Reset first, so a resource of another type does not leave an earlier record behind. As in
  // TryParseIdValue, true means that the type fits, even if the JSON was unreadable.
  out = {};
  if (resource.ID() != expected) return false;
  out = json::Parse<T>(resource.value, false).value_or(T{});
  return true;
}
}  // namespace

bool ResourceUtil::TryParseImportPart(const ResourceValue& resource, DataImportPart& importPart) {
  return TryParseRecord(resource, ImportPart, importPart);
}

bool ResourceUtil::TryParseCustomization(const ResourceValue& resource, DataCustomization& customization) {
  return TryParseRecord(resource, Customization, customization);
}

bool ResourceUtil::TryParseRandom(const ResourceValue& resource, ResourceValue& inner) {
  return TryParseRecord(resource, RandomResource, inner);
}

// Leaves type, typeTag, classTag, extraTag, smallSprite and rarity as they are, so the type name
// set by ParseGeneric survives.
void ResourceUtil::SetNull(ResourceDisplay& out) {
  out.placeholderSprite.reset();
  out.amount = 0;
  out.color = Color::Clear();
  out.itemTag.clear();
  out.spriteSheet.reset();
  out.texture = nullptr;
  out.typeSprite.reset();
}

// Needs both a currency type and a clean count; if either is missing the display is blanked and
// the result is false.
bool ResourceUtil::TryParseCurrency(const ResourceValue& resource, ResourceDisplay& out) {
  auto type = resource.ID();
  auto count = ParseCount(resource.value);
  if ((type != SoftCurrency && type != HardCurrency && type != StoreToken) || !count) {
    SetNull(out);
    return false;
  }
  // One type name makes all the bank ids: "REWARD_ICON_" for the placeholder, "REWARD_" for
  // texture, colour and sheet, "ICON_" for the small type sprite.
  auto t = TypeString(type);
  out.placeholderSprite = BankSprite("REWARD_ICON_" + t);
  out.texture = BankTexture("REWARD_" + t);
  out.color = BankColor("REWARD_" + t);
  out.spriteSheet = BankSheet("REWARD_" + t);
  out.typeSprite = BankSprite("ICON_" + t);
  out.amount = Clamp32(*count);
  return true;
}

bool ResourceUtil::TryParseCurrency(ResourceType type, int64_t amount, ResourceDisplay& out) {
  // Goes through text, so both overloads share one path; 5000000000 survives the parsing and is
  // then clamped to 2147483647.
  return TryParseCurrency(ResourceValue::Create(type, std::to_string(amount)), out);
}

namespace {
// The reputation and garage-token shape: icon, colour, sheet and amount.
bool TryParseCounted(const ResourceValue& resource, ResourceType expected, ResourceDisplay& out) {
  auto count = ParseCount(resource.value);
  // A failure clears just the four fields this function fills; tags, texture and type sprite are
  // left to the caller.
  if (resource.ID() != expected || !count) {
    out.placeholderSprite.reset();
    out.amount = 0;
    out.color = Color::Clear();
    out.spriteSheet.reset();
    return false;
  }
  auto t = TypeString(expected);
  out.placeholderSprite = BankSprite("REWARD_ICON_" + t);
  out.color = BankColor("REWARD_" + t);
  out.spriteSheet = BankSheet("REWARD_" + t);
  out.amount = Clamp32(*count);
  return true;
}
}  // namespace

bool ResourceUtil::TryParseReputation(const ResourceValue& resource, ResourceDisplay& out) {
  return TryParseCounted(resource, Reputation, out);
}

bool ResourceUtil::TryParseGarageToken(const ResourceValue& resource, ResourceDisplay& out) {
  return TryParseCounted(resource, GarageToken, out);
}

// Fills or clears only placeholder, colour and amount. ParseGeneric therefore resets texture and
// sheet itself after the call.
bool ResourceUtil::TryParsePointValue(const ResourceValue& resource, ResourceDisplay& out) {
  auto type = resource.ID();
  auto count = ParseCount(resource.value);
  bool point = type == SeasonPoint || type == VictoryPoint || type == EventPoint || type == EventLottery ||
               type == StoreToken;
  if (!point || !count) {
    out.placeholderSprite.reset();
    out.amount = 0;
    out.color = Color::Clear();
    return false;
  }
  out.placeholderSprite = BankSprite("REWARD_ICON_" + TypeString(type));
  // A starting colour: ParseGeneric keeps it for VictoryPoint and overrides it for the other point
  // types.
  out.color = Colors::yellow;
  out.amount = Clamp32(*count);
  return true;
}

void ResourceUtil::FetchMentorTokenVisuals(const std::string& mentorId, ImageSize size, std::string& mentorName,
                                           ResourceSpriteCallback callback) {
  // Cleared first, so the name is empty when there is no database; an unknown mentor's missing
  // name becomes an empty string as well.
  mentorName.clear();
  if (auto npcs = DataManager::NpcDatabase())
    mentorName = npcs->GetVisuals(mentorId, size, AsPicture(std::move(callback))).value_or("");
  else
    callback(std::nullopt);
}

void ResourceUtil::FetchCustomization(const ResourceValue& resource, ResourceDisplay& out,
                                      ResourceSpriteCallback callback, ResourceSpriteCallback carImageCallback) {
  out.placeholderSprite = BankSprite("REWARD_ICON_CUSTOMIZATION");
  DataCustomization record;
  // A value that does not parse leaves the record empty, and the item lookup below then works with
  // an empty id.
  TryParseCustomization(resource, record);
  out.itemTag = record.LocalizationTag().value_or("");
  out.color = Color::White();
  // Stays empty without static data or for an unknown item; the callback then gets no picture at
  // once instead of a load being started.
  std::optional<std::string> thumbnail;
  if (auto data = Data()) {
    if (auto item = data->carCustomizations.GetCustomizationItem(record.customizationId)) {
      out.extraTag = data->carCustomizations.GetNameTag(record.customizationId).value_or("");
      thumbnail = item->ThumbnailAddress();
      // For a colour item the data is the colour written as text, so the card can be tinted with
      // it; a text that does not parse falls back to white.
      if (record.IsColor() && item->data) out.color = Color::Parse(*item->data).value_or(Color::White());
    }
  }
  if (thumbnail)
    LoadSprite(*thumbnail, AsPicture(std::move(callback)));
  else
    callback(std::nullopt);
  // The car's picture is optional and has its own callback. ParseGeneric passes none; a caller
  // that does pass one is told at once when the item names no car or there is no image database.
  if (carImageCallback) {
    auto images = DataManager::CarImageDatabase();
    if (record.carId.empty() || !images)
      carImageCallback(std::nullopt);
    else
      images->GetImageAddressable(record.carId, AsPicture(std::move(carImageCallback)));
  }
  out.amount = -1;
  out.texture = nullptr;
  out.spriteSheet.reset();
}

ResourceDisplay ResourceUtil::ParseGeneric(const ResourceValue* resource, ResourceSpriteCallback callback) {
  ResourceDisplay out;
  // A null resource counts as Undefined, which has no case and ends in the default branch. That is
  // why the cases may dereference the pointer.
  out.type = resource ? resource->ID() : Undefined;
  auto type = out.type;
  auto t = TypeString(type);
  if (Contains(TypeSprites(), type)) out.typeSprite = BankSprite("TYPE_ICON_" + t);
  out.typeTag = "REWARD_NAME_" + t;
  // Whether the callback gets the placeholder at the end; the cases that hand the callback on return
  // at once.
  bool callAtEnd = true;
  switch (type) {
    case SoftCurrency:
    case HardCurrency:
      TryParseCurrency(*resource, out);
      out.itemTag = out.typeTag;
      // TryParseCurrency has replaced the "TYPE_ICON_" sprite by the "ICON_" one, or cleared it on
      // failure, so this copy has to come after the call.
      out.smallSprite = out.typeSprite;
      break;
    case Perk: {
      IdValue<int32_t> pair;
      // The pair's id names the perk, and its value selects the trigger chance used for the
      // amount.
      TryParseIdValue(*resource, pair);
      out.placeholderSprite.reset();
      out.spriteSheet.reset();
      out.texture = nullptr;
      out.typeSprite.reset();
      if (auto data = Data()) {
        if (auto perk = data->perks.GetPerk(pair.id)) {
          out.itemTag = perk->titleTag;
          out.extraTag = perk->descriptionTag;
        }
        // The chances are fractions; the cards show them as percentages.
        out.amount = Clamp32(std::lround(data->perks.GetTriggerChance(pair.value) * 100));
      }
      out.color = Color::White();
      break;
    }
    case LootboxClosed:
    case LootboxOpen: {
      LootboxParse box;
      TryParseLootbox(*resource, box);
      if (box.visualDef) {
        // The box's icon is an asset address: it reaches the callback once loaded. Its model's texture
        // is loaded by the model that wears it.
        out.placeholderSprite.reset();
        out.texture = nullptr;
        out.itemTag = box.visualDef->localizationTag;
        out.color = box.visualDef->nameColor;
        out.amount = 1;
        out.spriteSheet.reset();
        out.classTag = box.tier ? TextUtil::NumberToRomanNumber(*box.tier) : "";
        LoadSprite(box.visualDef->icon, AsPicture(std::move(callback)));
        return out;
      }
      // Reached when no visuals match the box. The display is blanked but for its type and
      // typeTag, and the callback is not called.
      SetNull(out);
      callAtEnd = false;
      break;
    }
    case ImportPart: FetchImportPartVisuals(*resource, out); break;
    case Blueprint:
      FetchBlueprintVisuals(*resource, out, std::move(callback));
      return out;
    case MentorToken: {
      IdValue<int32_t> pair;
      TryParseIdValue(*resource, pair);
      out.color = Colors::mentor;
      out.placeholderSprite = BankSprite("REWARD_ICON_MENTOR_TOKEN");
      // The mentor's name is written straight into itemTag before this returns, while the picture
      // goes to the callback.
      FetchMentorTokenVisuals(pair.id, ImageSize::Small, out.itemTag, std::move(callback));
      out.amount = pair.value;
      out.texture = nullptr;
      out.spriteSheet.reset();
      return out;
    }
    case Clothing:
      FetchClothingVisuals(*resource, out, std::move(callback));
      return out;
    case Customization:
      FetchCustomization(*resource, out, std::move(callback));
      return out;
    case PlayerIcon:
    case PlayerBadge:
      FetchIconVisuals(*resource, out, std::move(callback), type == PlayerBadge);
      return out;
    case SeasonPoint:
    case EventPoint:
    case EventLottery:
    case VictoryPoint:
      TryParsePointValue(*resource, out);
      out.itemTag = out.typeTag;
      out.texture = nullptr;
      out.spriteSheet.reset();
      // VictoryPoint keeps the yellow from TryParsePointValue; the season and event types turn
      // orange.
      if (type != VictoryPoint) out.color = Colors::orange;
      out.typeSprite = out.placeholderSprite;
      break;
    case Reputation:
      TryParseReputation(*resource, out);
      out.texture = nullptr;
      out.itemTag = out.typeTag;
      out.typeSprite = out.placeholderSprite;
      break;
    case GarageToken:
      TryParseGarageToken(*resource, out);
      out.texture = nullptr;
      out.itemTag = out.typeTag;
      // Has to follow TryParseGarageToken, which sets the bank's colour for the type.
      out.color = Colors::token_garage;
      out.typeSprite = BankSprite("REWARD_ICON_GARAGE_TOKEN");
      break;
    case RandomResource:
      FetchRandomResourceVisuals(*resource, out);
      // The callback is not called for this type, so a caller has to take the placeholder from the
      // returned display.
      callAtEnd = false;
      break;
    case Ticket:
      // Blanked first, so a value that is not a count leaves an empty display, and in that case
      // nothing is called back either.
      SetNull(out);
      if (auto count = ParseCount(resource->value)) {
        out.amount = Clamp32(*count);
        out.itemTag = out.typeTag;
        out.placeholderSprite = out.smallSprite = BankSprite("REWARD_ICON_" + t);
        out.color = BankColor("REWARD_" + t);
      } else {
        callAtEnd = false;
      }
      break;
    case StoreToken:
      TryParsePointValue(*resource, out);
      out.itemTag = out.typeTag;
      out.texture = nullptr;
      out.spriteSheet.reset();
      // Replaces the yellow of TryParsePointValue, so it has to come after that call.
      out.color = BankColor("STORE_TOKEN");
      out.smallSprite = out.typeSprite = BankSprite("ICON_STORE_TOKEN");
      break;
    default:
      SetNull(out);
      callAtEnd = false;
      break;
  }
  // The callback is still whole here, because the branches that move it return at once. It runs
  // before the caller receives the display.
  if (callAtEnd) callback(out.placeholderSprite);
  return out;
}

// Tells whether two resources are the same item whatever their amounts: 100 and 250 of
// SoftCurrency match. Types that need more than their id compare the parsed record.
bool ResourceUtil::ItemTypeMatches(const ResourceValue& a, const ResourceValue& b) {
  auto type = a.ID();
  if (type != b.ID()) return false;
  switch (type) {
    case SoftCurrency:
    case HardCurrency:
    case SeasonPoint:
    case VictoryPoint:
    case Reputation:
    case GarageToken:
    case EventPoint:
    case EventLottery:
    case Ticket:
    case StoreToken: return true;
    case Perk:
    case Blueprint:
    case MentorToken: {
      IdValue<int32_t> pa, pb;
      TryParseIdValue(a, pa);
      TryParseIdValue(b, pb);
      // The ids decide and the pair's number is ignored, so 5 and 20 blueprints of one car match.
      return pa.id == pb.id;
    }
    case LootboxClosed:
    case LootboxOpen: {
      LootboxParse la, lb;
      TryParseLootbox(a, la);
      TryParseLootbox(b, lb);
      // A box without known visuals counts as an empty id and a missing tier as -1, so two unknown
      // boxes without a tier match. Open and closed boxes were already told apart by type.
      auto idOf = [](const LootboxParse& p) { return p.visualDef ? p.visualDef->id : std::string(); };
      return idOf(la) == idOf(lb) && la.tier.value_or(-1) == lb.tier.value_or(-1);
    }
    case ImportPart: {
      DataImportPart pa, pb;
      TryParseImportPart(a, pa);
      TryParseImportPart(b, pb);
      return pa.IsMatch(pb);
    }
    case Clothing: return a.value == b.value;
    case Customization: {
      DataCustomization ca, cb;
      TryParseCustomization(a, ca);
      TryParseCustomization(b, cb);
      return ca.IsMatch(cb);
    }
    case RandomResource: {
      ResourceValue ia, ib;
      TryParseRandom(a, ia);
      TryParseRandom(b, ib);
      // Only the inner type counts: random blueprints match other random blueprints, whatever
      // their number.
      return ia.ID() == ib.ID();
    }
    // A type without a rule above matches nothing, not even an equal value.
    default: return false;
  }
}

bool ResourceUtil::ItemMatches(const ResourceValue& a, const ResourceValue& b) {
  // Adds the amount to the comparison, taken from the visuals. The cheaper type check comes first,
  // so differing items do not have their visuals fetched.
  return ItemTypeMatches(a, b) && ResourceVisual::Get(a)->amount == ResourceVisual::Get(b)->amount;
}

// Multiplies resources whose value is a plain count: "250" times 3 gives "750", and a value that
// is not a number gives "0". Other types return nothing, so the caller has to handle them
// separately.
std::optional<ResourceValue> ResourceUtil::MultipleResourceValue(const ResourceValue& value, int count) {
  switch (value.ID()) {
    case SoftCurrency:
    case HardCurrency:
    case SeasonPoint:
    case VictoryPoint:
    case GarageToken:
    case EventPoint:
    case EventLottery:
    case Ticket:
      return ResourceValue{value.id, std::to_string(ParseCount(value.value).value_or(0) * count)};
    default: return std::nullopt;
  }
}

void ResourceUtil::SetUIRewardVisuals(const Ref<StreamedIcon>& targetImage, const Ref<TextLocalized>& targetAmountText,
                                      const ResourceValue* reward) {
  // The short form passes empty references for title, type icon and badge, which the full form
  // skips.
  SetUIRewardVisuals(targetImage, {}, targetAmountText, reward, {}, {}, "RESOURCE_GAIN_FORMAT");
}

void ResourceUtil::SetUIRewardVisuals(const Ref<StreamedIcon>& targetImage, const Ref<TextLocalized>& targetTitleText,
                                      const Ref<TextLocalized>& targetAmountText, const ResourceValue* reward,
                                      const Ref<ui::Image>& typeIcon, const Ref<ui::Image>& bgBadge,
                                      const std::string& amountFormat) {
  // No reward, or one of unknown type, blanks whichever widgets were passed, so a reused card does
  // not go on showing its previous reward.
  if (!reward || reward->ID() == Undefined) {
    if (targetImage && targetImage->Image()) targetImage->Image()->SetEnabled(false);
    if (typeIcon) typeIcon->SetEnabled(false);
    if (bgBadge) bgBadge->SetEnabled(false);
    if (targetTitleText) targetTitleText->SetTag("");
    if (targetAmountText) targetAmountText->SetTag("");
    return;
  }
  auto visual = ResourceVisual::Get(*reward);
  const auto& typeSprite = visual->typeSprite;
  if (targetImage) {
    targetImage->Release();
    targetImage->Owner().SetActive(true);
    // The type sprite fills the icon until the streamed picture arrives, so it has to be set
    // before the subscription below.
    if (typeSprite) targetImage->SetPlaceholderSprite(*typeSprite);
    // The icon holds the visual, so that a picture that streams in later still reaches it.
    targetImage->Hold(visual->SubscribeSpriteStreamed(targetImage->GetStreamingCallback(true)));
  }
  if (typeIcon) {
    // The icon is switched both ways, so one hidden by a reward without a type sprite comes back
    // with the next that has one.
    typeIcon->SetEnabled(typeSprite.has_value());
    if (typeSprite) typeIcon->SetSprite(*typeSprite);
  }
  if (bgBadge) bgBadge->SetColor(visual->color);
  if (targetAmountText) {
    // A lootbox with amount 1 or clothing with -1 shows no number, while a single blueprint still
    // shows its 1 because its type is not in the list.
    bool single = Contains(SingleTypes(), visual->type) && (visual->amount == 1 || visual->amount == -1);
    if (single) {
      targetAmountText->SetTag("");
    } else {
      targetAmountText->SetFormat(amountFormat, {std::to_string(visual->amount)});
      if (auto text = targetAmountText->TextComponent()) text->SetColor(visual->color);
    }
  }
  if (targetTitleText) targetTitleText->SetTag(visual->itemTag);
}

}  // namespace dravik
