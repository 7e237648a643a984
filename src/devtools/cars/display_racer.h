// A sample car assembled from its streamed parts with a driver in racing clothes, for development
// scenes that race cars without the game's garage data.
#pragma once

#include <optional>
#include <string>

#include "data/static/static_data_blob.h"
#include "visuals/car/player_visualization.h"

namespace dravik::devtools {

// carAsset is the car's content folder ("dravik_basic"); the slot picks the driver's gender. With the
// static data the car is assembled as served; without, from its built-in parts. A skin colour, when
// given, replaces the driver's own.
Ref<PlayerVisualization> CreateDisplayRacer(const std::string& carAsset, int slot, CarVisualization::Racer who,
                                            const StaticDataBlob* data, std::optional<Color> skin = std::nullopt);

}  // namespace dravik::devtools
