/*
 * Holds the table that says what a server answer does to the response cache: whether it is stored
 * whole, for how long, and which cached records it patches. BuildRules fills the table once, and
 * FindCacheRule picks a rule by the answer's type. A rule's fold takes the type-erased answer,
 * stores it if it is a whole record, runs the patch if there is one, and returns the types that
 * changed. Patches edit cached records through On, which does nothing when the record is absent,
 * and resource changes go through ApplyHoldings, which also reports them as events.
 */
#include "online/cache_table.h"

#include <algorithm>
#include <climits>
#include <map>

#include "data/api/answers/account.h"
#include "data/api/answers/car.h"
#include "data/api/answers/event.h"
#include "data/api/answers/ftue.h"
#include "data/api/answers/minigame.h"
#include "data/api/answers/progress.h"
#include "data/api/answers/race.h"
#include "data/api/answers/shop.h"
#include "data/api/answers/team.h"
#include "data/common/cacheable.h"
#include "data/common/customization.h"
#include "online/network_hooks.h"

namespace dravik {

namespace {

using Changed = std::vector<std::type_index>;
namespace a = answer;

// A patch must add to the Changed list the type of whatever it alters, because fold returns that
// list as its result. On does this by itself; a patch that calls cache.Set has to do it by hand.
template <class A>
using Patch = std::function<void(const A&, ResponseCache&, const PatchContext&, Changed&)>;

// Wraps the typed patch in lambdas that take std::any, so that rules for different answer types
// fit into one vector.
template <class A>
CacheRule Rule(std::string_view name, bool whole, double lifetime, const Patch<A>& patch = {}) {
  CacheRule rule{.type = typeid(A), .name = name, .cachedWhole = whole, .lifetimeSeconds = lifetime};
  // The two compile-time checks keep A's constants from being named for answers that do not
  // declare them.
  if constexpr (HasPrimaryEndPoint<A>) rule.primaryEndPoint = A::PRIMARY_END_POINT;
  if constexpr (IsEndpointless<A>) {
    rule.endpointlessKey = A::ENDPOINTLESS_KEY;
    // A member that cannot be read as A gives nullopt, with the reason left in `error`; otherwise
    // the record is moved into the any, ready for fold.
    rule.read = [](const Json& member, std::string& error) -> std::optional<std::any> {
      auto record = json::FromTree<A>(member, true, &error);
      if (!record) return std::nullopt;
      return std::any(std::move(*record));
    };
  }
  // The captures are copies because the rule outlives this call. It also means that changing the
  // rule's fields later does not change what fold does.
  rule.fold = [whole, lifetime, patch](const std::any& data, ResponseCache& cache, const PatchContext& ctx) {
    // The cast throws std::bad_any_cast if the any holds another type, so fold must be given
    // exactly the type the rule was made for.
    const A& answer = std::any_cast<const A&>(data);
    Changed changed;
    // Storing comes before patching, so a patch that looks in the cache already finds the new
    // answer there.
    if (whole) {
      cache.Set(typeid(A), answer, ctx.now, lifetime);
      changed.push_back(typeid(A));
    }
    if (patch) patch(answer, cache, ctx, changed);
    return changed;
  };
  return rule;
}

// Patches a cached record of type T, when there is one.
template <class T, class F>
void On(ResponseCache& cache, const PatchContext& ctx, Changed& changed, F&& f) {
  T* cached = cache.TryGetMutable<T>();
  if (!cached) return;
  // The record is edited in place, so `f` should leave it complete; it is marked as touched and
  // changed afterwards even if `f` returned early.
  f(*cached);
  cache.Touch(typeid(T), ctx.now);
  // A type stored whole and then patched, or patched twice in one fold, is still listed once.
  if (std::find(changed.begin(), changed.end(), std::type_index(typeid(T))) == changed.end())
    changed.push_back(typeid(T));
}

// Tells plain counts from values that carry other data: "250" passes, while "1.5", an empty value
// or a JSON object does not. It is checked before a held resource or a reward is turned into an
// integer.
bool Countable(const ResourceValue& r) {
  return r.ID() != ResourceType::Undefined && !r.value.empty() &&
         r.value.find_first_not_of("-0123456789") == std::string::npos;
}

// The counts of every resource the player holds, blueprints and import parts summed over cars and kinds.
std::map<ResourceType, int64_t> HeldCounts(const PlayerIdentity& identity) {
  std::map<ResourceType, int64_t> counts;
  for (auto& r : identity.inventory)
    if (Countable(r)) counts[r.ID()] += r.ValueAsInteger();
  // Blueprints of 30 for one car and 20 for another count as 50, so a report tells how many
  // changed but not for which car.
  for (auto& b : identity.blueprints) counts[ResourceType::Blueprint] += b.value;
  for (auto& p : identity.availableImportParts) counts[ResourceType::ImportPart] += p.partsCount;
  return counts;
}

// Reports what changed between two holdings, one event per resource kind, under the patch's source.
void ReportChanges(const std::map<ResourceType, int64_t>& before, const std::map<ResourceType, int64_t>& after,
                   const PatchContext& ctx) {
  if (!ctx.events) return;
  // Starting from `after` and subtracting `before` also covers resources found on one side only.
  // 100 before and 70 after gives -30; 5 before and no entry after starts at 0 and gives -5.
  std::map<ResourceType, int64_t> delta = after;
  for (auto& [type, count] : before) delta[type] -= count;
  for (auto& [type, change] : delta) {
    if (change == 0) continue;
    auto wire = json::EnumToString(type);
    // A type without a wire text has no name to be reported under, so its change is left out.
    if (wire.empty()) continue;
    // Counts are 64-bit but the event takes an int, so a gain of 3,000,000,000 is reported as
    // 2,147,483,647 rather than wrapping round.
    auto clamped = static_cast<int>(std::clamp<int64_t>(change, INT32_MIN, INT32_MAX));
    ctx.events->InventoryModified(wire, clamped, ctx.source);
  }
}

// A present inventory replaces the cached holdings; without one, countable rewards are added. The
// changes, and every customisation won, are reported under the request's item source.
void ApplyHoldings(PlayerIdentity& identity, const PatchContext& ctx, const std::optional<a::DataInventory>& inventory,
                   const std::vector<ResourceValue>& rewards, const std::optional<ResourceValue>& cost = {}) {
  // This has to be taken before anything below edits the identity, since the reported changes are
  // the difference from it.
  auto before = HeldCounts(identity);
  if (inventory) {
    // The three parts are replaced independently, and one that the answer leaves out keeps its
    // cached value.
    if (inventory->resources) identity.inventory = *inventory->resources;
    if (inventory->blueprints) identity.blueprints = *inventory->blueprints;
    if (inventory->availableImportParts) identity.availableImportParts = *inventory->availableImportParts;
  } else {
    // Rewards and cost change the counts only in this branch. When an inventory is present they
    // are not added on top of it, so a reward of 100 cannot be counted twice.
    for (auto& r : rewards)
      if (Countable(r)) identity.Refresh_AddResource(r.ID(), r.ValueAsInteger());
    // The cost is passed as a positive amount and added with its sign turned: a cost of 50 adds
    // -50.
    if (cost && cost->ID() != ResourceType::Undefined)
      identity.Refresh_AddResource(cost->ID(), -cost->ValueAsInteger());
  }
  // Comparing totals makes the report independent of the branch taken above. Without an inventory,
  // a reward of 100 and a cost of 30 in the same resource come out as one change of +70.
  ReportChanges(before, HeldCounts(identity), ctx);
  if (!ctx.events) return;
  // A customisation's value is JSON, not a count, so the comparison above cannot see it. It is
  // reported from the rewards instead, also when an inventory was sent, and one that does not
  // parse is skipped.
  for (auto& r : rewards) {
    if (r.ID() != ResourceType::Customization) continue;
    auto won = json::Parse<DataCustomization>(r.value, false);
    if (!won) continue;
    ctx.events->CustomizationGained(won->carId, won->customizationId, won->customizationType);
    ctx.events->InventoryModified(json::EnumToString(ResourceType::Customization), 1, ctx.source);
  }
}

// Replaces the whole state of a car with the same id, or appends the car if it is not held yet, so
// an id is not added twice. Nothing is merged: the new state has to be complete.
void UpsertCar(PlayerIdentity& identity, const DataCarState& car) {
  if (auto* held = identity.GetCarStateToRefresh(car.id))
    *held = car;
  else
    identity.unlockedCars.push_back(car);
}

// Serves event answers that differ in whether they have `reward`, `rewards` or `cost`. The
// requires checks are settled at compile time for each A, so an answer lacking a field still
// compiles and passes an empty value. `eventState` and `inventory` are not checked and must exist
// in every A used here.
template <class A>
Patch<A> EventStatePatch() {
  return [](const A& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
    On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
      id.Refresh_EventState(answer.eventState);
      std::vector<ResourceValue> rewards;
      std::optional<ResourceValue> cost;
      if constexpr (requires { answer.reward; }) rewards = answer.reward.rewards;
      // Should an answer have both fields, this one replaces what was taken from `reward`; the
      // lists are not joined.
      if constexpr (requires { answer.rewards; }) rewards = answer.rewards.rewards;
      if constexpr (requires { answer.cost; }) cost = answer.cost;
      ApplyHoldings(id, ctx, answer.inventory, rewards, cost);
    });
  };
}

