// Loot boxes on the server: a closed box among a call's rewards is rolled from its static record into
// an opened box, whose contents the player then receives like any other reward. The client is sent
// the opened box ("LOOTBOX_OPEN", its value the box's JSON) in the closed one's place.
#pragma once

#include <optional>
#include <vector>

#include "data/common/lootbox.h"
#include "data/static/static_data_blob.h"
#include "engine/core/random.h"

namespace dravik::server {

// The box's contents: one drop per slot, drawn by weight, its amount in [min, max]. A drop that names
// items draws one of them (blueprints and mentor tokens carry it as {"id", "value"}).
DataLootbox RollLootbox(const DataLootboxConfig& box, Random& random);
// The rewards with every closed box replaced by its roll; a box the static data does not know, or a
// roll without a random source, stays as it was (and is then given as nothing).
std::vector<ResourceValue> OpenLootboxes(std::vector<ResourceValue> rewards, const StaticDataBlob& data,
                                         Random* random);
// The contents of an opened box's value; none when it does not read.
std::optional<DataLootbox> ReadOpenedLootbox(const ResourceValue& reward);

}  // namespace dravik::server
