// The classes of a car: its tier and rarity, and the four upgradeable stats.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A car's tier, D lowest; its names are shown on import-part badges.
enum class CarTier : int32_t {
  Undefined = 0,
  D = 1,
  C = 2,
  B = 3,
  A = 4,
  S = 5,
};

template <>
struct json::EnumStrings<CarTier> {
  static constexpr std::pair<CarTier, std::string_view> TABLE[] = {
      {CarTier::Undefined, "UNDEFINED"},
      {CarTier::D, "D"},
      {CarTier::C, "C"},
      {CarTier::B, "B"},
      {CarTier::A, "A"},
      {CarTier::S, "S"},
  };
};

// A car's or part's rarity.
enum class Rarity : int32_t {
  Undefined = 0,
  Uncommon = 1,
  Rare = 2,
  Epic = 3,
};

template <>
struct json::EnumStrings<Rarity> {
  static constexpr std::pair<Rarity, std::string_view> TABLE[] = {
      {Rarity::Undefined, "UNDEFINED"},
      {Rarity::Uncommon, "UNCOMMON"},
      {Rarity::Rare, "RARE"},
      {Rarity::Epic, "EPIC"},
  };
};

// The rarity's display name ("Uncommon", "Rare", "Epic", else "Undefined"), as the colour tables and
// the rarity texts take it; records carry the wire name ("EPIC") and are read through their GetRarity.
constexpr std::string_view RarityName(Rarity rarity) {
  switch (rarity) {
    case Rarity::Uncommon: return "Uncommon";
    case Rarity::Rare: return "Rare";
    case Rarity::Epic: return "Epic";
    default: return "Undefined";
  }
}

// The upgradeable stats of a car.
enum class StatId : int32_t {
  Undefined = 0,
  Engine = 1,
  Nitro = 2,
  Handling = 3,
  Traction = 4,
};

template <>
struct json::EnumStrings<StatId> {
  static constexpr std::pair<StatId, std::string_view> TABLE[] = {
      {StatId::Undefined, "UNDEFINED"},
      {StatId::Engine, "ENGINE"},
      {StatId::Nitro, "NITRO"},
      {StatId::Handling, "HANDLING"},
      {StatId::Traction, "TRACTION"},
  };
};

}  // namespace dravik