// Works like EventStatePatch, but the inventory may be missing from the answer type too. It then
// stays nullopt, and ApplyHoldings falls back to adding the rewards and taking off the cost.
template <class A>
Patch<A> ZelvaPatch() {
  return [](const A& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
    On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
      id.zelvaState = answer.state;
      std::vector<ResourceValue> rewards;
      std::optional<ResourceValue> cost;
      std::optional<a::DataInventory> inventory;
      if constexpr (requires { answer.rewards; }) rewards = answer.rewards.rewards;
      if constexpr (requires { answer.cost; }) cost = answer.cost;
      if constexpr (requires { answer.inventory; }) inventory = answer.inventory;
      ApplyHoldings(id, ctx, inventory, rewards, cost);
    });
  };
}

// Rewards (and an optional inventory) of a claim go to the identity.
template <class A, auto Rewards>
Patch<A> RewardPatch() {
  // Rewards is a pointer to a member, so the rule that uses this patch names the field that holds
  // the rewards, and answers with differently named fields can share the code.
  return [](const A& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
    On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
      ApplyHoldings(id, ctx, answer.inventory, (answer.*Rewards).rewards);
    });
  };
}

// Each answer type should get one rule only: FindCacheRule returns the first match, so a second
// rule for the same type would never be reached.
std::vector<CacheRule> BuildRules() {
  std::vector<CacheRule> rules;
  // Cached whole: the six records with their own paths, the licence state and the loyalty track.
  rules.push_back(Rule<PlayerIdentity>("PlayerIdentity", true, 0));
  rules.push_back(Rule<a::ShopData>("ShopData", true, 0));
  // Passed as not whole so that fold does not store the answer as it came; the patch stores a
  // sorted copy itself and lists the type as changed.
  rules.push_back(Rule<a::LeagueLeaderboard>(
      "LeagueLeaderboard", false, 0,
      [](const a::LeagueLeaderboard& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        auto sorted = answer;
        // Puts the reward tiers in rising order of maxIndex, so 10, 3, 50 becomes 3, 10, 50. The
        // answer is const, which is why a copy is sorted.
        std::sort(sorted.placementRewards.begin(), sorted.placementRewards.end(),
                  [](auto& x, auto& y) { return x.maxIndex < y.maxIndex; });
        cache.Set(typeid(a::LeagueLeaderboard), sorted, ctx.now, 0);
        changed.push_back(typeid(a::LeagueLeaderboard));
      }));
  // Marks the rule as whole for those who read the table. Fold captured its own `false` earlier
  // and is not affected. The line must directly follow its push_back, as back() is the last rule
  // added.
  rules.back().cachedWhole = true;
  rules.push_back(Rule<a::TeamsTrackWrapper>("TeamsTrackWrapper", true, 60));
  rules.push_back(Rule<a::SeasonWrapper>("SeasonWrapper", true, 0));
  rules.push_back(Rule<a::GetEvents>("GetEvents", true, 60));
  rules.push_back(Rule<a::LoyaltyTrackData>("LoyaltyTrackData", true, 0));
  rules.push_back(Rule<DataLicenseState>(
      "DataLicenseState", true, 0,
      [](const DataLicenseState& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        // The licence state lives in two places, as its own record and inside the identity, and
        // this keeps the second equal to the first.
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) { id.licenseState = answer; });
      }));

  // Answers that patch what is cached.
  rules.push_back(Rule<a::FtueUpdateState>(
      "FtueUpdateState", false, 0,
      [](const a::FtueUpdateState& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          id.ftueState = answer.ftueState;
          id.flags = answer.flags;
          ApplyHoldings(id, ctx, answer.inventory, answer.rewards.rewards);
        });
      }));
  rules.push_back(Rule<a::MarkFeatureTutorial>(
      "MarkFeatureTutorial", false, 0,
      [](const a::MarkFeatureTutorial& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) { id.shownTutorials = answer.shownTutorials; });
      }));
  rules.push_back(Rule<a::LevelUpMentor>(
      "LevelUpMentor", false, 0,
      [](const a::LevelUpMentor& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          id.Refresh_MentorStates(answer.mentors);
          // The empty list means there are no rewards to add, so holdings change only if the
          // answer brings an inventory.
          ApplyHoldings(id, ctx, answer.inventory, {});
        });
      }));
  rules.push_back(Rule<a::LicenseClaim>(
      "LicenseClaim", false, 0,
      [](const a::LicenseClaim& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          id.licenseState = answer.licenseState;
          ApplyHoldings(id, ctx, answer.inventory, answer.rewards.rewards);
        });
      }));
  rules.push_back(Rule<a::UnlockCar>(
      "UnlockCar", false, 0,
      [](const a::UnlockCar& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          // An answer that names no selected car selects the one just unlocked.
          id.selectedCarID = answer.selectedCarID.empty() ? answer.carState.id : answer.selectedCarID;
          UpsertCar(id, answer.carState);
          if (answer.garageState) id.Refresh_GarageState(*answer.garageState);
          ApplyHoldings(id, ctx, answer.inventory, {});
        });
      }));
  rules.push_back(Rule<a::CarModifications>(
      "CarModifications", false, 0,
      [](const a::CarModifications& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          // Only the cars in the answer are replaced or added; the player's other cars stay as
          // they are.
          for (auto& car : answer.carStates) UpsertCar(id, car);
          if (answer.garageState) id.Refresh_GarageState(*answer.garageState);
          ApplyHoldings(id, ctx, answer.inventory, {});
        });
      }));
  rules.push_back(Rule<a::FuelPurchase>(
      "FuelPurchase", false, 0,
      [](const a::FuelPurchase& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          UpsertCar(id, answer.carState);
          ApplyHoldings(id, ctx, answer.inventory, {});
        });
      }));
  rules.push_back(Rule<a::RaceStart>(
      "RaceStart", false, 0,
      [](const a::RaceStart& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        // The test stands outside On, so an answer without a car state neither touches the
        // identity nor lists it as changed.
        if (answer.carState)
          On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) { UpsertCar(id, *answer.carState); });
      }));
  rules.push_back(Rule<a::RaceResult>(
      "RaceResult", false, 0,
      [](const a::RaceResult& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          ApplyHoldings(id, ctx, answer.inventory, answer.rewards.rewards);
          // From here on the states are optional, and a missing one leaves the cached value alone
          // instead of clearing it.
          if (answer.carState) UpsertCar(id, *answer.carState);
          if (answer.careerState) id.career = *answer.careerState;
          if (answer.licenseState) id.licenseState = *answer.licenseState;
          if (answer.ftueState) id.ftueState = *answer.ftueState;
          if (answer.flags) id.flags = *answer.flags;
          if (answer.eventState) id.Refresh_EventState(*answer.eventState);
        });
        // The team's board moved on the server: the cached team is stale, fetch it afresh.
        if (answer.teamProgress) cache.Clear(typeid(a::TeamsTrackWrapper));
      }));
  rules.push_back(Rule<a::RaceDouble>("RaceDouble", false, 0, RewardPatch<a::RaceDouble, &a::RaceDouble::rewards>()));
  rules.push_back(Rule<a::ClaimCarRankingReward>(
      "ClaimCarRankingReward", false, 0,
      [](const a::ClaimCarRankingReward& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          // The claimed id is noted only if the car is held, while the rewards below are applied
          // either way.
          if (auto* car = id.GetCarStateToRefresh(answer.carId)) car->claimedRewards.push_back(answer.rewardId);
          ApplyHoldings(id, ctx, answer.inventory, answer.rewards.rewards);
        });
      }));
  rules.push_back(Rule<a::CareerRewardClaim>(
      "CareerRewardClaim", false, 0,
      [](const a::CareerRewardClaim& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          id.career = answer.careerState;
          ApplyHoldings(id, ctx, answer.inventory, answer.resourceReward.rewards);
        });
      }));
  rules.push_back(Rule<a::ReputationClaimReward>(
      "ReputationClaimReward", false, 0,
      [](const a::ReputationClaimReward& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          id.reputationState = answer.reputationState;
          ApplyHoldings(id, ctx, answer.inventory, answer.rewards.rewards);
        });
      }));
  rules.push_back(Rule<a::LoyaltyTrackRewardClaim>(
      "LoyaltyTrackRewardClaim", false, 0,
      [](const a::LoyaltyTrackRewardClaim& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          id.loyaltyTrackState = answer.loyaltyTrackState;
          ApplyHoldings(id, ctx, answer.inventory, answer.rewards.rewards);
        });
      }));
  rules.push_back(Rule<a::LeagueClaim>(
      "LeagueClaim", false, 0,
      [](const a::LeagueClaim& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          ApplyHoldings(id, ctx, answer.inventory, answer.rewards.rewards);
        });
        if (answer.leaderboard)
          On<a::LeagueLeaderboard>(cache, ctx, changed,
                                   [&](a::LeagueLeaderboard& board) { board = *answer.leaderboard; });
      }));
  // The generic lambda lets both season claims share one patch, as it is compiled separately for
  // each answer type. Only the `seasonState` field of the cached season is replaced, and only when
  // the answer has one.
  auto seasonPatch = [](const auto& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
    On<PlayerIdentity>(cache, ctx, changed,
                       [&](PlayerIdentity& id) { ApplyHoldings(id, ctx, answer.inventory, answer.rewards.rewards); });
    if (answer.seasonState)
      On<a::SeasonWrapper>(cache, ctx, changed,
                           [&](a::SeasonWrapper& season) { season.seasonState = answer.seasonState; });
  };
  rules.push_back(Rule<a::SeasonClaimReward>("SeasonClaimReward", false, 0, seasonPatch));
  rules.push_back(Rule<a::SeasonClaimMission>("SeasonClaimMission", false, 0, seasonPatch));
  rules.push_back(Rule<a::ShopPurchase>(
      "ShopPurchase", false, 0,
      [](const a::ShopPurchase& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          if (answer.purchaseStatistics) id.statistics = *answer.purchaseStatistics;
          // The cost matters only when the answer has no inventory; see ApplyHoldings.
          ApplyHoldings(id, ctx, answer.inventory, answer.resourceReward.rewards, answer.cost);
        });
        // Swaps a single block, so the rest of the cached shop stays valid without being fetched
        // again.
        if (answer.refreshedBlock)
          On<a::ShopData>(cache, ctx, changed,
                          [&](a::ShopData& shop) { shop.shopContent.ReplaceBlock(*answer.refreshedBlock); });
      }));
  rules.push_back(Rule<a::ShopRefresh>(
      "ShopRefresh", false, 0,
      [](const a::ShopRefresh& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed,
                           [&](PlayerIdentity& id) { ApplyHoldings(id, ctx, answer.inventory, {}, answer.cost); });
        // The shop record is touched and listed as changed even when the answer holds neither
        // blocks nor a tab.
        On<a::ShopData>(cache, ctx, changed, [&](a::ShopData& shop) {
          for (auto& block : answer.blocks) shop.shopContent.ReplaceBlock(block);
          if (answer.tab) shop.shopContent.ReplaceTab(*answer.tab);
        });
      }));
  rules.push_back(Rule<a::TeamBoardLootboxClaim>(
      "TeamBoardLootboxClaim", false, 0,
      [](const a::TeamBoardLootboxClaim& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          ApplyHoldings(id, ctx, answer.inventory, answer.resourceRewards.rewards);
        });
        On<a::TeamsTrackWrapper>(cache, ctx, changed, [&](a::TeamsTrackWrapper& team) {
          // This return leaves only the lambda; On still touches the record and lists it as
          // changed.
          if (!team.teamsTrack) return;
          // A next board brings its own claimed list and progress, which replace the old ones.
          // Otherwise the new ids join the current list: 1 and 2 claimed plus a claim of 3 gives
          // 1, 2, 3.
          if (answer.nextBoard) {
            team.teamsTrack->claimedRewardIds = answer.nextBoard->claimedRewards;
            team.teamsTrack->teamProgress = answer.nextBoard->teamProgress;
          } else {
            for (auto& id : answer.rewardIds) team.teamsTrack->claimedRewardIds.push_back(id);
          }
        });
      }));
  rules.push_back(Rule<a::TeamMissionRewardsClaim>(
      "TeamMissionRewardsClaim", false, 0,
      [](const a::TeamMissionRewardsClaim& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          ApplyHoldings(id, ctx, answer.inventory, answer.resourceRewards.rewards);
        });
        On<a::TeamsTrackWrapper>(cache, ctx, changed, [&](a::TeamsTrackWrapper& team) {
          // Claiming missions adds to the claimed ids and leaves the team's progress as it is.
          if (team.teamsTrack)
            for (auto& id : answer.rewardIds) team.teamsTrack->claimedRewardIds.push_back(id);
        });
      }));
  rules.push_back(Rule<a::TeamsSeasonEndClaim>(
      "TeamsSeasonEndClaim", false, 0,
      [](const a::TeamsSeasonEndClaim& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          id.earnedBadges = answer.teamSeasonBadges;
          ApplyHoldings(id, ctx, answer.inventory, answer.resourceRewards.rewards);
        });
      }));
  rules.push_back(Rule<a::TeamMultiplyProgress>(
      "TeamMultiplyProgress", false, 0,
      [](const a::TeamMultiplyProgress& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) {
          id.teamMultiplyTimestamp = answer.timestamp;
          // The timestamp above is kept even if the answer says nothing about the ad.
          if (!answer.adState) return;
          // Ad states are keyed by placement. A match is overwritten in place, and the return then
          // skips the push_back below, so a placement does not get a second entry.
          for (auto& ad : id.adStates)
            if (ad.placement == answer.adState->placement) {
              ad = *answer.adState;
              return;
            }
          id.adStates.push_back(*answer.adState);
        });
      }));
  rules.push_back(Rule<a::TeamContentAction>(
      "TeamContentAction", false, 0,
      [](const a::TeamContentAction& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<a::TeamsTrackWrapper>(cache, ctx, changed, [&](a::TeamsTrackWrapper& team) {
          if (!team.teamsTrack) return;
          // The three fields are copied one by one because assigning the whole content would also
          // overwrite the cached member list.
          auto& content = team.teamsTrack->teamContent;
          content.name = answer.teamsTrack.teamContent.name;
          content.description = answer.teamsTrack.teamContent.description;
          content.teamIcon = answer.teamsTrack.teamContent.teamIcon;
        });
      }));
  rules.push_back(Rule<a::TeamMemberAction>(
      "TeamMemberAction", false, 0,
      [](const a::TeamMemberAction& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        On<a::TeamsTrackWrapper>(cache, ctx, changed, [&](a::TeamsTrackWrapper& team) {
          if (!team.teamsTrack) return;
          // The counterpart of TeamContentAction: members and permissions are replaced, while
          // name, description and icon stay.
          team.teamsTrack->memberPermissions = answer.teamsTrack.memberPermissions;
          team.teamsTrack->teamContent.members = answer.teamsTrack.teamContent.members;
        });
      }));
  rules.push_back(Rule<a::GetPlayerMessages>(
      "GetPlayerMessages", false, 0,
      [](const a::GetPlayerMessages& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        // The rewards of all messages are gathered first so that ApplyHoldings runs once. Without
        // an inventory, messages worth 100 and 50 of one resource are then reported as a single
        // change of 150.
        std::vector<ResourceValue> rewards;
        for (auto& m : answer.messages)
          for (auto& item : m.items)
            if (item.rewards) rewards.insert(rewards.end(), item.rewards->rewards.begin(), item.rewards->rewards.end());
        On<PlayerIdentity>(cache, ctx, changed,
                           [&](PlayerIdentity& id) { ApplyHoldings(id, ctx, answer.inventory, rewards); });
      }));
  rules.push_back(Rule<a::EventRegistered>(
      "EventRegistered", false, 0,
      [](const a::EventRegistered& answer, ResponseCache& cache, const PatchContext& ctx, Changed& changed) {
        // Registering only refreshes the event state; no holdings are changed here, so no resource
        // event is sent.
        On<PlayerIdentity>(cache, ctx, changed, [&](PlayerIdentity& id) { id.Refresh_EventState(answer.eventState); });
      }));
  rules.push_back(Rule<a::EventClaimReward>("EventClaimReward", false, 0, EventStatePatch<a::EventClaimReward>()));
  rules.push_back(
      Rule<a::EventPurchaseCustom>("EventPurchaseCustom", false, 0, EventStatePatch<a::EventPurchaseCustom>()));
  rules.push_back(
      Rule<a::EventPurchaseTicket>("EventPurchaseTicket", false, 0, EventStatePatch<a::EventPurchaseTicket>()));
  rules.push_back(Rule<a::EventPurchaseRewardTrack>("EventPurchaseRewardTrack", false, 0,
                                                    EventStatePatch<a::EventPurchaseRewardTrack>()));
  rules.push_back(Rule<a::EventClaimPhase>("EventClaimPhase", false, 0, EventStatePatch<a::EventClaimPhase>()));
  rules.push_back(Rule<a::ZelvaStart>("ZelvaStart", false, 0, ZelvaPatch<a::ZelvaStart>()));
  rules.push_back(Rule<a::ZelvaState>("ZelvaState", false, 0, ZelvaPatch<a::ZelvaState>()));
  rules.push_back(Rule<a::ZelvaRetry>("ZelvaRetry", false, 0, ZelvaPatch<a::ZelvaRetry>()));
  rules.push_back(Rule<a::ZelvaClaim>("ZelvaClaim", false, 0, ZelvaPatch<a::ZelvaClaim>()));
  rules.push_back(Rule<a::ZelvaGiveUp>("ZelvaGiveUp", false, 0, ZelvaPatch<a::ZelvaGiveUp>()));
  // Never cached and patching nothing: the login records, SeasonData, EventLeaderboard, PlayerCardData,
  // AvailableTeams, TeamOverview, TeamsLeaderboard, MatchmakingParams, GhostQuery and Empty.
  return rules;
}

}  // namespace

// The table is built on the first call, which C++ makes thread-safe for a local static, and is not
// changed afterwards. Spans and rule pointers taken from it therefore stay valid until the program
// shuts down.
std::span<const CacheRule> CacheRules() {
  static const std::vector<CacheRule> rules = BuildRules();
  return rules;
}

// Gives null for a type without a rule, which is normal for the answers listed at the end of
// BuildRules, so callers have to check. The search is linear over a short table.
const CacheRule* FindCacheRule(std::type_index type) {
  for (auto& rule : CacheRules())
    if (rule.type == type) return &rule;
  return nullptr;
}

}  // namespace dravik
