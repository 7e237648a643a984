// What the garage's screens share: the loaded static data, a car's rarity colour and tier letter, the
// server-backed clock, tooltips, and opening a car's upgrade page.
#pragma once

#include <optional>
#include <string>

#include "data/static/car_config.h"
#include "data/static/static_data_blob.h"
#include "engine/core/color.h"

namespace dravik::garage {

// None until the game data has loaded.
const StaticDataBlob* StaticBlob();
// The mentors of the loaded game data; none before it has loaded.
const std::vector<DataMentor>* Mentors();
// Uncommon blue, rare purple, epic orange.
Color RarityColor(Rarity rarity);
// "D", "C", "B", "A", "S".
std::string TierLetter(CarTier tier);
// Server Unix seconds; none while unknown.
std::optional<int64_t> ServerNow();
// A tooltip with a key's text, without picture or close action.
void ShowTooltip(const std::string& key);
// Pushes the car's upgrade page ("OVERLAY_CAR_UPGRADE") with the car id as its parameter, at its
// first tab.
void OpenCarUpgrade(const std::string& carId);

}  // namespace dravik::garage
