// The race's end in every race scene: the result screen with its podium, built at load and shown once
// the result is answered, and the skill feedback over the HUD while the race runs.
#pragma once

namespace dravik::RaceResults {

// Plugs both into each race scene as it is built.
void AddToRaceScenes();

}  // namespace dravik::RaceResults
