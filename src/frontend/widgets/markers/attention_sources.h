// Where the markers come from: each source compares the player's state (or the shop) with what the
// stored record says the player has already seen, adds the markers for the news and remembers the rest.
// None of them saves or refreshes a badge; the manager does that once after a run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/event.h"
#include "data/api/answers/shop.h"
#include "data/api/answers/team.h"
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

// The available customisations of every owned car, in car order, the first value of each id only.
std::vector<CustomizationValue> GetUnlockedCustomizations(const PlayerIdentity& identity);
// Paints and decals unlocked since the last check (shared ones and those of one car apart); needs the
// Garage flag. Without it the seen list stays, so what came meanwhile is marked once the flag arrives.
void CheckCarCustomizations(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data);
// Clothing unlocked since the last check, keyed by its slot and id; needs the Profile flag. True when
// anything was new.
bool CheckClothing(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data,
                   const std::vector<std::string>& defaultClothing);
// Licence missions done and not claimed, then the current level's reward once every mission is claimed.
void CheckLicense(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data);
// At most one claimable mission of the team's current board.
void CheckTeamMissions(MarkerStorage& storage, const answer::TeamsTrackWrapper& track, const StaticDataBlob* data);
// New events and new phases, and event prizes to claim. Returns the promo popups to show by themselves,
// each once per event.
std::vector<DataDynamicPopup> UpdateEventMarkers(MarkerStorage& storage, const answer::GetEvents& events,
                                                 const PlayerIdentity& identity, std::optional<int64_t> serverTime);

}  // namespace dravik::attention
