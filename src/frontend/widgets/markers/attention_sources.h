// Where the markers come from: each source compares the player's state (or the shop) with what the
// stored record says the player has already seen, adds the markers for the news and remembers the rest.
// None of them saves or refreshes a badge; the manager does that once after a run.
#pragma once

#include "data/api/answers/shop.h"
#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"
#include "frontend/widgets/markers/attention_data.h"

namespace dravik::attention {

// The flags that announce a newly opened part of the menus.
const std::vector<FeatureFlag>& TrackedFlags();

// A record in which everything the player already has counts as seen.
MarkerStorage GenerateFromNewIdentity(const PlayerIdentity& identity);

void CheckFlags(MarkerStorage& storage, const PlayerIdentity& identity);
// Cars that can now be unlocked (above others) or ranked up; needs the Garage flag.
void CheckRankUps(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data);
// At most one unclaimed ranking reward per owned car; needs the Garage flag.
void CheckRankingClaims(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data);
// Mentors who have just gathered the tokens for their next level.
void CheckMentors(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data);
// Shop items the player has not seen in the last shop data; without the Shop flag every shop marker goes.
void CheckShopItems(MarkerStorage& storage, const answer::ShopData& shop, bool hasShopFlag);

}  // namespace dravik::attention
