// How a character of the NPC table looks when it races: the override that replaces a ghost's recorded
// looks with the character's car, name, icon and driver.
#pragma once

#include "data/identity/visual_override.h"
#include "data/static/clothing.h"
#include "toolbox/definitions/databases.h"

namespace dravik {

class Random;

// The character's car with no customisations, its localised name (the key while no text table is
// loaded), its icon and badge, and a driver of its gender, skin tone and clothing. Clothing ids that
// the wardrobe does not know are left off; a missing or unknown gender is drawn at random, so the car
// always has a driver.
VisualOverride GetVisualOverride(const DatabaseNPC& npc, const DataClothing& wardrobe, Random& random);

}  // namespace dravik
