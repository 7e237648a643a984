// Races: matchmaking, ghosts of other players, the start (fuel), the result (rewards, the stored
// ghost, career and licence progress) and doubling the last race's rewards.
#include <algorithm>

#include "data/api/answers/race.h"
#include "data/api/requests/race.h"
#include "data/enums/game_mode.h"
#include "data/enums/mission_parameter.h"
#include "engine/crypto/encoding.h"
#include "server/calls/license_rules.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"
#include "server/core/account_store.h"
#include "server/core/stock_ghosts.h"

namespace dravik::server {
namespace {

// FindGhosts lowers this to the number of start positions asked for but never raises it: two
// positions give a limit of 2, six still give 4.
constexpr int GHOSTS_PER_QUERY = 4;
// 256u << 10 is 262144 bytes, compared with the decoded ghost rather than its longer Base64 text;
// a ghost of exactly this size is still accepted.
constexpr size_t MAX_GHOST_BYTES = 256u << 10;
constexpr int32_t WIN_SOFT_CURRENCY = 150;
constexpr int32_t FINISH_SOFT_CURRENCY = 50;
constexpr std::string_view TUTORIAL_TRACK = "TUTORIAL_TRACK";
constexpr int32_t MATCHMAKING_WAIT_SECONDS = 5;
constexpr float STAR_VICTORY_POINTS = 1;  // per star collected in a league race

// Whether a race in this mode spends fuel: the first-time flow and fuel-free career missions do not.
bool SpendsFuel(const StaticDataBlob& data, GameMode mode, std::string_view parameter) {
  if (mode == GameMode::FTUE) return false;
  if (mode == GameMode::Career)
    for (auto& episode : data.careerData)
      for (auto& mission : episode.missions)
        if (mission.missionId == parameter) return !mission.ignoreFuel;
  // A career race whose mission id is not in the data falls through to here and costs fuel like an
  // ordinary race.
  return true;
}

// The result points into the static data, so it holds only while that data stays loaded and
// unchanged. An unknown id gives null, which both callers test before use.
const DataCareerMission* FindMission(const StaticDataBlob& data, std::string_view id) {
  for (auto& episode : data.careerData)
    for (auto& mission : episode.missions)
      if (mission.missionId == id) return &mission;
  return nullptr;
}

// A won career mission makes its reward claimable and moves the career to the next mission.
void AdvanceCareer(PlayerIdentity& player, const StaticDataBlob& data, std::string_view missionId) {
  auto& career = player.career;
  // Only the current mission moves the career on. Winning an earlier mission again stops here, so
  // its claimable reward is not listed a second time.
  if (career.finished || career.currentMission != missionId) return;
  // Just the id is stored, to be claimed by a separate call. A mission with nothing claimable is
  // left out of the list but still advances the career below.
  if (auto* mission = FindMission(data, missionId); mission && !mission->claimableResources.empty())
    career.availableRewards.emplace_back(missionId);
  bool takeNext = false;
  for (auto& episode : data.careerData)
    for (auto& mission : episode.missions) {
      // The flag set by the won mission is read on the following pass, and it outlives the inner
      // loop, so the step can cross episodes. With missions A and B in one episode and C in the
      // next, winning B sets the flag and C becomes current along with its episode.
      if (takeNext) {
        career.currentEpisode = episode.episodeId;
        career.currentMission = mission.missionId;
        return;
      }
      takeNext = mission.missionId == missionId;
    }
  // Reached when no mission follows the won one. From then on the test at the top ends every later
  // call early.
  career.finished = true;
}

// Victory points of a league race: the car tier's points for the placement, the car's rarity bonus
// on top, and a point for each star collected. None for a racer without a placement.
std::optional<DataVPResult> VictoryPoints(const StaticDataBlob& data, std::string_view carId, int64_t position,
                                          int32_t stars) {
  const auto* car = data.GetDataWithID<DataCarConfig>(carId);
  if (!car || position < 1) return std::nullopt;
  const auto& table = data.victoryPoints;
  auto tier = table.tiers.find(car->tier);
  auto rarity = table.rarityMultipliers.find(car->rarity);
  DataVPResult points;
  // Placements count from 1 and the table from 0, so position 1 reads entry 0. A placement past
  // the end of the table, or a tier without one, keeps the default base points.
  if (tier != table.tiers.end() && position <= static_cast<int64_t>(tier->second.size()))
    points.basePoints = tier->second[static_cast<size_t>(position - 1)];
  points.bonusModifier = rarity != table.rarityMultipliers.end() ? rarity->second : 0.0f;
  // The cast drops the fraction. With 45 base points, a modifier of 0.25 and 3 stars, the bonus is
  // 11.25 cut to 11, the stars add 3 and the total is 59.
  points.bonusPoints = static_cast<int32_t>(static_cast<float>(points.basePoints) * points.bonusModifier);
  points.starModifier = STAR_VICTORY_POINTS;
  points.starPoints = static_cast<int32_t>(static_cast<float>(std::max(stars, 0)) * points.starModifier);
  points.totalPoints = points.basePoints + points.bonusPoints + points.starPoints;
  return points;
}

// A parameter the client did not send counts as 0. A negative count comes back as sent, so both
// callers raise it to 0 themselves.
int32_t MissionCount(const request::RaceResult& race, MissionParameter parameter) {
  auto it = race.missionData.find(std::string(EnumText(parameter)));
  return it != race.missionData.end() ? it->second : 0;
}

// An event race: the phase keeps the player's best time and the top percentage it reaches, whose tier
// pays event points; in an event that counts durability, each crash costs the car a point of it.
// Returns the event points the race earned (kept in the event's state, not the inventory).
std::vector<ResourceValue> ApplyEventRace(CallContext& call, const std::string& phaseId, const request::RaceResult& race,
                                          bool finished, answer::RaceResult& a) {
  if (!call.events) return {};
  const DataEvent* event = nullptr;
  for (auto& e : *call.events)
    if (e.GetPhase(phaseId)) event = &e;
  if (!event) return {};
  auto& states = call.player.eventStates;
  auto state = std::find_if(states.begin(), states.end(), [&](auto& s) { return s.id == event->id; });
  // The first race in an event creates the player's state for it, with the tickets of one phase
  // already in hand.
  if (state == states.end()) {
    DataEventPlayerState fresh;
    fresh.id = event->id;
    fresh.ticketCount.value = event->parameters.ticketParams.ticketsPerPhase;
    states.push_back(std::move(fresh));
    // Adding to the vector may move its storage, so the iterator is taken afresh instead of
    // reusing the one from the search. The phase list below needs the same.
    state = std::prev(states.end());
  }
  auto phase = std::find_if(state->phases.begin(), state->phases.end(), [&](auto& p) { return p.id == phaseId; });
  if (phase == state->phases.end()) {
    state->phases.push_back(DataEventPhaseState{.id = phaseId});
    phase = std::prev(state->phases.end());
  }
  // The reported time is 64 bits wide and the stored one 32, so it is limited before the cast: a
  // negative time becomes 0, which the next line does not accept as a best time.
  auto time = static_cast<int32_t>(std::clamp<int64_t>(race.playerData.raceTime, 0, INT32_MAX));
  // A stored time of 0 or less means no best yet, so the first finished race with a positive time
  // sets it. An equal time is not a new best.
  state->newBestTime = finished && time > 0 && (phase->bestTimeMillis <= 0 || time < phase->bestTimeMillis);
  if (state->newBestTime) phase->bestTimeMillis = time;
  std::vector<ResourceValue> earned;
  if (const auto* tiers = event->parameters.GetRaceParams(phaseId); tiers && finished) {
    // The kept percentile follows the best time, while the points follow this race's own time, so
    // a slower repeat is paid by the tier it reached itself. A negative rank means the time
    // reaches no tier: it is stored as 0 here and earns nothing below.
    phase->percentile = std::max(tiers->GetRank(phase->bestTimeMillis), 0);
    int32_t tier = tiers->GetRank(time) >= 0 ? tiers->GetTierIndex(time) : -1;
    if (tier >= 0) earned.push_back(tiers->tieredResources[static_cast<size_t>(tier)].rewardResource);
  }
  // The same points go to two balances of the event's state. Amounts are held as text, so a new
  // entry starts at "0" and the sum is turned back into text: "30" and 20 more give "50".
  for (auto& reward : earned)
    for (auto* list : {&state->resources, &state->totalResources}) {
      auto held = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.id == reward.id; });
      if (held == list->end()) list->push_back(ResourceValue{reward.id, "0"}), held = std::prev(list->end());
      held->value = std::to_string(held->ValueAsInteger() + reward.ValueAsInteger());
    }
  if (auto durability = event->parameters.ReadCustomData<DataEventCustomIntValue>(std::string(DataEventCustomKeys::DURABILITY))) {
    std::string key(DataEventCustomKeys::DURABILITY);
    // Without a stored value the car starts at the event's full durability.
    int32_t before = state->HasCustomData({key}) ? state->ReadCustomInteger(key) : durability->maxValue;
    int32_t crashes = std::max(MissionCount(race, MissionParameter::Crashes), 0);
    int32_t after = std::clamp(before - crashes, 0, durability->maxValue);
    state->customData[key] = std::to_string(after);
    DataEventDictionary<int32_t> change;
    // The change is taken after the limit, so it tells what was really lost: with 2 points left, 5
    // crashes give -2, not -5.
    change.values["EVENT_DURABILITY_CRASHES"] = after - before;
    a.customEventData[std::string(DataEventCustomKeys::DURABILITY_CHANGE)] = json::ToJson(change);
  }
  // Copied last, so the answer carries the new time, points and durability together.
  a.eventState = *state;
  return earned;
}

}  // namespace

