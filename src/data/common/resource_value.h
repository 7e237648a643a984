// Rewards and costs: a resource kind with a value text, and the small pair records built on the same shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/enum_text.h"
#include "data/enums/resource_type.h"

namespace dravik {

// One reward or cost. The value is a count, or the JSON of a structured item (a loot box, an import
// part, a customisation, a car id and blueprint count).
struct ResourceValue {
  std::string id;  // the resource type's wire name
  std::string value;

  static ResourceValue Create(ResourceType type, std::string value) { return {EnumText(type), std::move(value)}; }
  ResourceType ID() const { return ParseEnum<ResourceType>(id); }
  // The value as a number; 0 when it is not one.
  int64_t ValueAsInteger() const;
  bool operator==(const ResourceValue&) const = default;

  void Describe(json::Fields& f) { f("id", id)("value", value); }
};

// A string id with a value (a car id and its blueprint count).
template <class T>
struct IdValue {
  std::string id;
  T value{};

  static IdValue Create(std::string id, T value) { return {std::move(id), std::move(value)}; }
  bool operator==(const IdValue&) const = default;
  void Describe(json::Fields& f) { f("id", id)("value", value); }
};

// An enumeration value with a value (a stat and its level, a resource type and a price).
template <json::MappedEnum E, class T>
struct EnumValue {
  E id{};
  T value{};

  static EnumValue Create(E id, T value) { return {id, std::move(value)}; }
  E ID() const { return id; }
  bool operator==(const EnumValue&) const = default;
  void Describe(json::Fields& f) { f("id", id)("value", value); }
};

// A perk that fired with a reward; the gained resource's type tells the perk's kind.
struct DataPerkActivation {
  std::string perkId;
  ResourceValue resourceGain;

  void Describe(json::Fields& f) { f("perkId", perkId)("resourceGain", resourceGain); }
};

// A reward that overflowed (the player had the maximum) and was given as another.
struct DataOverflowActivation {
  ResourceValue originalResource;
  ResourceValue overflowResource;

  void Describe(json::Fields& f) { f("originalResource", originalResource)("overflowResource", overflowResource); }
};

}  // namespace dravik
