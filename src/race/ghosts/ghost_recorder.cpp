/*
 * Carries a run both ways between a car and a ghost: after a race it packs the local player's
 * recording into ghost file bytes, and before a race it hands a stored ghost's recording to the
 * car that will replay it. GhostData is the common form, holding the keyframes a ghost car plays
 * and the inputs a bot re-drives.
 */
#include "race/ghosts/ghost_recorder.h"

#include "race/ghosts/ghosts_manager.h"
#include "race/session/player_data_root.h"
#include "race/session/session_manager.h"
#include "simulation/car/bot_car_logic.h"
#include "simulation/car/ghost_car_logic.h"
#include "simulation/car/player_car_logic.h"

namespace dravik {

GhostData GhostRecorder::BuildGhost(const PlayerCarLogic& car, float raceTime, int32_t raceStars) {
  const auto& recording = car.Recording();
  const auto& details = car.Details();
  return GhostData(recording.frames, recording.inputs, raceTime, raceStars, details.StartPosition(),
                   details.OriginalPlayerState());
}

std::string GhostRecorder::BuildPlayerGhost(float raceTime, int32_t raceStars, Ref<PlayerDataRoot> localPlayer) {
  if (!localPlayer) return {};
  // Keyframes and inputs are taken from a PlayerCarLogic, so a player with another kind of car, or
  // none, yields an empty string.
  auto* car = dynamic_cast<const PlayerCarLogic*>(localPlayer->Logic().Get());
  if (!car) return {};
  GhostData ghost = BuildGhost(*car, raceTime, raceStars);
  if (GhostsManager::HasInstance() && SessionManager::HasInstance() && SessionManager::Instance()->SessionParameters())
    GhostsManager::Instance()->Debug_SaveLocalGhostData(ghost,
                                                        SessionManager::Instance()->SessionParameters()->trackInfo.trackId);
  return ToText(ghost.ConvertToRawBinary());
}

void LoadRecordedRun(const PlayerDetails& details, Ref<CarLogic> logic) {
  auto ghost = std::dynamic_pointer_cast<const GhostData>(details.GhostData());
  // A dummy has no keyframes, so its car is left without a recording.
  if (!ghost || ghost->IsDummy() || !logic) return;
  if (auto* playback = dynamic_cast<GhostCarLogic*>(logic.Get()))
    playback->LoadRecording(ghost->Packets(), ghost->RaceTime());
  else if (auto* bot = dynamic_cast<BotCarLogic*>(logic.Get()))
    bot->SetRecording(ghost->InputData(), ghost->RaceTime());
}

}  // namespace dravik
