// The race request a menu builds: what kind of race, on which track, the grid slots and who holds
// them, the ghosts that fill them, the switched-off features and the local player's locked snapshot.
// The session manager owns it while the session is active; the game session, the HUD and the server
// calls read it, and the reservations made while loading are seen by every later reader.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/game_mode.h"
#include "data/events/event_definition.h"
#include "data/identity/locked_player_state.h"
#include "data/static/career.h"
#include "race/session/race_room.h"
#include "race/session/session_ghost.h"
#include "simulation/race_host.h"
#include "toolbox/math/bit_mask.h"

namespace dravik {

struct TrackInfo {
  TrackInfo() = default;
  explicit TrackInfo(std::string trackId) : trackId(std::move(trackId)) {}
  TrackInfo(std::string trackId, std::optional<DataCareerMission> careerData, int32_t episodeNumber,
            int32_t levelNumber, int32_t totalNumber, bool lastMissionInEpisode)
      : trackId(std::move(trackId)),
        careerData(std::move(careerData)),
        episodeNumber(episodeNumber),
        levelNumber(levelNumber),
        totalNumber(totalNumber),
        lastMissionInEpisode(lastMissionInEpisode) {}

  // A mission, and 1-based episode, mission and overall numbers.
  bool HasCareerData() const { return careerData && episodeNumber > 0 && levelNumber > 0 && totalNumber > 0; }

  std::string trackId;  // also the name of the track's scene
  std::optional<DataCareerMission> careerData;
  int32_t episodeNumber = -1, levelNumber = -1, totalNumber = -1;
  bool lastMissionInEpisode = false;
};

struct EventInfo {
  const DataEventPhase* ActivePhase() const { return eventData.GetPhase(phaseId); }

  DataEvent eventData;
  std::string phaseId;
  int32_t levelNumber = 0;
};

class SessionParams {
 public:
  using Feature = RaceFeature;

  // One grid slot and who holds it: none while free, a room actor number, or -1 for this device.
  struct ReservedPosition {
    int32_t startPosition = 0;
    std::optional<int32_t> reserver;
  };

  SessionParams(GameMode gameMode, const std::vector<int32_t>& positions, int32_t laps, TrackInfo trackInfo,
                std::shared_ptr<const LockedPlayerState> lockedPlayerState, SessionGhosts ghosts,
                std::optional<EventInfo> eventInfo, bool isQualifier);
  // A league race of a room: each room player reserves its slot with its actor number.
  SessionParams(GameMode gameMode, const std::vector<int32_t>& positions, int32_t laps, const RoomMatch& match,
                std::shared_ptr<const LockedPlayerState> lockedPlayerState, SessionGhosts ghosts);

  // The game-mode parameter the race start and result send: mission id, event phase or room session.
  std::string GetGameModeParameter() const;

  std::vector<int32_t> GetAvailableRacePositions() const;
  void ReservePosition(int32_t position);
  // The first count free slots, each reserved for this device; count zeros (and nothing reserved)
  // when fewer are free.
  std::vector<int32_t> ReserveNextPositions(int32_t count);
  std::optional<int32_t> GetStartingPosition(int32_t actorNumber) const;
  void FreePosition(int32_t actorNumber);
  std::optional<int32_t> FindFirstDummyGhostPosition() const;
  // Parallel to positions: the ghost mapped to each, each ghost used once (later ghosts first).
  SessionGhosts GetGhostDataForPositions(const std::vector<int32_t>& positions) const;

  GameMode gameMode = GameMode::Undefined;
  int32_t playerCount = 0;
  int32_t laps = 1;
  TrackInfo trackInfo;
  std::optional<EventInfo> eventInfo;
  std::shared_ptr<const LockedPlayerState> lockedPlayerState;
  bool isQualifier = false;
  SessionGhosts ghostData;
  std::vector<ReservedPosition> startPositions;

  const BitMask<Feature>& FeatureFlags() const { return features; }
  BitMask<Feature>& FeatureFlags() { return features; }
  bool HasFeature(Feature feature) const { return features.Has(feature); }
  int32_t RealPlayers() const { return realPlayers; }
  bool GhostOpponents() const { return ghostOpponents; }
  // Built from a room's level start with its players: the race runs in that room.
  bool IsRoomRace() const { return roomRace; }
  bool Debug_IsDummy() const { return debugDummy; }
  void SetDebug_IsDummy(bool value) { debugDummy = value; }

 private:
  BitMask<Feature> features;
  int32_t realPlayers = 1;
  bool ghostOpponents = false;
  bool roomRace = false;
  bool debugDummy = false;
};

}  // namespace dravik
