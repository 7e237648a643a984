/*
 * Keeps one verified game-data document and draws random starter content from it. A new document
 * must match its checksum and then parse before it replaces the held one, together with its
 * address and the initialized flag. The random getters read that state and fall back to a neutral
 * value while nothing is accepted or nothing fits.
 */
#include "data/store/server_static_data.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/crypto/crypto.h"
#include "engine/crypto/encoding.h"

namespace dravik {

std::string ServerStaticData::Checksum(std::string_view documentText) { return HexEncode(crypto::Sha256(AsBytes(documentText))); }

bool ServerStaticData::Accept(const AssetUrl& assets, std::string_view documentText, std::string* error) {
  auto fail = [&](std::string message) {
    Log::Error("StaticData", "{} ({})", message, assets.downloadUrl);
    if (error) *error = std::move(message);
    return false;
  };
  // Hashing comes first, so text that does not match never reaches the parser. The comparison is
  // exact, so a checksum in upper-case hex would not match.
  if (Checksum(documentText) != assets.checksum) return fail("static data checksum mismatch");
  std::string parseError;
  // Parsing fills a local, so a failure leaves blob, source and initialized untouched.
  auto parsed = json::Parse<StaticDataBlob>(documentText, true, &parseError);
  if (!parsed) return fail("static data unreadable: " + parseError);
  blob = std::move(*parsed);
  source = assets;
  initialized = true;
  return true;
}

void ServerStaticData::Clear() {
  initialized = false;
  blob = {};
  source.reset();
}

DataAvatarState ServerStaticData::GenerateRandomAvatarState(Random& random) const {
  if (!initialized) return {};
  auto& config = blob.sharedConfig;
  std::map<TargetType, std::string> clothing;
  if (!config.initialClothingSets.empty()) {
    // The order of draws (clothing set, skin, then the final call) decides what a given seed
    // yields; an empty list skips its draw.
    int pick = random.Range(0, static_cast<int>(config.initialClothingSets.size()));
    clothing = blob.clothing.GetSetItems(config.initialClothingSets[pick]);
  }
  Color skin = Color::White();
  if (!config.skinColors.empty())
    skin = ColorFromString(config.skinColors[random.Range(0, static_cast<int>(config.skinColors.size()))]);
  return DataAvatarState::GenerateNonAvatarData(clothing, skin, std::nullopt, random);
}

DataCarConfig ServerStaticData::GetRandomCarConfig(CarTier tier, Rarity rarity, Random& random) const {
  if (!initialized) return {};
  // Holds pointers into blob to avoid copying each match; the pick is copied out on return.
  std::vector<const DataCarConfig*> matching;
  for (auto& c : blob.configData)
    if ((tier == CarTier::Undefined || c.GetTier() == tier) && (rarity == Rarity::Undefined || c.GetRarity() == rarity))
      matching.push_back(&c);
  if (matching.empty()) return {};
  return *matching[random.Range(0, static_cast<int>(matching.size()))];
}

DataPlayerIcon ServerStaticData::GetRandomPlayerIcon(Random& random) const {
  auto& icons = blob.dataBoardCustomization.initialIcons;
  if (!initialized || icons.empty()) return DataPlayerIcon::Dummy();
  return DataPlayerIcon::Create(icons[random.Range(0, static_cast<int>(icons.size()))], "");
}

}  // namespace dravik
