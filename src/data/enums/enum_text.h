// Turning the data model's enumerations into their wire strings and back, with a fallback for texts
// that name no value (servers may send values this build does not know).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolbox/json_fields.h"

namespace dravik {

// The wire string of a value as an owned text; empty when the value has no entry.
template <json::MappedEnum E>
std::string EnumText(E value) {
  return std::string(json::EnumToString(value));
}

template <json::MappedEnum E>
E ParseEnum(std::string_view text, E fallback = E{}) {
  return json::EnumFromString<E>(text).value_or(fallback);
}

template <json::MappedEnum E>
std::vector<std::string> EnumToStringArray(const std::vector<E>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (E v : values) texts.push_back(EnumText(v));
  return texts;
}

// Parses each text in order; texts that name no value give the fallback.
template <json::MappedEnum E>
std::vector<E> ParseEnumArray(const std::vector<std::string>& texts, E fallback = E{}) {
  std::vector<E> values;
  values.reserve(texts.size());
  for (auto& t : texts) values.push_back(ParseEnum<E>(t, fallback));
  return values;
}

}  // namespace dravik