CallAnswer Matchmake(CallContext& call) {
  std::string error;
  if (!call.Read<request::MatchmakingParams>(&error)) return CallAnswer::BadRequest(error);
  std::string trackId;
  // The first track in data order that is in use and is not the tutorial's is taken, so the choice
  // stays the same until the data changes.
  for (auto& track : call.data.tracks)
    if (track.inUse && track.id != TUTORIAL_TRACK) {
      trackId = track.id;
      break;
    }
  if (trackId.empty()) return CallAnswer::Refuse("not_available", 601);
  answer::MatchmakingParams a;
  a.maxWait = MATCHMAKING_WAIT_SECONDS;
  a.trackId = trackId;
  return CallAnswer::Ok(std::move(a));
}

CallAnswer FindGhosts(CallContext& call) {
  std::string error;
  auto request = call.Read<request::GhostQuery>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  answer::GhostQuery a;
  auto& trackId = request->trackId;
  // These cases get an empty list and not an error, so the client can race without ghosts.
  if (request->gameMode == GameMode::FTUE || trackId.empty() || trackId == TUTORIAL_TRACK) return CallAnswer::Ok(std::move(a));
  // One ghost a requested slot at most; other players' latest first, then the generator's.
  int limit = request->startPosition.empty() ? GHOSTS_PER_QUERY
                                             : std::min(GHOSTS_PER_QUERY, static_cast<int>(request->startPosition.size()));
  for (auto& ghost : call.store.FindGhosts(trackId, call.playerRow, limit))
    a.ghostUrls.push_back(call.baseUrl + "ghosts/" + std::to_string(ghost.id));
  // Stock ghosts fill just the slots that stored ones left open: with a limit of 3 and one stored
  // ghost, at most two are added. Their links use the index in the stock list, under a path of its
  // own, so they cannot be confused with row ids.
  if (call.stockGhosts)
    for (size_t index : call.stockGhosts->ForTrack(trackId, request->targetRaceTime)) {
      if (static_cast<int>(a.ghostUrls.size()) >= limit) break;
      a.ghostUrls.push_back(call.baseUrl + "ghosts/stock/" + std::to_string(index));
    }
  return CallAnswer::Ok(std::move(a));
}

