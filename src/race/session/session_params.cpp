/*
 * Builds the race grid as a list of start slots and answers who holds which. A slot is free while
 * its reserver is empty: room seats claim theirs by actor number during construction, and this
 * device claims with -1 afterwards. Ghosts are matched to slots by their mapped start index and
 * leave the reservations alone, so the ghost look-ups can run before or after reserving.
 */
#include "race/session/session_params.h"

#include <algorithm>

namespace dravik {

SessionParams::SessionParams(GameMode gameMode, const std::vector<int32_t>& positions, int32_t laps,
                             TrackInfo trackInfo, std::shared_ptr<const LockedPlayerState> lockedPlayerState,
                             SessionGhosts ghosts, std::optional<EventInfo> eventInfo, bool isQualifier)
    : gameMode(gameMode),
      playerCount(static_cast<int32_t>(positions.size())),
      laps(laps),
      trackInfo(std::move(trackInfo)),
      eventInfo(std::move(eventInfo)),
      lockedPlayerState(std::move(lockedPlayerState)),
      isQualifier(isQualifier),
      ghostData(std::move(ghosts)) {
  for (int32_t position : positions) startPositions.push_back({position, std::nullopt});
  // The parameter eventInfo hides the member and has been moved from by now, so this-> is needed
  // to read the stored event.
  if (this->eventInfo) {
    const auto* race = this->eventInfo->eventData.parameters.GetRaceParams(this->eventInfo->phaseId);
    ghostOpponents = race && race->OpponentType() == EventOpponentType::Ghost;
  }
}

SessionParams::SessionParams(GameMode gameMode, const std::vector<int32_t>& positions, int32_t laps,
                             const RoomMatch& match, std::shared_ptr<const LockedPlayerState> lockedPlayerState,
                             SessionGhosts ghosts)
    : SessionParams(gameMode, positions, laps, TrackInfo(match.levelName), std::move(lockedPlayerState),
                    std::move(ghosts), std::nullopt, false) {
  ghostOpponents = false;
  realPlayers = static_cast<int32_t>(match.players.size());
  roomRace = !match.players.empty();
  // A seat whose position is not on the grid, or whose slot an earlier seat took, gets no
  // reservation here.
  for (const auto& seat : match.players) {
    auto free = std::find_if(startPositions.begin(), startPositions.end(), [&](const ReservedPosition& p) {
      return !p.reserver && p.startPosition == seat.startingPosition;
    });
    if (free != startPositions.end()) free->reserver = seat.actorNumber;
  }
}

std::string SessionParams::GetGameModeParameter() const {
  switch (gameMode) {
    case GameMode::Career:
      return trackInfo.careerData ? trackInfo.careerData->missionId : std::string();
    case GameMode::Event:
      return eventInfo ? eventInfo->phaseId : std::string();
    case GameMode::PvP:
      // Read from the room at the time of the call, so the answer is empty whenever no room is in
      // session.
      return RaceRoom::InSession() ? RaceRoom::Current()->SessionIdentifier() : std::string();
    default:
      return {};
  }
}

std::vector<int32_t> SessionParams::GetAvailableRacePositions() const {
  std::vector<int32_t> free;
  for (const auto& p : startPositions)
    if (!p.reserver) free.push_back(p.startPosition);
  return free;
}

void SessionParams::ReservePosition(int32_t position) {
  for (auto& p : startPositions)
    if (!p.reserver && p.startPosition == position) {
      p.reserver = -1;
      return;
    }
}

std::vector<int32_t> SessionParams::ReserveNextPositions(int32_t count) {
  std::vector<int32_t> slots(static_cast<size_t>(std::max(count, 0)), 0);
  // All or nothing, checked before a slot is touched. With slots 1, 2, 3, 4 and 2 taken, a count
  // of 2 gives 1 and 3, while a count of 4 gives four zeros.
  if (static_cast<int32_t>(GetAvailableRacePositions().size()) < count) return slots;
  size_t taken = 0;
  for (auto& p : startPositions) {
    if (taken == slots.size()) break;
    if (p.reserver) continue;
    p.reserver = -1;
    slots[taken++] = p.startPosition;
  }
  return slots;
}

std::optional<int32_t> SessionParams::GetStartingPosition(int32_t actorNumber) const {
  for (const auto& p : startPositions)
    if (p.reserver == actorNumber) return p.startPosition;
  return std::nullopt;
}

void SessionParams::FreePosition(int32_t actorNumber) {
  // No early exit: -1 can hold several slots, and freeing it releases all of them.
  for (auto& p : startPositions)
    if (p.reserver == actorNumber) p.reserver.reset();
}

std::optional<int32_t> SessionParams::FindFirstDummyGhostPosition() const {
  for (const auto& ghost : ghostData)
    if (ghost && ghost->IsDummy()) return ghost->MappedStartIndex();
  return std::nullopt;
}

SessionGhosts SessionParams::GetGhostDataForPositions(const std::vector<int32_t>& positions) const {
  SessionGhosts result(positions.size());
  if (ghostData.empty()) return result;
  SessionGhosts left = ghostData;
  for (size_t i = 0; i < positions.size(); ++i) {
    // Walks backwards through a copy, so ghostData keeps its entries. Ghosts A, B, C mapped to 1,
    // 2, 1 and positions 1, 1, 2 give C, A, B; a position without a ghost stays empty.
    for (size_t j = left.size(); j-- > 0;) {
      if (left[j] && left[j]->MappedStartIndex() == positions[i]) {
        result[i] = left[j];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(j));
        break;
      }
    }
  }
  return result;
}

}  // namespace dravik
