// Where a gained item or a claim came from; sent to analytics as the member name.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// The source of an item change.
enum class ItemSource : int32_t {
  // Zero is the value of a value-initialized ItemSource, so a source that nobody set reads as
  // Undefined. The numbers are written out, so a member added in the middle does not shift those
  // after it.
  Undefined = 0,
  Debug = 1,
  Flush = 2,
  RefreshHandler = 3,
  Message = 4,
  // GameMode and LoginSource have an FTUE too, with the numbers 3 and 1 against 5 here. The enums
  // are scoped, so the compiler keeps them apart, but a raw int32_t loses that distinction.
  FTUE = 5,
  Career = 6,
  Garage = 7,
  League = 8,
  CarRanking = 9,
  License = 10,
  Zelva = 11,
  StarUp = 12,
  StatUpgrade = 13,
  Tuning = 14,
  MentorUpgrade = 15,
  NoFuel = 16,
  RaceResults = 17,
  DoubleRaceRewards = 18,
  ReputationClaim = 19,
  // Has a number and text of its own beside League (8), so the two sources stay distinct once
  // written as text.
  ClaimLeague = 20,
  ShopConsumable = 21,
  ShopSubscription = 22,
  DailyBox = 23,
  LoyaltyTrack = 24,
  TeamMission = 25,
  TeamsLootBox = 26,
  TeamSeason = 27,
  SeasonMissionClaim = 28,
  SeasonRewardClaim = 29,
  EventRewardTrack = 30,
  EventStore = 31,
  EventPhaseEnd = 32,
  EventPurchaseTicket = 33,
  EventPurchaseLimit = 34,
};

// The enum and this table are tied together by hand: the compiler accepts a new member without a
// row, so add both in the same change.
template <>
struct json::EnumStrings<ItemSource> {
  // The texts repeat the member names in mixed case, "RaceResults" and not "RACE_RESULTS" as
  // ResourceType would have it. Renaming a member leaves its text as it was.
  static constexpr std::pair<ItemSource, std::string_view> TABLE[] = {
      {ItemSource::Undefined, "Undefined"},
      {ItemSource::Debug, "Debug"},
      {ItemSource::Flush, "Flush"},
      {ItemSource::RefreshHandler, "RefreshHandler"},
      {ItemSource::Message, "Message"},
      {ItemSource::FTUE, "FTUE"},
      {ItemSource::Career, "Career"},
      {ItemSource::Garage, "Garage"},
      {ItemSource::League, "League"},
      {ItemSource::CarRanking, "CarRanking"},
      {ItemSource::License, "License"},
      {ItemSource::Zelva, "Zelva"},
      {ItemSource::StarUp, "StarUp"},
      {ItemSource::StatUpgrade, "StatUpgrade"},
      {ItemSource::Tuning, "Tuning"},
      {ItemSource::MentorUpgrade, "MentorUpgrade"},
      {ItemSource::NoFuel, "NoFuel"},
      {ItemSource::RaceResults, "RaceResults"},
      {ItemSource::DoubleRaceRewards, "DoubleRaceRewards"},
      {ItemSource::ReputationClaim, "ReputationClaim"},
      {ItemSource::ClaimLeague, "ClaimLeague"},
      {ItemSource::ShopConsumable, "ShopConsumable"},
      {ItemSource::ShopSubscription, "ShopSubscription"},
      {ItemSource::DailyBox, "DailyBox"},
      {ItemSource::LoyaltyTrack, "LoyaltyTrack"},
      {ItemSource::TeamMission, "TeamMission"},
      {ItemSource::TeamsLootBox, "TeamsLootBox"},
      {ItemSource::TeamSeason, "TeamSeason"},
      {ItemSource::SeasonMissionClaim, "SeasonMissionClaim"},
      {ItemSource::SeasonRewardClaim, "SeasonRewardClaim"},
      {ItemSource::EventRewardTrack, "EventRewardTrack"},
      {ItemSource::EventStore, "EventStore"},
      {ItemSource::EventPhaseEnd, "EventPhaseEnd"},
      {ItemSource::EventPurchaseTicket, "EventPurchaseTicket"},
      {ItemSource::EventPurchaseLimit, "EventPurchaseLimit"},
  };
};

}  // namespace dravik