CallAnswer StartRace(CallContext& call) {
  std::string error;
  auto request = call.Read<request::RaceStart>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  // The names bind to the request's fields by position, so reordering those fields would silently
  // swap values of the same type here.
  auto& [carId, trackId, mode, parameter] = *request;
  if (carId.empty() || trackId.empty() || mode == GameMode::Undefined)
    return CallAnswer::BadRequest("race/start needs carId, trackId and gameMode");
  auto& p = call.player;
  DataCarState* car = p.GetCarStateToRefresh(carId);
  // The first races run in the starter car before the player owns one.
  if (!car && carId != call.data.sharedConfig.defaultCar)
    return CallAnswer::Refuse("not_allowed", 602, "car not owned");
  answer::RaceStart a;
  // The starter car has no state until it is owned, so a race in it before that spends nothing.
  if (car && SpendsFuel(call.data, mode, parameter)) {
    int32_t fuel = car->fuel.GetCurrentValue(call.now);
    // This refusal comes before the race is noted, so an earlier race still waiting for its result
    // is left as it was.
    if (fuel <= 0) return CallAnswer::Refuse("not_allowed", 602, "no fuel");
    // Keep generating from now: store the current value less the race's unit.
    car->fuel.value = fuel - 1;
    car->fuel.epoch = call.now;
  }
  if (car) a.carState = *car;
  // One race is pending at a time: a new start replaces the one before, whose result can then no
  // longer be submitted and whose fuel is not returned. The counter is raised first, so the id is
  // the new count as text.
  call.notes.race = RaceInProgress{std::to_string(++call.notes.racesStarted), trackId,   carId,
                                   std::string(json::EnumToString(mode)),     parameter, call.now};
  return CallAnswer::Ok(std::move(a));
}

