// The first-time flow: moving through its steps (forward jumps and repeats, each step's reward given
// once), validation at start-up, the feature tutorials seen, and the development skip.
#include <algorithm>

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

Json FtueAnswer(PlayerIdentity& player, const std::vector<ResourceValue>& rewards) {
  Json a = Json::MakeObject();
  a.Set("ftueState", player.ftueState);
  a.Set("flags", json::ToTree(player.flags));
  a.Set("rewards", RewardsJson(rewards));
  a.Set("inventory", InventoryJson(player));
  return a;
}

// Moves the player to a step at or after the current one; earlier steps are kept as they are.
std::vector<ResourceValue> MoveTo(PlayerIdentity& player, PlayerNotes& notes, const StaticDataBlob& data,
                                  FtueState target, int32_t rewardIndex) {
  if (target < player.GetFtueState()) return {};
  player.ftueState = std::string(json::EnumToString(target));
  player.flags = FlagsAt(target);
  std::string name = player.ftueState;
  auto& done = notes.rewardedFtueStates;
  if (std::find(done.begin(), done.end(), name) != done.end()) return {};
  done.push_back(name);
  auto rewards = StepReward(data, target, rewardIndex);
  GrantRewards(player, rewards);
  return rewards;
}

}  // namespace

CallAnswer UpdateFtue(CallContext& call) {
  auto state = json::EnumFromString<FtueState>(call.Query("ftueState"));
  if (!state || *state == FtueState::Undefined) return CallAnswer::BadRequest("unknown ftueState");
  int32_t rewardIndex = 0;
  auto index = call.Query("rewardIndex");
  if (!index.empty()) {
    auto parsed = Json::Parse(index);
    if (!parsed || !parsed->IsInt()) return CallAnswer::BadRequest("rewardIndex is not a number");
    rewardIndex = static_cast<int32_t>(*parsed->GetInt());
  }
  auto rewards = MoveTo(call.player, call.notes, call.data, *state, rewardIndex);
  return CallAnswer::Ok(FtueAnswer(call.player, rewards));
}

CallAnswer ValidateFtue(CallContext& call) { return CallAnswer::Ok(FtueAnswer(call.player, {})); }

CallAnswer MarkTutorials(CallContext& call) {
  std::string error;
  auto* list = call.body.IsObject() ? call.body.Find("shownTutorials") : nullptr;
  auto tutorials = list ? json::FromTree<std::vector<std::string>>(*list, true, &error) : std::nullopt;
  if (!tutorials) return CallAnswer::BadRequest("shownTutorials must be a list of names");
  for (auto& t : *tutorials) {
    if (!json::EnumFromString<FeatureTutorial>(t)) return CallAnswer::BadRequest("unknown tutorial " + t);
    auto& shown = call.player.shownTutorials;
    if (std::find(shown.begin(), shown.end(), t) == shown.end()) shown.push_back(t);
  }
  Json a = Json::MakeObject();
  a.Set("shownTutorials", json::ToTree(call.player.shownTutorials));
  return CallAnswer::Ok(std::move(a));
}

CallAnswer SkipFtue(CallContext& call) {
  std::vector<ResourceValue> rewards;
  if (!call.body.IsNull()) {
    auto* states = call.body.IsObject() ? call.body.Find("states") : nullptr;
    auto names = states ? json::FromTree<std::vector<std::string>>(*states) : std::nullopt;
    if (!names) return CallAnswer::BadRequest("states must be a list of names");
    for (auto& n : *names) {
      auto s = json::EnumFromString<FtueState>(n);
      if (!s) return CallAnswer::BadRequest("unknown state " + n);
      for (auto& r : MoveTo(call.player, call.notes, call.data, *s, 0)) rewards.push_back(r);
    }
  }
  for (auto& r : MoveTo(call.player, call.notes, call.data, FtueState::X_Complete, 0)) rewards.push_back(r);
  // A skipped flow never reached the car unlock: give the first starter car, so the menu has one.
  auto& p = call.player;
  auto& choice = call.data.sharedConfig.ftueCarSelection;
  if (p.unlockedCars.empty() && !choice.empty())
    if (auto* config = call.data.GetDataWithID<DataCarConfig>(choice.front())) {
      p.unlockedCars.push_back(NewCarState(*config, call.now));
      p.unlockedCars.back().rank = 1;
      p.selectedCarID = config->id;
    }
  return CallAnswer::Ok(FtueAnswer(p, rewards));
}

}  // namespace dravik::server
