// The player's own record: creation, the veteran profile, rewards, reading it and deleting it.
#include <algorithm>

#include "data/api/answers/account.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"
#include "server/core/account_store.h"

namespace dravik::server {

std::vector<std::string> FlagsAt(FtueState state) {
  using enum FeatureFlag;
  std::vector<FeatureFlag> flags;
  if (state < FtueState::F_License) flags.push_back(FtuePvp);
  if (state >= FtueState::F_License) flags.push_back(Profile);
  if (state >= FtueState::G_CarUpgrade) flags.push_back(Garage);
  if (state >= FtueState::J_DirtLeague) flags.push_back(PvpLeague);
  if (state >= FtueState::K_DailyTrack) flags.push_back(DailyTrack);
  if (state >= FtueState::X_Complete)
    for (auto f : {Events, Teams, Shop, Career, Season}) flags.push_back(f);
  std::vector<std::string> names;
  names.reserve(flags.size());
  for (auto f : flags) names.emplace_back(json::EnumToString(f));
  return names;
}

DataCarState NewCarState(const DataCarConfig& config, int64_t now) {
  DataCarState car;
  car.id = config.id;
  car.fuel.id = config.id;
  car.fuel.value = config.maxFuel;
  car.fuel.generatedMax = config.maxFuel;
  car.fuel.epoch = now;
  car.fuel.interval = static_cast<int64_t>(config.minutesPerFuel) * 60;
  for (auto& stat : config.stats.stats) car.stats.push_back({stat.id, 0});
  return car;
}

PlayerIdentity NewPlayer(const StaticDataBlob& data, const std::string& playerId, const std::string& publicId,
                         int64_t now) {
  PlayerIdentity p;
  p.playerId = playerId;
  p.publicId = publicId;
  p.ftueState = std::string(json::EnumToString(FtueState::A_TutorialTrack_1));
  p.flags = FlagsAt(FtueState::A_TutorialTrack_1);
  p.inventory = {ResourceValue::Create(ResourceType::SoftCurrency, "0"),
                 ResourceValue::Create(ResourceType::HardCurrency, "0")};
  auto& shared = data.sharedConfig;
  if (!shared.initialClothingSets.empty())
    for (auto& set : data.clothing.sets)
      if (set.id == shared.initialClothingSets.front()) p.unlockedClothing = set.items;
  // The default avatar: the starter set's items in their slots, the first shared skin colour.
  p.avatarState.gender = "MALE";
  if (!shared.skinColors.empty()) p.avatarState.skinTone = shared.skinColors.front();
  for (auto& item : data.clothing.clothes)
    if (std::find(p.unlockedClothing.begin(), p.unlockedClothing.end(), item.id) != p.unlockedClothing.end())
      p.avatarState.clothing[item.attachSlot] = item.id;
  if (!data.dataBoardCustomization.initialIcons.empty()) {
    p.unlockedIcons = data.dataBoardCustomization.initialIcons;
    p.playerIcon.iconId = p.unlockedIcons.front();
  }
  if (!data.license.levels.empty()) p.licenseState.currentLevel = data.license.levels.front().id;
  if (!data.careerData.empty()) {
    p.career.currentEpisode = data.careerData.front().episodeId;
    if (!data.careerData.front().missions.empty())
      p.career.currentMission = data.careerData.front().missions.front().missionId;
  }
  if (!data.rewardTracks.tracks.empty()) {
    p.loyaltyTrackState.trackId = data.rewardTracks.tracks.front().id;
    p.loyaltyTrackState.canClaim = true;
    p.loyaltyTrackState.nextClaim = now;
  }
  return p;
}

void MakeVeteran(PlayerIdentity& p, PlayerNotes& notes, const StaticDataBlob& data, int64_t now) {
  p.ftueState = std::string(json::EnumToString(FtueState::X_Complete));
  p.flags = FlagsAt(FtueState::X_Complete);
  p.playerName = "Veteran";
  for (auto& config : data.configData) {
    if (p.unlockedCars.size() >= 4) break;
    p.unlockedCars.push_back(NewCarState(config, now));
  }
  if (!p.unlockedCars.empty()) p.selectedCarID = p.unlockedCars.front().id;
  p.Refresh_AddResource(ResourceType::SoftCurrency, 25000);
  p.Refresh_AddResource(ResourceType::HardCurrency, 500);
  p.garageState.garageLevel = 1;
  for (int i = 0; i <= static_cast<int>(FtueState::X_Complete); ++i)
    notes.rewardedFtueStates.emplace_back(json::EnumToString(static_cast<FtueState>(i)));
}

bool GrantReward(PlayerIdentity& p, const ResourceValue& reward) {
  ResourceType type = reward.ID();
  switch (type) {
    case ResourceType::Blueprint: {
      if (auto value = json::Parse<IdValue<int32_t>>(reward.value)) {
        p.Refresh_Blueprints(value->id, p.GetCarBlueprints(value->id) + value->value);
        return true;
      }
      p.Refresh_Blueprints(p.selectedCarID,
                           p.GetCarBlueprints(p.selectedCarID) + static_cast<int32_t>(reward.ValueAsInteger()));
      return true;
    }
    case ResourceType::LootboxOpen: {
      auto box = ReadOpenedLootbox(reward);
      if (!box) return false;
      for (auto& content : box->contents)
        if (content.ID() != ResourceType::LootboxOpen) GrantReward(p, content);
      return true;
    }
    case ResourceType::Fuel: {
      if (auto* car = p.GetCarStateToRefresh(p.selectedCarID))
        car->fuel.value += static_cast<int32_t>(reward.ValueAsInteger());
      return true;
    }
    case ResourceType::SoftCurrency:
    case ResourceType::HardCurrency:
    case ResourceType::Reputation:
    case ResourceType::SeasonPoint:
    case ResourceType::VictoryPoint:
    case ResourceType::GarageToken:
    case ResourceType::EventPoint:
    case ResourceType::Ticket:
    case ResourceType::StoreToken: p.Refresh_AddResource(type, reward.ValueAsInteger()); return true;
    default: return false;
  }
}

void GrantRewards(PlayerIdentity& player, const std::vector<ResourceValue>& rewards) {
  for (auto& r : rewards) GrantReward(player, r);
}

RewardWrapper Rewards(std::vector<ResourceValue> rewards) {
  RewardWrapper wrapper;
  wrapper.rewards = std::move(rewards);
  return wrapper;
}

answer::DataInventory Holdings(const PlayerIdentity& p) { return {p.inventory, p.blueprints, p.availableImportParts}; }

CallAnswer GetPlayer(CallContext& call) { return CallAnswer::Ok(call.player); }

// Deletes the account with its devices, sessions, documents, answers and ghosts.
CallAnswer DeletePlayerData(CallContext& call) {
  call.store.DeletePlayer(call.playerRow);
  return CallAnswer::Ok(answer::Empty{});
}

}  // namespace dravik::server
