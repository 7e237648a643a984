/*
 * Builds the login query and handles profile changes through their whole life: creation, merging
 * with older pending changes, and the early patch of the cached identity. Throughout, an empty
 * text means the same as an absent part, namely "not changed". Gender and skin tone are held as
 * wire texts and read back into typed values when changes are merged or applied.
 */
#include "data/api/requests/account.h"

#include <cctype>

namespace dravik::request {

api::WireRequest Login::Wire() const {
  api::WireRequest wire;
  wire.query = "?deviceLinkToken=" + api::EscapeQueryValue(deviceLinkToken) +
               "&clientVersion=" + api::EscapeQueryValue(clientVersion) +
               "&clientPlatform=" + api::EscapeQueryValue(clientPlatform);
  if (!idrunToken.empty()) wire.query += "&idrunToken=" + api::EscapeQueryValue(idrunToken);
  return wire;
}

namespace {

std::optional<std::string> NonEmpty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// Returns a reference to one of its arguments, so both must outlive its use. An empty newer text
// does not clear the older one.
const std::optional<std::string>& Newer(const std::optional<std::string>& newer,
                                        const std::optional<std::string>& older) {
  return newer && !newer->empty() ? newer : older;
}

// An RRGGBB text (a leading '#' accepted) as a colour; none when it does not read.
std::optional<Color> ReadSkinTone(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  std::string_view t = *text;
  // "#FFAA00" and "FFAA00" both reach the length check as six digits.
  if (t.front() == '#') t.remove_prefix(1);
  if (t.size() != 6) return std::nullopt;
  for (char c : t)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return ColorFromString(t);
}

std::optional<Gender> ReadGender(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return json::EnumFromString<Gender>(*text);
}

}  // namespace

UpdateIdentity UpdateIdentity::Create(std::string name, std::string selectedCar, std::optional<Gender> gender,
                                      std::optional<Color> skinTone, const std::map<TargetType, std::string>& clothing,
                                      std::string iconId, std::string badgeId) {
  UpdateIdentity u;
  u.name = NonEmpty(std::move(name));
  u.selectedCar = NonEmpty(std::move(selectedCar));
  // A gender whose wire text is empty counts as not given, like the other empty parts.
  if (gender) u.gender = NonEmpty(EnumText(*gender));
  if (skinTone) u.skinTone = ColorToRrggbb(*skinTone);
  if (!clothing.empty()) u.clothing = SwapToStringKeys(clothing);
  u.iconId = NonEmpty(std::move(iconId));
  u.badgeId = NonEmpty(std::move(badgeId));
  return u;
}

UpdateIdentity UpdateIdentity::CombinedWith(const UpdateIdentity& older) const {
  // Starts from the older slots and overwrites those the newer change names: older {a:1, b:2} with
  // newer {b:3} gives {a:1, b:3}.
  std::map<std::string, std::string> merged = older.clothing.value_or(std::map<std::string, std::string>{});
  if (clothing)
    for (auto& [slot, item] : *clothing) merged[slot] = item;
  // Goes back through Create, so a part missing on both sides becomes "" here and absent again
  // there.
  return Create(Newer(name, older.name).value_or(""), Newer(selectedCar, older.selectedCar).value_or(""),
                ReadGender(Newer(gender, older.gender)), ReadSkinTone(Newer(skinTone, older.skinTone)),
                SwapToTargetKeys(merged), Newer(iconId, older.iconId).value_or(""),
                Newer(badgeId, older.badgeId).value_or(""));
}

void UpdateIdentity::RefreshCachedData(PlayerIdentity& identity) const {
  if (name && !name->empty()) identity.playerName = *name;
  if (selectedCar && !selectedCar->empty()) identity.selectedCarID = *selectedCar;
  if (iconId && !iconId->empty()) identity.Refresh_PlayerIcon(*iconId);
  if (badgeId && !badgeId->empty()) identity.Refresh_PlayerBadge(*badgeId);
  // Called even when none of the three avatar parts changed; missing ones are passed as no value
  // or an empty map.
  identity.Refresh_AvatarState(ReadGender(gender), ReadSkinTone(skinTone),
                               clothing ? SwapToTargetKeys(*clothing) : std::map<TargetType, std::string>{});
}

}  // namespace dravik::request
