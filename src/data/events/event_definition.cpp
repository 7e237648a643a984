/*
 * Answers questions about a timed event from its definition, the player's state and a server time
 * that may be unknown. Phase checks feed the active phase and the event state, while tier, car,
 * ticket and reward lookups serve the race and prize rules. Nothing is cached or changed, so
 * results follow the arguments passed in. Many lookups take the first match, which makes the order
 * of the lists part of their meaning. Returned pointers lead into the event's own vectors and hold
 * only while those stay unchanged.
 */
#include "data/events/event_definition.h"

#include <algorithm>

#include "data/player/player_identity.h"

namespace dravik {

bool DataEventPhase::CanBeClaimed(EventPhaseClaimType claimType, ServerTime now,
                                  const DataEventPlayerState* state) const {
  // The time is tested before it is dereferenced. The end is inclusive here and exclusive in
  // IsRunning: a phase from 100 to 200 is running at 199 and claimable at 200, never both at once.
  if (claimType == EventPhaseClaimType::None || !now || !state || *now < endTime) return false;
  auto* phase = state->GetPhaseState(id);
  return phase && phase->id == id && !phase->claimed;
}

// Needs tiers sorted by rising time. With tiers of 60000, 70000 and 80000 ms, 60000 gives 0, 65000
// gives 1, and 90000 falls through to the last index, 2.
int32_t DataEventRaceParameters::GetTierIndex(int32_t timeMillis) const {
  if (tieredResources.empty() || timeMillis <= 0) return -1;
  for (size_t i = 0; i < tieredResources.size(); ++i)
    if (tieredResources[i].time >= timeMillis) return static_cast<int32_t>(i);
  return static_cast<int32_t>(tieredResources.size()) - 1;
}

// Unlike GetTierIndex, a time slower than the last tier gets -1 here and not the last tier's
// value.
int32_t DataEventRaceParameters::GetRank(int32_t timeMillis) const {
  if (timeMillis <= 0) return -1;
  for (auto& tier : tieredResources)
    if (tier.time >= timeMillis) return tier.percentile;
  return -1;
}

namespace {

// The index of the tier the time reaches; the tier count when it reaches none.
size_t ReachedTier(const std::vector<DataEventRewardTier>& tiers, int32_t millis) {
  // A missing time and one slower than the last tier share the result size(), so that reached - 1
  // then names the easiest tier as the next goal.
  if (millis <= 0) return tiers.size();
  for (size_t i = 0; i < tiers.size(); ++i)
    if (tiers[i].time >= millis) return i;
  return tiers.size();
}

}  // namespace

// With tiers of 60000, 70000 and 80000 ms, 65000 reaches index 1 and gives 60000; 90000 reaches
// none, so index 3 - 1 gives 80000.
int32_t DataEventRaceParameters::GetNextTime(int32_t playerMillis) const {
  if (tieredResources.empty()) return playerMillis;
  size_t reached = ReachedTier(tieredResources, playerMillis);
  if (reached == 0) return playerMillis;
  return tieredResources[reached - 1].time;
}

int32_t DataEventRaceParameters::GetNextRank(int32_t playerMillis) const {
  size_t reached = ReachedTier(tieredResources, playerMillis);
  // Zero means the best tier or an empty list, since ReachedTier then returns a size of 0. The
  // check also keeps reached - 1 from wrapping around.
  if (reached == 0) return -1;
  return tieredResources[reached - 1].percentile;
}

const DataEventRewardTier* DataEventRaceParameters::GetTierByRewards(const ResourceValue& reward) const {
  for (auto& tier : tieredResources)
    if (tier.rewardResource == reward) return &tier;
  return nullptr;
}

const DataEventCarSetup* DataEventCarParameters::GetLatestCar(const DataEventPlayerState& state) const {
  const DataEventCarSetup* latest = nullptr;
  for (auto& car : cars) {
    // A car without a requirement counts as met. The loop runs on past unmet cars, so the list
    // order decides: with requirements of none, 100 and 300 and a total of 150, the second car is
    // the latest.
    bool met = !car.requirement ||
               state.GetResourceCount(car.requirement->ID(), true) >= car.requirement->ValueAsInteger();
    if (met) latest = &car;
  }
  return latest;
}

const DataEventCarSetup* DataEventCarParameters::GetNextCar(const DataEventPlayerState& state) const {
  auto* latest = GetLatestCar(state);
  if (cars.empty()) return nullptr;
  if (!latest) return &cars.front();
  // The subtraction works because GetLatestCar returns a pointer into this same vector; a pointer
  // to a copy would make the index meaningless.
  size_t next = static_cast<size_t>(latest - cars.data()) + 1;
  return next < cars.size() ? &cars[next] : nullptr;
}

bool DataEventCarParameters::IsAvailable(std::string_view carId, const PlayerIdentity& identity) const {
  if (cars.empty()) return identity.IsCarUnlocked(carId);
  // The first entry with the id decides. Once the list has entries, a car missing from it is
  // refused even if the player owns it.
  for (auto& car : cars)
    if (car.id == carId) return !car.ownershipRequired || identity.IsCarUnlocked(carId);
  return false;
}

namespace {

// The single entry without a phase, else the first of that phase.
template <class T>
const T* ForPhase(const std::vector<T>& list, std::string_view phaseId) {
  // The wildcard applies only to a list of one. Among several entries, one with an empty phaseId
  // matches just a lookup with an empty id.
  if (list.size() == 1 && list.front().phaseId.empty()) return &list.front();
  for (auto& entry : list)
    if (entry.phaseId == phaseId) return &entry;
  return nullptr;
}

}  // namespace

const DataEventTrackParameters* DataEventParameters::GetTrackParams(std::string_view phaseId) const {
  return ForPhase(trackParams, phaseId);
}

const DataEventRaceParameters* DataEventParameters::GetRaceParams(std::string_view phaseId) const {
  return ForPhase(raceParams, phaseId);
}

const DataEventCarParameters* DataEventParameters::GetCarParams(std::string_view phaseId) const {
  // Null covers both an event without car rules and a phase that has no entry among them.
  return carParams ? ForPhase(*carParams, phaseId) : nullptr;
}

bool DataEventParameters::IsElementInUse(std::string_view elementId) const {
  return std::find(elements.begin(), elements.end(), elementId) != elements.end();
}

bool DataEventParameters::HasInfiniteTickets(ServerTime now, const PlayerIdentity* identity) const {
  // An unknown time or identity gives false, so the pass cannot apply until both are there.
  return now && identity && ticketParams.unlimitedTicketsForPro && identity->subscriptionData &&
         identity->subscriptionData->IsActive(*now);
}

const DataEventLeaderboardReward* DataEventLeaderboardDefinition::GetLeaderboardReward(int32_t placement) const {
  if (placement < 0) return nullptr;
  // Needs rewards sorted by rising maxPlacement. With limits of 1, 10 and 100, placement 5 gets
  // the second reward and 101 gets none.
  for (auto& r : leaderboardRewards)
    if (r.maxPlacement >= placement) return &r;
  return nullptr;
}

bool DataEventUIDefinition::ShouldDisplayInHUD(ResourceType type) const {
  for (auto& t : hudTypes)
    if (json::EnumFromString<ResourceType>(t) == type) return true;
  return false;
}

const ResourceValue* DataEventRewards::GetResourceCost(ResourceType type) const {
  if (resourceCost)
    for (auto& c : *resourceCost)
      if (c.ID() == type) return &c;
  return nullptr;
}

const DataEventPhase* DataEvent::GetPhase(std::string_view phaseId) const {
  for (auto& p : phases)
    if (p.id == phaseId) return &p;
  return nullptr;
}

int32_t DataEvent::GetPhaseIndex(std::string_view phaseId) const {
  for (size_t i = 0; i < phases.size(); ++i)
    if (phases[i].id == phaseId) return static_cast<int32_t>(i);
  return -1;
}

const DataEventPhase* DataEvent::GetOngoingPhase(ServerTime now) const {
  for (auto& p : phases)
    if (p.IsRunning(now)) return &p;
  return nullptr;
}

// An ended phase stays active only while it can still be claimed: with the claim type None, or once
// claimed, it gives way to the phases after it.
const DataEventPhase* DataEvent::GetActivePhase(ServerTime now, const DataEventPlayerState* state) const {
  auto claimType = parameters.PhaseClaimType();
  for (auto& p : phases) {
    // An earlier claimable phase wins over a later running one. With phases 0 to 100 and 100 to
    // 200 at time 150, the first is returned until it is claimed, then the second.
    if (p.CanBeClaimed(claimType, now, state) || p.IsRunning(now)) return &p;
  }
  return nullptr;
}

EventState DataEvent::GetEventState(ServerTime now, const DataEventPlayerState* state) const {
  // The empty check has to come before phases.front() below. At exactly endTime the event still
  // goes through the phase checks.
  if (phases.empty() || !now || *now > endTime) return EventState::Undefined;
  if (*now < phases.front().startTime) return EventState::Starting;
  auto claimType = parameters.PhaseClaimType();
  for (auto& p : phases) {
    if (state) {
      auto* phaseState = state->GetPhaseState(p.id);
      // A claimed phase is skipped before its times are looked at, so it cannot keep the event
      // Ongoing.
      if (phaseState && phaseState->id == p.id && phaseState->claimed) continue;
    }
    // A phase yet to start has not ended either, so a gap between phases counts as Ongoing
    // although GetActivePhase may return null there.
    if (p.CanBeClaimed(claimType, now, state) || !p.HasEnded(now)) return EventState::Ongoing;
  }
  return EventState::Ending;
}

bool DataEvent::DisplayPrizeTab() const {
  if (!rewards) return false;
  auto type = rewards->Type();
  return type == EventRewardType::Track || type == EventRewardType::Store;
}

std::vector<const DataEventRewardItem*> DataEvent::GetAvailableRewardsByScore(const DataEventPlayerState* state) const {
  std::vector<const DataEventRewardItem*> available;
  if (!state || !rewards) return available;
  // The amount is the current one, not the total that unlocks cars, so spending resources can drop
  // an item from the result.
  for (auto& item : rewards->items)
    if (state->GetResourceCount(item.requirement.ID(), false) >= item.CostValue()) available.push_back(&item);
  return available;
}

int32_t DataEvent::GetUnclaimedRewardCount(const DataEventPlayerState* state) const {
  if (!state || !rewards) return 0;
  auto claims = static_cast<int32_t>(state->claimed.size());
  int32_t count = static_cast<int32_t>(GetAvailableRewardsByScore(state).size()) - claims;
  // With 5 affordable rewards, 2 claims, a limit of 3 and 1 extra claim, the count is min(5 - 2, 3
  // + 1 - 2) = 2. Claims may exceed what is affordable now, hence the floor of 0 below.
  if (rewards->rewardClaimLimit) count = std::min(count, *rewards->rewardClaimLimit + state->extraClaims - claims);
  return std::max(count, 0);
}

CollectButtonState DataEvent::GetButtonState(const DataEventPlayerState& state, const DataEventRewardItem& item) {
  // Tested before the claims, so an item claimed earlier shows as Locked when the current amount
  // is below its cost.
  if (state.GetResourceCount(item.requirement.ID(), false) < item.CostValue()) return CollectButtonState::Locked;
  int32_t claims = state.GetClaimedRewardCount(item.id);
  return claims == 0 || claims < item.limit ? CollectButtonState::Collectable : CollectButtonState::Collected;
}

int32_t DataEvent::GetLeaderboardResult(const DataEventPlayerState& state,
                                        const DataEventLeaderboardDefinition& board) {
  auto* phase = state.GetPhaseState(board.phaseId);
  // No state for the board's phase and no entry for the board in it both end as -1.
  if (!phase) return -1;
  auto it = phase->leaderboardEntries.find(board.id);
  return it == phase->leaderboardEntries.end() ? -1 : it->second;
}

bool DataEvent::HasTickets(const DataEventPlayerState& state, ServerTime now, const PlayerIdentity* identity) const {
  // Free entry is settled first, so it holds even while the server time or the identity is
  // missing.
  if (parameters.ticketParams.ticketsUsed == 0) return true;
  if (state.ticketCount.GetCurrentValue(now) >= 1) return true;
  return parameters.HasInfiniteTickets(now, identity);
}

DataEventLeaderboardEntry DataEventLeaderboardEntry::CreatePlayerEntry(const PlayerIdentity& identity,
                                                                       std::string_view youText, int32_t raceTime) {
  // The values fill the fields by position. The first two are both strings, so reordering those
  // fields would swap name and id without a compile error.
  return {identity.PlayerName(youText), identity.publicId, raceTime};
}

bool DataEventLeaderboardEntry::IsPlayer(const PlayerIdentity* identity) const {
  // Rows are matched by public id, because the name can depend on the youText passed to
  // CreatePlayerEntry.
  return identity && identity->publicId == publicId;
}

}  // namespace dravik
