// Kinds of resource: currencies, items and points that rewards, costs and the inventory hold.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A resource kind; on the wire the UPPER_SNAKE form of its name ("SOFT_CURRENCY").
enum class ResourceType : int32_t {
  // Zero doubles as the value of a ResourceType that was value-initialized and not set since.
  Undefined = 0,
  SoftCurrency = 1,
  HardCurrency = 2,
  Fuel = 3,
  Perk = 4,
  // Closed and open loot boxes are separate kinds with separate numbers, so a comparison with one
  // does not match the other.
  LootboxClosed = 5,
  LootboxOpen = 6,
  ImportPart = 7,
  Blueprint = 8,
  TeamMissionGain = 9,
  // Not the same kind as Ticket (23): code that looks up a cost or reward by type has to name the
  // one it means.
  MentorToken = 10,
  TicketGain = 11,
  Clothing = 12,
  Customization = 13,
  PlayerIcon = 14,
  PlayerBadge = 15,
  SeasonPoint = 16,
  VictoryPoint = 17,
  Reputation = 18,
  GarageToken = 19,
  RandomResource = 20,
  EventPoint = 21,
  EventLottery = 22,
  Ticket = 23,
  StoreToken = 24,
};

// DataEventUIDefinition::ShouldDisplayInHUD turns an event's hudTypes into members through
// json::EnumFromString for this enum, so the texts have to agree with those the event data uses.
template <>
struct json::EnumStrings<ResourceType> {
  // "Lootbox" counts as one word here, giving "LOOTBOX_CLOSED" and not "LOOT_BOX_CLOSED". A
  // changed spelling no longer matches data written with the old one.
  static constexpr std::pair<ResourceType, std::string_view> TABLE[] = {
      {ResourceType::Undefined, "UNDEFINED"},
      {ResourceType::SoftCurrency, "SOFT_CURRENCY"},
      {ResourceType::HardCurrency, "HARD_CURRENCY"},
      {ResourceType::Fuel, "FUEL"},
      {ResourceType::Perk, "PERK"},
      {ResourceType::LootboxClosed, "LOOTBOX_CLOSED"},
      {ResourceType::LootboxOpen, "LOOTBOX_OPEN"},
      {ResourceType::ImportPart, "IMPORT_PART"},
      {ResourceType::Blueprint, "BLUEPRINT"},
      {ResourceType::TeamMissionGain, "TEAM_MISSION_GAIN"},
      {ResourceType::MentorToken, "MENTOR_TOKEN"},
      {ResourceType::TicketGain, "TICKET_GAIN"},
      {ResourceType::Clothing, "CLOTHING"},
      {ResourceType::Customization, "CUSTOMIZATION"},
      {ResourceType::PlayerIcon, "PLAYER_ICON"},
      {ResourceType::PlayerBadge, "PLAYER_BADGE"},
      {ResourceType::SeasonPoint, "SEASON_POINT"},
      {ResourceType::VictoryPoint, "VICTORY_POINT"},
      {ResourceType::Reputation, "REPUTATION"},
      {ResourceType::GarageToken, "GARAGE_TOKEN"},
      {ResourceType::RandomResource, "RANDOM_RESOURCE"},
      {ResourceType::EventPoint, "EVENT_POINT"},
      {ResourceType::EventLottery, "EVENT_LOTTERY"},
      {ResourceType::Ticket, "TICKET"},
      {ResourceType::StoreToken, "STORE_TOKEN"},
  };
};

}  // namespace dravik
