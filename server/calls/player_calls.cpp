// The player's own record: creation, the veteran profile, rewards, reading it and deleting it.
#include <algorithm>

#include "data/api/answers/account.h"
#include "data/api/requests/account.h"
#include "engine/text/utf8.h"
#include "server/calls/license_rules.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"
#include "server/core/account_store.h"

namespace dravik::server {
namespace {

// The longest name when the static data sets none.
constexpr int32_t DEFAULT_MAX_NAME_LENGTH = 16;

// A name others can read and tell apart: valid UTF-8, no control characters, not blank, no space at
// either end, and no longer than the static data allows (in characters).
bool ValidName(std::string_view name, int32_t maxLength) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  if (maxLength <= 0) maxLength = DEFAULT_MAX_NAME_LENGTH;
  int32_t count = 0;
  for (size_t pos = 0; pos < name.size();) {
    char32_t c = text::NextCodePoint(name, pos);
    if (c == text::REPLACEMENT_CHARACTER || c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
      return false;
    if (++count > maxLength) return false;
  }
  return true;
}

// Two names that differ only in the case of their letters are the same name.
std::string NameKey(std::string_view name) {
  std::string key(name);
  for (auto& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

std::string Upper(std::string text) {
  for (auto& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool Holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

bool InInitialSet(const StaticDataBlob& data, const std::string& item) {
  for (auto& setId : data.sharedConfig.initialClothingSets)
    for (auto& set : data.clothing.sets)
      if (set.id == setId && Holds(set.items, item)) return true;
  return false;
}

// Until the first-time flow has passed driver creation.
bool CreatingDriver(const PlayerIdentity& p) {
  return p.GetFtueState() <= FtueState::B_CharacterSelect;
}

// What a player who has raced a while holds for a car: the blueprints of its next rank, one import
// part of every rarity for each of its stats that takes one, and the shared paints, decals and colours
// with the car's own paint colours, all but the last decal, which stays locked.
void GiveGarageStock(PlayerIdentity& p, const StaticDataBlob& data, const DataCarConfig& config) {
  if (config.blueprintTokensAtRank.size() > 1) p.Refresh_Blueprints(config.id, config.blueprintTokensAtRank[1]);
  for (auto& stat : config.stats.stats)
    for (auto& slot : stat.dataImportParts) {
      if (slot.installCapacity <= 0) continue;
      int32_t held = p.GetAvailableImportPartsCount(slot.rarityId, config.GetTier(), stat.id);
      p.Refresh_ImportPartsAvailable(DataImportPart::Refresh_Create(slot.rarityId, config.GetTier(), stat.id, held + 1));
    }
  auto& car = p.unlockedCars.back();
  std::string lastDecal;
  for (auto& [id, item] : data.carCustomizations.items)
    if (item.Type() == CustomizationType::Decal && !item.isDefault && !item.carId) lastDecal = id;
  for (auto& [id, item] : data.carCustomizations.items) {
    if (item.isDefault || id == lastDecal || (item.carId && *item.carId != config.id)) continue;
    car.availableCustomizations.push_back({item.Type(), id});
  }
}

// The mentors of a player some way into the game, by their order in the static data: the first one
// level up and ready for its next, the second unlocked by its tokens alone, the third part of the way
// to its next level, the fourth fully trained, the fifth a few tokens in and still locked; the rest
// untouched.
void GiveVeteranMentors(PlayerIdentity& p, const StaticDataBlob& data) {
  auto limit = [](const DataMentor& m, int32_t level) { return std::max(m.GetRequiredTokensForLevel(level), 0); };
  for (size_t i = 0; i < data.mentorData.size() && i < 5; ++i) {
    const DataMentor& m = data.mentorData[i];
    int32_t levels = static_cast<int32_t>(m.mentorLevels.size());
    DataMentorState state{m.mentorId, 0, 0};
    switch (i) {
      case 0: state.level = std::min(1, levels), state.tokens = limit(m, state.level) + 2; break;
      case 1: state.tokens = limit(m, 0); break;
      case 2: state.level = std::min(2, levels), state.tokens = limit(m, state.level) / 3; break;
      case 3: state.level = levels; break;
      default: state.tokens = limit(m, 0) / 2; break;
    }
    p.mentorStates.push_back(state);
  }
}

}  // namespace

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
  EnterLicenceLevel(p, data, 0);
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

namespace {

// The veteran's first car is well up its ranking ladder, its first rung claimed and the next ones
// waiting; the second has just reached its first rung; the others have never raced for trophies.
void GiveVeteranTrophies(DataCarState& car, const DataCarConfig& config, size_t ownedIndex) {
  constexpr int32_t TROPHIES_PAST_THIRD_RUNG = 20, TROPHIES_PAST_FIRST_RUNG = 10;
  auto& rungs = config.rankings;
  if (ownedIndex == 0 && rungs.size() > 2) {
    car.matchmakingRank = rungs[2].limit + TROPHIES_PAST_THIRD_RUNG;
    car.claimedRewards.push_back(rungs[0].id);
  } else if (ownedIndex == 1 && !rungs.empty()) {
    car.matchmakingRank = rungs[0].limit + TROPHIES_PAST_FIRST_RUNG;
  }
}

}  // namespace

void MakeVeteran(PlayerIdentity& p, PlayerNotes& notes, const StaticDataBlob& data, int64_t now) {
  p.ftueState = std::string(json::EnumToString(FtueState::X_Complete));
  p.flags = FlagsAt(FtueState::X_Complete);
  p.playerName = "Veteran";
  // The first four cars, owned at rank 1 (rank 0 is a locked car), with enough blueprints to rank the
  // first up; of the rest, the first can be unlocked at once and the second is part of the way there.
  size_t owned = 0, locked = 0;
  for (auto& config : data.configData) {
    if (owned < 4) {
      p.unlockedCars.push_back(NewCarState(config, now));
      p.unlockedCars.back().rank = 1;  // an owned car has left the locked rank 0
      GiveGarageStock(p, data, config);
      if (owned == 0 && config.blueprintTokensAtRank.size() > 1)
        p.Refresh_Blueprints(config.id, config.blueprintTokensAtRank[1] + 5);
      GiveVeteranTrophies(p.unlockedCars.back(), config, owned);
      ++owned;
    } else if (locked < 2 && !config.blueprintTokensAtRank.empty()) {
      int32_t needed = config.blueprintTokensAtRank.front();
      p.Refresh_Blueprints(config.id, locked == 0 ? needed : needed / 2);
      ++locked;
    }
  }
  if (!p.unlockedCars.empty()) p.selectedCarID = p.unlockedCars.front().id;
  // Icons won on the way: all but the last two of the game's, which stay locked.
  auto& icons = data.dataBoardCustomization.icons;
  for (size_t i = 0; i + 2 < icons.size(); ++i)
    if (!Holds(p.unlockedIcons, icons[i])) p.unlockedIcons.push_back(icons[i]);
  p.Refresh_AddResource(ResourceType::SoftCurrency, 25000);
  p.Refresh_AddResource(ResourceType::HardCurrency, 500);
  p.Refresh_AddResource(ResourceType::StoreToken, 120);
  // Level 1 with some points toward level 2.
  p.garageState.garageLevel = 1;
  if (data.garage.levelPointRequirements.size() > 1)
    p.garageState.currentGarageTokens = data.garage.levelPointRequirements[1] / 2;
  // Well along the reputation track, every step reached claimed (the perks among them).
  constexpr int32_t VETERAN_REPUTATION = 900;
  p.Refresh_AddResource(ResourceType::Reputation, VETERAN_REPUTATION);
  for (auto& step : data.repTrackRewards.values)
    if (step.score <= VETERAN_REPUTATION) p.reputationState.claimed.push_back(step.score);
  // A wardrobe gathered on the way: every item of the clothing sets, and the first prize that no loot
  // box gives.
  for (auto& set : data.clothing.sets)
    for (auto& item : set.items)
      if (!Holds(p.unlockedClothing, item)) p.unlockedClothing.push_back(item);
  for (auto& item : data.clothing.clothes)
    if (!item.canDrop && !item.isDefault) {
      if (!Holds(p.unlockedClothing, item.id)) p.unlockedClothing.push_back(item.id);
      break;
    }
  GiveVeteranMentors(p, data);
  // The licence's first level behind, the second under way: its first mission done and waiting to be
  // claimed, the others part of the way.
  if (data.license.levels.size() > 1) {
    EnterLicenceLevel(p, data, 1);
    bool first = true;
    for (auto& mission : data.license.levels[1].missions) {
      p.licenseState.missionProgress[mission.missionId].progress = first ? mission.targetValue : mission.targetValue / 2;
      first = false;
    }
  }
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

CallAnswer GetPlayer(CallContext& call) {
  // An account made before the licence listed its missions shows them all (the client draws an
  // unlisted one locked, and an empty list as a level to claim).
  CompleteLicenceEntries(call.player, call.data);
  return CallAnswer::Ok(call.player);
}

// A profile change: only the parts sent change, each checked against what the player owns, and the
// whole identity is the answer. Either every part applies or none does.
CallAnswer UpdateIdentity(CallContext& call) {
  std::string error;
  auto request = call.Read<request::UpdateIdentity>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  auto& p = call.player;
  auto notAllowed = [](std::string why) { return CallAnswer::Refuse("not_allowed", 602, std::move(why)); };
  PlayerIdentity next = p;

  std::optional<std::string> nameKey;
  if (request->name) {
    const std::string& name = *request->name;
    if (!ValidName(name, call.data.sharedConfig.maxPlayerNameLength))
      return CallAnswer::Refuse("custom_error", 661, "invalid name");
    nameKey = NameKey(name);
    if (auto owner = call.store.PlayerForName(*nameKey); owner && *owner != call.playerRow)
      return CallAnswer::Refuse("custom_error", 660, "name taken");
    next.playerName = name;
  }
  if (request->selectedCar) {
    if (!p.IsCarUnlocked(*request->selectedCar)) return notAllowed("car not owned");
    next.selectedCarID = *request->selectedCar;
  }
  if (request->gender) {
    auto gender = json::EnumFromString<Gender>(*request->gender);
    if (!gender || *gender == Gender::Undefined) return CallAnswer::BadRequest("unknown gender");
    next.avatarState.gender = *request->gender;
  }
  if (request->skinTone) {
    auto tone = Upper(*request->skinTone);
    auto& offered = call.data.sharedConfig.skinColors;
    if (std::none_of(offered.begin(), offered.end(), [&](const std::string& c) { return Upper(c) == tone; }))
      return notAllowed("skin tone not offered");
    next.avatarState.skinTone = tone;
  }
  if (request->iconId) {
    if (!Holds(p.unlockedIcons, *request->iconId)) return notAllowed("icon not owned");
    next.playerIcon.iconId = *request->iconId;
  }
  if (request->badgeId) {
    if (!Holds(p.unlockedBadges, *request->badgeId)) return notAllowed("badge not owned");
    next.playerIcon.badgeId = *request->badgeId;
  }
  if (request->clothing)
    for (auto& [slot, item] : *request->clothing) {
      auto& clothes = call.data.clothing.clothes;
      auto it = std::find_if(clothes.begin(), clothes.end(), [&](const auto& c) { return c.id == item; });
      // Every player has the default items. Driver creation offers every initial set: wearing one of
      // their items then makes it the player's; once the driver stands, only owned items are worn.
      if (!Holds(p.unlockedClothing, item) && !(it != clothes.end() && it->isDefault)) {
        if (!CreatingDriver(p) || !InInitialSet(call.data, item)) return notAllowed("clothing not owned");
        next.unlockedClothing.push_back(item);
      }
      if (it == clothes.end() || it->attachSlot != slot) return notAllowed("clothing does not fit that slot");
      next.avatarState.clothing[slot] = item;
    }

  if (nameKey) call.store.SetPlayerName(call.playerRow, *nameKey);
  p = std::move(next);
  return CallAnswer::Ok(p);
}

// Deletes the account with its devices, sessions, documents, answers and ghosts.
CallAnswer DeletePlayerData(CallContext& call) {
  call.store.DeletePlayer(call.playerRow);
  return CallAnswer::Ok(answer::Empty{});
}

}  // namespace dravik::server
