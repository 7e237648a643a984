// Rules over the player's state shared by the calls: a new player, the veteran profile, rewards,
// a fresh car and the feature flags the first-time flow has opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/enums/ftue_state.h"
#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"
#include "server/core/player_notes.h"

namespace dravik::server {

// A player at the first step of the first-time flow, with a default avatar and no car selected.
PlayerIdentity NewPlayer(const StaticDataBlob& data, const std::string& playerId, const std::string& publicId,
                         int64_t now);
// Past the first-time flow: every feature open, up to four cars with full fuel, some money and mentors
// at several stages of their training.
void MakeVeteran(PlayerIdentity& player, PlayerNotes& notes, const StaticDataBlob& data, int64_t now);

// A car at its first rank and stat levels, its fuel full.
DataCarState NewCarState(const DataCarConfig& config, int64_t now);
// Gives a reward: counted resources go to the inventory, blueprints ("{"id":car,"value":n}" or a
// count for the selected car) to the car's count. False for a reward this server cannot give.
bool GrantReward(PlayerIdentity& player, const ResourceValue& reward);
void GrantRewards(PlayerIdentity& player, const std::vector<ResourceValue>& rewards);

// The feature flags open at a step of the first-time flow.
std::vector<std::string> FlagsAt(FtueState state);

// Pieces of answers. Every answer of a call that changes holdings carries them whole (Holdings), so
// the client replaces its copy and never adds the listed rewards itself.
RewardWrapper Rewards(std::vector<ResourceValue> rewards);
answer::DataInventory Holdings(const PlayerIdentity& player);

}  // namespace dravik::server