CallAnswer SubmitRace(CallContext& call) {
  std::string error;
  auto request = call.Read<request::RaceResult>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->trackId.empty()) return CallAnswer::BadRequest("race/submit needs trackId");
  auto& notes = call.notes;
  // A result for another track is refused without clearing the pending race, which can still be
  // submitted properly.
  if (!notes.race || notes.race->trackId != request->trackId)
    return CallAnswer::Refuse("not_allowed", 602, "no race started on this track");
  // Copied out first, because the reset destroys the note while its car, mode and parameter are
  // needed to the end. With the note gone, sending the result again finds no race and is refused.
  RaceInProgress race = *notes.race;
  notes.race.reset();

  // Position 1 is a win, any position from 1 up is a finish, and 0 or less means the race was not
  // finished.
  int64_t position = request->playerData.racePosition, raceTime = request->playerData.raceTime;
  bool won = position == 1;
  bool finished = position >= 1;

  std::vector<ResourceValue> rewards;
  auto mode = json::EnumFromString<GameMode>(race.gameMode).value_or(GameMode::Undefined);
  // The mode comes from the note made at the start, not from the result, so a client cannot change
  // it afterwards. A career race pays its mission's rewards for a win and nothing otherwise; other
  // modes pay 150 for first place and 50 for any other finish.
  if (mode == GameMode::Career) {
    if (auto* mission = FindMission(call.data, race.gameModeParameter); mission && won)
      rewards = mission->rewardResources;
  } else if (finished) {
    rewards.push_back(ResourceValue::Create(ResourceType::SoftCurrency,
                                            std::to_string(won ? WIN_SOFT_CURRENCY : FINISH_SOFT_CURRENCY)));
  }
  auto& p = call.player;
  // Boxes are opened before anything is granted, so the player, the answer and the list kept for
  // doubling all share the same contents.
  rewards = OpenLootboxes(std::move(rewards), call.data, call.random);
  GrantRewards(p, rewards);
  if (mode == GameMode::Career && won) AdvanceCareer(p, call.data, race.gameModeParameter);
  // The first-time flow's scripted races count for no licence mission.
  if (mode != GameMode::FTUE)
    AdvanceLicence(p, call.data, {.raceFinished = finished, .raceWon = won, .raceCounts = request->missionData});
  if (mode == GameMode::PvP) {
    ++p.statistics.multiplayerRacesFinished;
    if (won) ++p.statistics.multiplayerRacesWon;
  }
  // Kept before event points are appended, so doubling repeats the race's own rewards and not
  // those points. An empty list is marked as already doubled, which makes DoubleRace refuse it.
  notes.lastRaceRewards = rewards;
  notes.lastRaceDoubled = rewards.empty();
  answer::RaceResult a;
  // The points were already added to the event's state, so here they are only listed in the answer
  // and not granted to the player again.
  if (mode == GameMode::Event)
    for (auto& points : ApplyEventRace(call, race.gameModeParameter, *request, finished, a)) rewards.push_back(points);

  // Keep the ghost of a finished race for other players (never the first-time flow's).
  if (!request->ghostBinaryData.empty() && finished && mode != GameMode::FTUE) {
    auto bytes = Base64Decode(request->ghostBinaryData);
    if (!bytes.Ok()) return CallAnswer::BadRequest("ghostBinaryData is not Base64");
    if (bytes->size() > MAX_GHOST_BYTES) return CallAnswer::BadRequest("the ghost is too large");
    GhostRow row{0, call.playerRow, p.playerId, race.trackId, race.carId, race.gameMode, raceTime};
    // The raced car is kept with its run, when it is the car the race was started with.
    if (request->playerData.carState.id == race.carId) row.carState = json::ToJson(request->playerData.carState);
    call.store.AddGhost(row, ToText(*bytes));
  }

  a.canDoubleRewards = !notes.lastRaceDoubled;
  a.rewards = Rewards(std::move(rewards));
  a.ranking = DataRankingResult{race.carId, 0, std::nullopt, std::nullopt};
  if (mode == GameMode::PvP)
    a.victoryPoints = VictoryPoints(call.data, race.carId, position, MissionCount(*request, MissionParameter::Stars));
  // Taken after the last grant, so the client's new copy includes what this race paid.
  a.inventory = Holdings(p);
  if (auto* car = p.GetCarStateToRefresh(race.carId)) a.carState = *car;
  a.careerState = p.career;
  a.licenseState = p.licenseState;
  return CallAnswer::Ok(std::move(a));
}

CallAnswer DoubleRace(CallContext& call) {
  auto& notes = call.notes;
  if (notes.lastRaceDoubled) return CallAnswer::Refuse("not_allowed", 602, "nothing to double");
  // Marked before granting, so a second call for the same race is refused. The kept list is
  // granted as it stands, and the answer lists this second helping alone.
  notes.lastRaceDoubled = true;
  GrantRewards(call.player, notes.lastRaceRewards);
  return CallAnswer::Ok(answer::RaceDouble{Rewards(notes.lastRaceRewards), Holdings(call.player)});
}

}  // namespace dravik::server
