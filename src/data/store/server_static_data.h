// The store of the static game-data document: empty until a downloaded document is accepted, then
// the parsed document and the checksum it was verified against. Fetching it (after login) and keeping
// a copy in the encrypted store are the online layer's work; it hands the bytes here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/common/asset_url.h"
#include "data/common/player_icon.h"
#include "data/player/avatar_state.h"
#include "data/static/static_data_blob.h"

namespace dravik {

class Random;

class ServerStaticData {
 public:
  // True once a document is accepted.
  bool Initialized() const { return initialized; }
  // The accepted document; an empty one before.
  const StaticDataBlob& Blob() const { return blob; }
  // The address the accepted (or expected) document came from.
  const std::optional<AssetUrl>& Source() const { return source; }
  // True when the held document already is the one this address names, so no download is needed.
  bool Holds(const AssetUrl& assets) const { return initialized && source && source->checksum == assets.checksum; }

  // Accepts a document whose SHA-256 (lower-case hex) equals the address's checksum and which parses
  // strictly. On failure the store keeps what it had and error says why.
  bool Accept(const AssetUrl& assets, std::string_view documentText, std::string* error = nullptr);
  // Forgets the document and its address.
  void Clear();

  // A random avatar: an initial clothing set, a skin colour of the shared values, Male or Female at
  // even odds; an empty avatar before a document is accepted.
  DataAvatarState GenerateRandomAvatarState(Random& random) const;
  // A random car of the tier and rarity (Undefined: any); an empty configuration when none matches.
  DataCarConfig GetRandomCarConfig(CarTier tier, Rarity rarity, Random& random) const;
  // A random initial icon and an empty badge; the dummy icon before a document is accepted.
  DataPlayerIcon GetRandomPlayerIcon(Random& random) const;

  static std::string Checksum(std::string_view documentText);

 private:
  bool initialized = false;
  StaticDataBlob blob;
  std::optional<AssetUrl> source;
};

}  // namespace dravik
