/*
 * Keeps the shared switches and a table of float overrides, each created on first use. Typed text
 * is parsed before it enters the table.
 */
#include "toolbox/debug/debug_values.h"

#include <charconv>
#include <map>

namespace dravik::DebugValues {

namespace {
std::map<std::string, float, std::less<>>& Overrides() {
  static std::map<std::string, float, std::less<>> table;
  return table;
}

std::optional<float> ParseInvariant(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars does not accept a leading plus, so "+1.5" is read as "1.5".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "1.5x" stops early at the x and gives none.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

Switches& Get() {
  static Switches switches;
  return switches;
}

std::optional<float> Debug_GetValue(std::string_view field) {
  auto& table = Overrides();
  auto it = table.find(field);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void Debug_SetValue(const std::string& field, float value) { Overrides()[field] = value; }

float Debug_SetValueFromText(const std::string& field, std::string_view text, float defaultValue) {
  float value = ParseInvariant(text).value_or(defaultValue);
  // The default is stored too, so after unreadable text Debug_GetValue returns it instead of none.
  Debug_SetValue(field, value);
  return value;
}

void Debug_ClearValues() { Overrides().clear(); }

}  // namespace dravik::DebugValues
