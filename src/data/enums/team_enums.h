// Team roles, member actions and kinds of board loot box.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A member's role in a team.
enum class MemberRole : int32_t {
  Undefined = 0,
  Leader = 1,
  CoLeader = 2,
  Member = 3,
};

template <>
struct json::EnumStrings<MemberRole> {
  static constexpr std::pair<MemberRole, std::string_view> TABLE[] = {
      {MemberRole::Undefined, "UNDEFINED"},
      {MemberRole::Leader, "LEADER"},
      {MemberRole::CoLeader, "CO_LEADER"},
      {MemberRole::Member, "MEMBER"},
  };
};

// What a leader may do to a member.
enum class MemberManagementAction : int32_t {
  Undefined = 0,
  Kick = 1,
  Promote = 2,
  Demote = 3,
};

template <>
struct json::EnumStrings<MemberManagementAction> {
  static constexpr std::pair<MemberManagementAction, std::string_view> TABLE[] = {
      {MemberManagementAction::Undefined, "UNDEFINED"},
      {MemberManagementAction::Kick, "KICK"},
      {MemberManagementAction::Promote, "PROMOTE"},
      {MemberManagementAction::Demote, "DEMOTE"},
  };
};

// When a board loot box opens; its texts are the member names.
enum class TeamsLootboxType : int32_t {
  Undefined = 0,
  CompleteMissions = 1,
  CompleteBoard = 2,
};

template <>
struct json::EnumStrings<TeamsLootboxType> {
  static constexpr std::pair<TeamsLootboxType, std::string_view> TABLE[] = {
      {TeamsLootboxType::Undefined, "Undefined"},
      {TeamsLootboxType::CompleteMissions, "CompleteMissions"},
      {TeamsLootboxType::CompleteBoard, "CompleteBoard"},
  };
};

}  // namespace dravik
