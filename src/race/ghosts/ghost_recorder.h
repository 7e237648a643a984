// The local player's run as a ghost file once the player has crossed the line: the keyframes and
// inputs the player's car recorded, the player's slot and driver as the race was set up, the race time
// and stars. In development builds the run is also kept on this device for local ghost races.
#pragma once

#include "race/ghosts/ghost_data.h"
#include "race/session/race_seams.h"

namespace dravik {

class CarLogic;
class PlayerCarLogic;

class GhostRecorder final : public Component, public RaceGhostRecorder {
 public:
  // The ghost of a recorded car: its slot and snapshot from the car's details.
  static GhostData BuildGhost(const PlayerCarLogic& car, float raceTime, int32_t raceStars);

  void Awake() override { RaceGhostRecorder::SetCurrent(this); }
  std::string BuildPlayerGhost(float raceTime, int32_t raceStars, Ref<PlayerDataRoot> localPlayer) override;
};

// Hands a racer's recorded run to its car before the car is set up: a ghost car plays the keyframes,
// a bot re-drives the recorded inputs. Nothing for racers without a recording.
void LoadRecordedRun(const PlayerDetails& details, Ref<CarLogic> logic);

}  // namespace dravik
