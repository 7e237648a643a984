// The first-time flow: moving through its steps (forward jumps and repeats, each step's reward given
// once), validation at start-up, the feature tutorials seen, and the development skip.
#include <algorithm>

#include "data/api/answers/ftue.h"
#include "data/api/requests/ftue.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {
namespace {

// Blueprints that unlock a car: its first rank's requirement.
int32_t UnlockBlueprints(const DataCarConfig& config) {
  return config.blueprintTokensAtRank.empty() ? 0 : config.blueprintTokensAtRank.front();
}

// The reward of reaching a step, given once. Only the car unlock has one: the chosen starter car's
// blueprints, enough to unlock it.
std::vector<ResourceValue> StepReward(const StaticDataBlob& data, FtueState state, int32_t rewardIndex) {
  if (state != FtueState::C_2_UnlockCar) return {};
  auto& choice = data.sharedConfig.ftueCarSelection;
  if (rewardIndex < 0 || static_cast<size_t>(rewardIndex) >= choice.size()) return {};
  auto* config = data.GetDataWithID<DataCarConfig>(choice[static_cast<size_t>(rewardIndex)]);
  if (!config) return {};
  IdValue<int32_t> blueprints{config->id, UnlockBlueprints(*config)};
  return {ResourceValue::Create(ResourceType::Blueprint, json::ToJson(blueprints))};
}

answer::FtueUpdateState FtueAnswer(const PlayerIdentity& player, std::vector<ResourceValue> rewards) {
  return {player.ftueState, player.flags, Rewards(std::move(rewards)), Holdings(player)};
}

// Moves the player to a step at or after the current one; earlier steps are kept as they are. The
// first arrival at the end of the flow writes the messages kept for that occasion; their rewards are
// given when the player reads them.
std::vector<ResourceValue> MoveTo(CallContext& call, FtueState target, int32_t rewardIndex) {
  auto& player = call.player;
  auto& notes = call.notes;
  if (target < player.GetFtueState()) return {};
  player.ftueState = std::string(json::EnumToString(target));
  player.flags = FlagsAt(target);
  std::string name = player.ftueState;
  auto& done = notes.rewardedFtueStates;
  if (std::find(done.begin(), done.end(), name) != done.end()) return {};
  done.push_back(name);
  if (target == FtueState::X_Complete && call.messages)
    for (auto& m : *call.messages)
      if (m.when == "FtueComplete")
        notes.messages.push_back({m.id, m.titleTag, m.textTag, m.imageAddress, m.rewards, call.now, false});
  auto rewards = StepReward(call.data, target, rewardIndex);
  GrantRewards(player, rewards);
  return rewards;
}

}  // namespace

CallAnswer UpdateFtue(CallContext& call) {
  std::string error;
  auto request = call.Read<request::FtueUpdateState>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->ftueState == FtueState::Undefined) return CallAnswer::BadRequest("unknown ftueState");
  // The first car is one of the offered ones: a choice of none would move on without any car.
  auto& choice = call.data.sharedConfig.ftueCarSelection;
  if (request->ftueState == FtueState::C_2_UnlockCar && call.player.GetFtueState() < FtueState::C_2_UnlockCar &&
      (request->rewardIndex < 0 || static_cast<size_t>(request->rewardIndex) >= choice.size()))
    return CallAnswer::BadRequest("rewardIndex names none of the offered cars");
  auto rewards = MoveTo(call, request->ftueState, request->rewardIndex);
  return CallAnswer::Ok(FtueAnswer(call.player, rewards));
}

CallAnswer ValidateFtue(CallContext& call) { return CallAnswer::Ok(FtueAnswer(call.player, {})); }

CallAnswer MarkTutorials(CallContext& call) {
  std::string error;
  auto request = call.Read<request::MarkFeatureTutorial>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  for (auto t : request->shownTutorials) {
    if (t == FeatureTutorial::Undefined) return CallAnswer::BadRequest("unknown tutorial");
    std::string name(json::EnumToString(t));
    auto& shown = call.player.shownTutorials;
    if (std::find(shown.begin(), shown.end(), name) == shown.end()) shown.push_back(name);
  }
  return CallAnswer::Ok(answer::MarkFeatureTutorial{call.player.shownTutorials});
}

// The development skip moves through the listed steps to the requested final step (the end of the flow
// when the request names none), never back. Passing the car unlock gives its blueprints; the client
// unlocks the car with them, as the flow itself does. Only when there is nothing for the client to
// unlock with (no car, no blueprints given now, the unlock step already past) does the skip give the
// first starter car itself, so the menu has one.
CallAnswer SkipFtue(CallContext& call) {
  std::string error;
  auto request = call.Read<request::FtueSkip>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  std::vector<FtueState> steps;
  for (auto& n : request->states.value_or(std::vector<std::string>{})) {
    auto s = json::EnumFromString<FtueState>(n);
    if (!s || *s == FtueState::Undefined) return CallAnswer::BadRequest("unknown state " + n);
    steps.push_back(*s);
  }
  FtueState final = steps.empty() ? FtueState::X_Complete : steps.back();
  if (request->finalState) {
    auto s = json::EnumFromString<FtueState>(*request->finalState);
    if (!s || *s == FtueState::Undefined) return CallAnswer::BadRequest("unknown finalState " + *request->finalState);
    final = *s;
  }
  if (final > FtueState::C_2_UnlockCar) steps.push_back(FtueState::C_2_UnlockCar);
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  std::vector<ResourceValue> rewards;
  for (auto s : steps)
    if (s < final)
      for (auto& r : MoveTo(call, s, 0)) rewards.push_back(r);
  for (auto& r : MoveTo(call, final, 0)) rewards.push_back(r);

  auto& p = call.player;
  bool blueprintsGiven = std::any_of(rewards.begin(), rewards.end(),
                                     [](const ResourceValue& r) { return r.ID() == ResourceType::Blueprint; });
  auto& choice = call.data.sharedConfig.ftueCarSelection;
  if (p.GetFtueState() > FtueState::C_2_UnlockCar && p.unlockedCars.empty() && !blueprintsGiven && !choice.empty())
    if (auto* config = call.data.GetDataWithID<DataCarConfig>(choice.front())) {
      p.unlockedCars.push_back(NewCarState(*config, call.now));
      p.unlockedCars.back().rank = 1;
      p.selectedCarID = config->id;
    }
  return CallAnswer::Ok(FtueAnswer(p, rewards));
}

}  // namespace dravik::server
